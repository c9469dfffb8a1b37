// Caret walks over a page: line bounds, Left and Right, the vertical test, the first
// character of a page, the hit test of a click and the word at the caret.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "page/caret_walker.h"
#include "page/page_file_loader.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::PageBuilder;

struct Page {
  LoadedPageFile file;
  CaretWalker Walker(int page = 0) const {
    return CaretWalker(file.memory, file.kind, file.page_table.at(static_cast<size_t>(page)));
  }
};

Page Open(const PageBuilder& b) {
  auto built = b.Build();
  return Page{OpenPageBytes(built.bytes, "x" + built.extension)};
}

int32_t Offset(size_t index) { return static_cast<int32_t>(2 * index); }

// Kind 1, origin (100, 200). Line 1: Baselines 1000 and 1040 (40 apart: one line), with
// A B a one-byte character C, then D. Line 2: Baseline 1100 (60 on), E F.
struct TwoLines {
  PageBuilder b{1};
  size_t bl1000, bl1040, bl1100, a, bb, single, c, d, e, f;
  TwoLines() {
    b.SetOrigin(100, 200);
    b.FontAndSizes(0, 5, 5);
    bl1000 = b.Baseline(1000);
    a = b.Char(300, 0xB0A1);
    bb = b.Char(408, 0xB0A2);
    single = b.Char(516, 0x0041);
    c = b.Char(624, 0xB0A3);
    bl1040 = b.Baseline(1040);
    d = b.Char(732, 0xB0A4);
    bl1100 = b.Baseline(1100);
    e = b.Char(300, 0xB0A5);
    f = b.Char(408, 0xB0A6);
    b.DataEnd();
  }
};

TEST(CaretWalker, LineStartsAtTheFirstJumpOfMoreThan50) {
  TwoLines t;
  Page p = Open(t.b);
  CaretWalker w = p.Walker();
  EXPECT_EQ(w.FindLineStartCell(static_cast<int64_t>(t.d)), static_cast<int64_t>(t.bl1000));
  EXPECT_EQ(w.FindLineStartCell(static_cast<int64_t>(t.f)), static_cast<int64_t>(t.bl1100));
  EXPECT_EQ(w.FindLineStartCell(static_cast<int64_t>(t.a)), static_cast<int64_t>(t.bl1000));

  struct Case {
    int second;
    bool same_line;
  };
  for (const Case& c : {Case{1050, true}, Case{1051, false}, Case{950, true}, Case{949, false}}) {
    PageBuilder b(1);
    b.FontAndSizes(0, 5, 5);
    const size_t first = b.Baseline(1000);
    b.Char(300, 0xB0A1);
    const size_t second = b.Baseline(c.second);
    const size_t ch = b.Char(400, 0xB0A2);
    b.DataEnd();
    Page q = Open(b);
    EXPECT_EQ(q.Walker().FindLineStartCell(static_cast<int64_t>(ch)),
              static_cast<int64_t>(c.same_line ? first : second))
        << c.second;
  }
}

TEST(CaretWalker, LeftAndRightOnTwoLines) {
  TwoLines t;
  Page p = Open(t.b);
  CaretWalker w = p.Walker();
  struct Case {
    const char* what;
    bool right;
    size_t from;
    std::optional<CaretCell> to;
  };
  // x and y are origin-relative: x - 100, y - 200.
  const Case cases[] = {
      {"left at the line's first character", false, t.e, std::nullopt},
      {"left at the page's first character", false, t.a, std::nullopt},
      {"left within the line", false, t.f, CaretCell{200, 900, static_cast<int64_t>(t.e)}},
      {"left skips a one-byte character", false, t.c, CaretCell{308, 800, static_cast<int64_t>(t.bb)}},
      {"left across a Baseline of the same line takes the line's start y", false, t.d,
       CaretCell{524, 800, static_cast<int64_t>(t.c)}},
      {"right within the line", true, t.a, CaretCell{308, 800, static_cast<int64_t>(t.bb)}},
      {"right skips a one-byte character", true, t.bb, CaretCell{524, 800, static_cast<int64_t>(t.c)}},
      {"right across a Baseline within 40 keeps the line's y", true, t.c,
       CaretCell{632, 800, static_cast<int64_t>(t.d)}},
      {"right at the line's end, next line with one Baseline", true, t.d, std::nullopt},
      {"right at the page's last character", true, t.f, std::nullopt},
  };
  for (const Case& c : cases) {
    CaretCell got;
    const bool ok = c.right ? w.CaretNextChar(Offset(c.from), &got) : w.CaretPrevChar(Offset(c.from), &got);
    EXPECT_EQ(ok, c.to.has_value()) << c.what;
    if (ok && c.to) {
      EXPECT_EQ(got, *c.to) << c.what << ": " << got.x << "," << got.y;
    }
  }
}

TEST(CaretWalker, RightReachesANextLineUntilItsSecondBaselineParts) {
  struct Case {
    int next_first, next_second;
    bool reaches;
  };
  // The caret line is 1000. The next line's Baselines: within 50 of each other, the
  // characters before the second are reached; a line 50 away already counts as another.
  const Case cases[] = {{1100, 1120, true}, {1100, 1160, false}, {1050, 1200, false},
                        {1049, 1200, true}};
  for (const Case& c : cases) {
    PageBuilder b(1);
    b.FontAndSizes(0, 5, 5);
    b.Baseline(1000);
    b.Char(300, 0xB0A1);
    const size_t last = b.Char(408, 0xB0A2);
    b.Baseline(c.next_first);
    const size_t next = b.Char(300, 0xB0A3);
    b.Baseline(c.next_second);
    b.Char(408, 0xB0A4);
    b.DataEnd();
    Page p = Open(b);
    CaretCell got;
    const bool ok = p.Walker().CaretNextChar(Offset(last), &got);
    EXPECT_EQ(ok, c.reaches) << c.next_first << " " << c.next_second;
    if (ok) {
      EXPECT_EQ(got.index, static_cast<int64_t>(next));
      EXPECT_EQ(got.y, 1000);  // the old line's y
    }
  }
}

TEST(CaretWalker, VerticalRunsSwapTheCaretPoint) {
  PageBuilder b(1);
  b.SetOrigin(100, 200);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  b.VerticalOn();
  b.Baseline(700);
  const size_t v1 = b.Char(900, 0xB0A1);
  const size_t v2 = b.Char(1008, 0xB0A2);
  b.VerticalOff();
  const size_t h1 = b.Char(300, 0xB0A3);
  b.DataEnd();
  Page p = Open(b);
  CaretWalker w = p.Walker();
  EXPECT_TRUE(w.IsVerticalAt(static_cast<int64_t>(v1)));
  EXPECT_TRUE(w.IsVerticalAt(static_cast<int64_t>(v2)));
  EXPECT_FALSE(w.IsVerticalAt(static_cast<int64_t>(h1)));
  CaretCell got;
  ASSERT_TRUE(w.CaretNextChar(Offset(v1), &got));
  EXPECT_EQ(got, (CaretCell{600, 808, static_cast<int64_t>(v2)}));  // x = line - 100, y = 1008 - 200
  ASSERT_TRUE(w.CaretPrevChar(Offset(v2), &got));
  EXPECT_EQ(got, (CaretCell{600, 700, static_cast<int64_t>(v1)}));
  // The hit test swaps the box in the same way.
  auto hit = w.HitTestChar(650, 850);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(*hit, (CaretCell{600, 808, static_cast<int64_t>(v2)}));
}

TEST(CaretWalker, CaretLeftOnAnotherPageStepsFromThisPagesStart) {
  PageBuilder b(1);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  const size_t p0 = b.Char(300, 0xB0A1);
  b.PageEnd();
  b.Baseline(600);
  const size_t first = b.Char(300, 0xB0A2);
  b.DataEnd();
  Page p = Open(b);
  CaretWalker w = p.Walker(1);
  CaretCell got;
  EXPECT_FALSE(w.CaretPrevChar(Offset(p0), &got));
  ASSERT_TRUE(w.CaretNextChar(Offset(p0), &got));
  EXPECT_EQ(got, (CaretCell{300, 600, static_cast<int64_t>(first)}));
  EXPECT_FALSE(w.CaretPrevChar(0, &got));  // offset 0: before the page data
}

TEST(CaretWalker, FirstCharOfPage) {
  struct Case {
    const char* what;
    bool spaces_only;
    bool char_before_baseline;
  };
  {
    PageBuilder b(1);
    b.SetOrigin(100, 200);
    b.FontAndSizes(0, 5, 5);
    b.Char(50, 0xB0A9);  // before any Baseline: not taken
    b.Baseline(500);
    b.Char(300, 0xA1A1);
    const size_t first = b.Char(408, 0xB0A1);
    b.DataEnd();
    Page p = Open(b);
    EXPECT_EQ(p.Walker().FirstCharOfPage(), (CaretCell{308, 300, static_cast<int64_t>(first)}));
  }
  {
    PageBuilder b(1);
    b.Baseline(500);
    b.Char(300, 0xA1A1);
    b.Char(408, 0xA1A1);
    b.DataEnd();
    Page p = Open(b);
    EXPECT_EQ(p.Walker().FirstCharOfPage(), std::nullopt);
  }
}

TEST(CaretWalker, HitTestBoxesAndSizes) {
  PageBuilder b(1);
  b.Baseline(500);
  const size_t before = b.Char(100, 0xB0A1);  // before any size: 0 x 0, never hit
  b.FontAndSizes(0, 7, 5);                    // 144 x 108
  const size_t wide = b.Char(300, 0xB0A2);
  const size_t one_byte = b.Char(444, 0x0041);
  b.SizePair(40, 5);                          // width index 40: 988
  const size_t huge = b.Char(2000, 0xB0A3);
  b.CharWidth(100);                           // 255
  b.CharHeight(10);                           // 25
  const size_t small = b.Char(4000, 0xB0A4);
  b.FontAndExplicitSize(0, 30, 40, true);
  const size_t explicit_size = b.Char(5000, 0xB0A5);
  b.DataEnd();
  Page p = Open(b);
  CaretWalker w = p.Walker();
  struct Case {
    int x, y;
    std::optional<size_t> index;
    int left = 0;
  };
  const Case cases[] = {
      {100, 500, std::nullopt},
      {300, 500, wide, 300},
      {443, 607, wide, 300},
      {444, 500, one_byte, 444},  // one-byte characters can be clicked
      {300, 608, std::nullopt},
      {2987, 550, huge, 2000},
      {2988, 550, std::nullopt},
      {4254, 524, small, 4000},
      {4254, 525, std::nullopt},
      {5029, 539, explicit_size, 5000},
      {5030, 539, std::nullopt},
      {50, 50, std::nullopt},
  };
  for (const Case& c : cases) {
    auto hit = w.HitTestChar(c.x, c.y);
    ASSERT_EQ(hit.has_value(), c.index.has_value()) << c.x << "," << c.y;
    if (hit) {
      EXPECT_EQ(hit->index, static_cast<int64_t>(*c.index)) << c.x << "," << c.y;
      EXPECT_EQ(hit->x, c.left);
      EXPECT_EQ(hit->y, 500);
    }
  }
  (void)before;
}

TEST(CaretWalker, WordAtCaret) {
  PageBuilder b(1);
  b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  const size_t word_start = b.next_index();
  ASSERT_TRUE(b.Text(300, "Hello"));
  b.Baseline(700);
  const size_t han = b.next_index();
  ASSERT_TRUE(b.Text(300, "啊吧ab cd"));
  b.Baseline(900);
  const size_t long_han = b.next_index();
  ASSERT_TRUE(b.Text(300, "一二三四五六七八九十一二三四五六七八"));
  b.DataEnd();
  Page p = Open(b);
  const auto& m = p.file.memory;
  // ASCII word at the start of the page data: the text from the header's end.
  const std::string from_start = GetWordAtCaret(m, 1, Offset(word_start + 4));
  EXPECT_EQ(from_start.rfind("Hel", 0), 0u) << from_start;
  EXPECT_EQ(GetWordAtCaret(m, 1, 0).rfind("Hel", 0), 0u);
  // A Chinese character: the text from the caret.
  const std::string chinese = GetWordAtCaret(m, 1, Offset(han + 2));
  EXPECT_EQ(chinese.rfind("\xb0\xc9", 0), 0u) << chinese;  // 吧
  // Inside "ab": back to its first letter, not past the hanzi before it.
  const std::string ab = GetWordAtCaret(m, 1, Offset(han + 6));
  EXPECT_EQ(ab.rfind("ab", 0), 0u) << ab;
  // Inside "cd": back to "c", not into the word before the space.
  const std::string cd = GetWordAtCaret(m, 1, Offset(han + 10));
  EXPECT_EQ(cd.rfind("cd", 0), 0u) << cd;
  // Cut to 30 bytes on a character boundary.
  const std::string cut = GetWordAtCaret(m, 1, Offset(long_han));
  EXPECT_EQ(cut.size(), 30u);
  EXPECT_EQ(cut.substr(0, 4), "\xd2\xbb\xb6\xfe");  // 一二
}

}  // namespace
}  // namespace quorvex
