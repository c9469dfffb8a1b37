#include "proof/proof_checker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/fake_lexicon.h"
#include "tests/support/mark_factory_segments.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::FakeLexicon;
using testing::ScriptedSegment;
using testing::ScriptedSegments;

// GBK test words.
const std::string kJia = "\xBC\xD7", kYi = "\xD2\xD2";  // 甲 乙
const std::string kW1 = "\xB4\xED\xD2\xBB", kW2 = "\xB4\xED\xB6\xFE", kW3 = "\xB4\xED\xC8\xFD";
const std::string kCloseParen = "\xA3\xA9";  // ）

// A kind-0 page memory: the 16-byte header, the given cell words, then zero cells up to
// `total_bytes` (character cells for the checker's page walk).
PageMemory Kind0(std::vector<uint16_t> cells, size_t total_bytes = 2048) {
  std::vector<uint16_t> words = {0x8003, 1000, 0x8003, 1400, 0x8003, 0, 0x8003, 0};
  words.insert(words.end(), cells.begin(), cells.end());
  std::string bytes = testing::WordBytes(words);
  if (bytes.size() < total_bytes) bytes.resize(total_bytes, '\0');
  return PageMemory(bytes);
}

struct Rig {
  PageMemory memory;
  FakeLexicon lexicon;
  int extracts = 0;
  ScriptedSegments* segments = nullptr;  // owned by the checker
  std::unique_ptr<CProofChecker> checker;

  Rig(std::vector<ScriptedSegment> script, CheckerSettings settings = {}, int32_t start = 0,
      PageMemory mem = Kind0({}))
      : memory(std::move(mem)) {
    lexicon.AddWord(kW1, 1, {"s1"});
    lexicon.AddWord(kW2, 2);
    lexicon.AddWord(kW3, 1);
    auto source = std::make_unique<ScriptedSegments>(std::move(script), &extracts);
    segments = source.get();
    CProofChecker::Services services;
    services.segments = std::move(source);
    services.lexicon = &lexicon;
    services.settings = settings;
    checker = std::make_unique<CProofChecker>(memory, 0, start, std::move(services));
    checker->ResetMarkQueue();
  }
};

TEST(CheckerPages, PageStartsAndPrintedNumbersFromTheCells) {
  // Header 16 bytes; then cells at 16, 20, ...
  const PageMemory memory = Kind0({100, 0xB0A1,    // 16 character
                                   0x8073, 12,     // 20 printed number 12
                                   0x8004, 0,      // 24 PageEnd
                                   0x8073, 5,      // 28
                                   0x8073, 7,      // 32 the later number counts
                                   100, 0xB0A2,    // 36
                                   0x8004, 0,      // 40 PageEnd
                                   100, 0xB0A3,    // 44 a page without a number
                                   0x8004, 0,      // 48 PageEnd
                                   0x8005, 0},     // 52 DataEnd
                                  64);
  CheckerPageTable t = CheckerPageTable::Build(memory, 0);
  EXPECT_EQ(t.page_starts(), (std::vector<int32_t>{0, 24, 40, 48, 52}));
  EXPECT_EQ(t.printed_pages(), (std::vector<int32_t>{12, 7, 0x70FF}));
  const std::pair<int32_t, int32_t> printed[] = {{0, 12}, {1, 7}, {2, 0x70FF}, {3, 0x70FF}, {-1, 0x70FF}};
  for (auto [page, number] : printed) EXPECT_EQ(t.PrintedPageOf(page), number) << page;
  const std::pair<int32_t, int32_t> pages[] = {{0, 0}, {16, 0}, {23, 0}, {24, 1}, {39, 1}, {40, 2},
                                               {48, 3}, {52, 4}, {5000, 4}};
  for (auto [offset, page] : pages) EXPECT_EQ(t.PageOfOffset(offset), page) << offset;

  // No PrintedPageNumber cells: 0x70FF for every page; no PageEnd cell at all: 1.
  CheckerPageTable unnumbered = CheckerPageTable::Build(Kind0({100, 0xB0A1, 0x8004, 0, 0x8005, 0}, 40), 0);
  EXPECT_EQ(unnumbered.PrintedPageOf(0), 0x70FF);
  CheckerPageTable no_pages = CheckerPageTable::Build(Kind0({100, 0xB0A1, 0x8073, 3}, 40), 0);
  for (int32_t page : {0, 1, 7}) EXPECT_EQ(no_pages.PrintedPageOf(page), 1);
  EXPECT_EQ(no_pages.PageOfOffset(30), 0);
}

TEST(CheckerStart, StartsAtTheHeaderEndOrTheSegmentHoldingTheOffset) {
  const std::vector<ScriptedSegment> script = {{.text = kJia + kYi, .first = 16}, {.text = kJia + kYi, .first = 24},
                                               {.text = kJia + kYi, .first = 32}};
  const std::pair<int32_t, int32_t> cases[] = {{0, 16}, {10, 16}, {16, 16}, {20, 16}, {26, 24}, {35, 32}};
  for (auto [start, expected] : cases) {
    Rig rig(script, {}, start);
    EXPECT_EQ(rig.checker->cur_pos(), expected) << start;
    for (const SegmentRequest& r : rig.segments->requests()) EXPECT_TRUE(r.across_pages);
  }
}

// The search for the segment that holds the start offset begins at most 2048 bytes before it
// (never before the header): a segment that begins earlier and runs past the start offset is
// taken at the window's first offset.
TEST(CheckerStart, TheSearchForTheStartSegmentBeginsAtMost2048BytesBack) {
  // One long segment from the header to byte 4000.
  const std::vector<ScriptedSegment> long_one = {{.text = kJia + kYi, .first = 16, .next = 4000},
                                                 {.text = kJia, .first = 4000}};
  const std::pair<int32_t, int32_t> cases[] = {{3001, 953}, {2065, 17}, {2064, 16}, {2000, 16}, {3999, 1951}};
  for (auto [start, expected] : cases) {
    Rig rig(long_one, {}, start, Kind0({}, 6000));
    EXPECT_EQ(rig.checker->cur_pos(), expected) << start;
    ASSERT_EQ(rig.segments->requests().size(), 1u) << start;
    EXPECT_EQ(rig.segments->requests()[0].offset, expected) << start;
  }
  // Segments of 8 bytes from the header on: the walk begins in the window and stops at the
  // segment holding the start offset.
  std::vector<ScriptedSegment> short_ones;
  for (int32_t first = 16; first < 5000; first += 8) short_ones.push_back({.text = kJia + kYi, .first = first});
  Rig rig(short_ones, {}, 3001, Kind0({}, 6000));
  ASSERT_FALSE(rig.segments->requests().empty());
  EXPECT_EQ(rig.segments->requests().front().offset, 953);
  EXPECT_EQ(rig.checker->cur_pos(), 3000);
  EXPECT_EQ(rig.segments->requests().back().offset, 3000);
  EXPECT_EQ(rig.segments->requests().size(), 1u + (3000 - 960) / 8 + 1);
}

TEST(CheckerNextMark, QueuedMarksGoOutOneByOneBeforeTheNextSegment) {
  const std::string text = kJia + kW1 + kW2 + kYi + kW3;
  Rig rig({{.text = " " + text, .first = 100}, {.text = kW1, .first = 200}});
  MarkRecord first = rig.checker->NextMark();
  EXPECT_EQ(first.word, kW1);
  EXPECT_EQ(first.markClass, 1);
  EXPECT_EQ(first.sugg[0], "s1");
  EXPECT_EQ(first.stepStart, 100);
  // The caret goes to the segment's first byte that is not a blank.
  EXPECT_EQ(first.caretX, rig.segments->segment(0).rects[1].left);
  const int extracts = rig.extracts;
  MarkRecord second = rig.checker->NextMark();
  MarkRecord third = rig.checker->NextMark();
  EXPECT_EQ(second.word, kW2);
  EXPECT_EQ(second.markClass, 2);
  EXPECT_EQ(third.word, kW3);
  EXPECT_EQ(rig.extracts, extracts);  // no segment read for the queued marks
  MarkRecord fourth = rig.checker->NextMark();
  EXPECT_EQ(fourth.word, kW1);
  EXPECT_EQ(fourth.segStart, 200);
  EXPECT_EQ(rig.checker->NextMark().markClass, -1);
}

TEST(CheckerNextMark, FullCheckHandsOutTheWrongWordFirstAndNothingTwice) {
  CheckerSettings settings;
  settings.optionChkChar = true;
  Rig rig({{.text = kJia + kCloseParen + kW1, .first = 100}, {.text = kJia + kYi, .first = 200}}, settings);
  MarkRecord a = rig.checker->NextMark();
  MarkRecord b = rig.checker->NextMark();
  EXPECT_EQ(a.word, kW1);
  EXPECT_EQ(b.word, kCloseParen);
  EXPECT_EQ(rig.checker->NextMark().markClass, -1);

  // Punctuation alone in the full check: it comes out.
  Rig punct({{.text = kJia + kCloseParen, .first = 100}}, settings);
  EXPECT_EQ(punct.checker->NextMark().word, kCloseParen);
  EXPECT_EQ(punct.checker->NextMark().markClass, -1);
  // Without the option the full check makes no punctuation marks.
  Rig off({{.text = kJia + kCloseParen, .first = 100}});
  EXPECT_EQ(off.checker->NextMark().markClass, -1);
}

TEST(CheckerNextMark, SliceEndsAfterTenSegmentsButNotOnEmptyOnes) {
  std::vector<ScriptedSegment> script;
  for (int i = 0; i < 12; ++i) script.push_back({.text = kJia + kYi, .first = 100 + 8 * i});
  Rig rig(script);
  MarkRecord nothing = rig.checker->NextMark();
  EXPECT_EQ(nothing.markClass, 0);
  EXPECT_EQ(nothing.stepStart, 100 + 8 * 9);
  EXPECT_EQ(rig.checker->cur_pos(), 100 + 8 * 10);
  EXPECT_EQ(rig.checker->NextMark().markClass, -1);

  // Only empty segments after the current offset: one call reaches the end.
  std::vector<ScriptedSegment> empties;
  for (int i = 0; i < 30; ++i) empties.push_back({.text = "", .first = 100 + 4 * i});
  Rig empty(empties);
  EXPECT_EQ(empty.checker->NextMark().markClass, -1);
  EXPECT_GE(empty.checker->cur_pos(), empty.checker->end_pos());
}

// Empty segments count toward the ten of a slice, but a slice ends only at a non-empty
// segment without a mark; a mark in the tenth segment is returned as a mark.
TEST(CheckerNextMark, TenSegmentsCountTheEmptyOnesAndEndAtANonEmptyOne) {
  struct Case {
    const char* name;
    int empties;       // empty segments first, at 100, 104, ...
    int plain;         // then markless segments of 8 bytes
    bool mark_after;   // then one segment with a wrong word
    int32_t class_out;
    int32_t step_start;
    int32_t cur_pos;
  } cases[] = {
      // 6 empty + 4 plain = 10 segments: ends at the 4th plain one (at 124 + 3 x 8).
      {"six empty, then plain", 6, 6, false, 0, 148, 156},
      // 10 empty ones alone never end the slice: the next plain segment (the 11th) does.
      {"ten empty, then plain", 10, 3, false, 0, 140, 148},
      // 9 empty then a mark: the tenth segment's mark is returned.
      {"nine empty, then a mark", 9, 0, true, 1, 136, 144},
      // 12 empty, no more text: the end.
      {"empty only", 12, 0, false, -1, 0, 148},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedSegment> script;
    int32_t at = 100;
    for (int i = 0; i < c.empties; ++i, at += 4) script.push_back({.text = "", .first = at});
    for (int i = 0; i < c.plain; ++i, at += 8) script.push_back({.text = kJia + kYi, .first = at});
    if (c.mark_after) {
      script.push_back({.text = kW1, .first = at});
      at += 8;
    }
    if (!script.empty()) script.back().next = at;
    // The page memory ends where the last segment does (its data size is L + 2).
    Rig rig(script, {}, 0, Kind0({}, static_cast<size_t>(at - 2)));
    MarkRecord r = rig.checker->NextMark();
    EXPECT_EQ(r.markClass, c.class_out) << c.name;
    if (c.class_out >= 0) EXPECT_EQ(r.stepStart, c.step_start) << c.name;
    EXPECT_EQ(rig.checker->cur_pos(), c.cur_pos) << c.name;
  }
}

TEST(CheckerNextMark, PageOfTheReturnedMark) {
  // PageEnd cells at bytes 400 and 800: offsets 400 to 799 are page 1, printed 9.
  std::vector<uint16_t> cells(2 * 96, 0);  // cells 16 .. 396
  cells.insert(cells.end(), {0x8004, 0, 0x8073, 9});
  cells.resize(cells.size() + 2 * 98, 0);  // cells 408 .. 796
  cells.insert(cells.end(), {0x8004, 0, 0x8005, 0});
  PageMemory memory = Kind0(cells);
  // First: an ordinary mark on page 1. Second: its first byte has offset 0, so the page
  // comes from the segment's first offset.
  std::vector<int32_t> zero_first(kW1.size(), 0);
  Rig rig({{.text = kW1, .first = 500}, {.text = kW1, .first = 600, .offsets = zero_first}}, {}, 0, memory);
  MarkRecord a = rig.checker->NextMark();
  EXPECT_EQ(a.page, 1);
  EXPECT_EQ(a.printedPage, 9);
  MarkRecord b = rig.checker->NextMark();
  EXPECT_EQ(b.pos[0], 0);
  EXPECT_EQ(b.page, 1);
  EXPECT_EQ(rig.checker->PrintedPageOf(0), 0x70FF);
}

// The wrong-word check judges the segments ahead of the run in batches (the library checks a
// batch side by side): each text once, with the marks it would get one segment at a time.
TEST(CheckerNextMark, WrongWordsAreJudgedAheadInBatches) {
  struct BatchLexicon : FakeLexicon {
    std::vector<size_t> batches;
    uint64_t generation = 0;
    std::vector<std::vector<lexicon::Finding>> CheckTexts(const std::vector<std::string>& texts,
                                                          const LexiconCheckOptions& o) override {
      batches.push_back(texts.size());
      return FakeLexicon::CheckTexts(texts, o);
    }
    uint64_t UserFilesGeneration(const LexiconCheckOptions&) override { return generation; }
  } lexicon;
  lexicon.AddWord(kW1, 1, {"s1"});
  std::vector<ScriptedSegment> script;
  for (int i = 0; i < 80; ++i) {
    // Segments of one character are not judged; segment 11 says what segment 10 says.
    const std::string text = i == 5 || i == 76 ? kJia + kW1 : i % 10 == 3 ? kJia : kJia + kYi + std::to_string(i == 11 ? 10 : i);
    script.push_back({.text = text, .first = 100 + 8 * i});
  }
  PageMemory memory = Kind0({});
  auto checker_of_script = [&] {
    CProofChecker::Services services;
    services.segments = std::make_unique<ScriptedSegments>(script);
    services.lexicon = &lexicon;
    auto checker = std::make_unique<CProofChecker>(memory, 0, 0, std::move(services));
    checker->ResetMarkQueue();
    return checker;
  };
  auto marks_to_the_end = [](CProofChecker& checker) {
    std::vector<int32_t> starts;
    for (int guard = 0; guard < 100; ++guard) {
      MarkRecord m = checker.NextMark();
      if (m.markClass == -1) break;
      if (m.markClass > 0) starts.push_back(m.segStart);
    }
    return starts;
  };
  auto first = checker_of_script();
  EXPECT_EQ(marks_to_the_end(*first), (std::vector<int32_t>{100 + 8 * 5, 100 + 8 * 76}));
  // 72 judged segments (8 of one character are not): a batch of the first 64, then one of
  // the 8 after them; none is judged again when the run reaches it.
  EXPECT_EQ(lexicon.batches, (std::vector<size_t>{64, 8}));
  EXPECT_EQ(lexicon.checked_texts().size(), 72u);

  // The user's lexicon read again during the run (a word added): the segments judged ahead
  // are judged again from the next one on.
  lexicon.batches.clear();
  auto second = checker_of_script();
  EXPECT_EQ(second->NextMark().segStart, 100 + 8 * 5);
  lexicon.AddWord(kJia + kYi + "20", 2);  // in a segment judged ahead
  ++lexicon.generation;
  EXPECT_EQ(marks_to_the_end(*second), (std::vector<int32_t>{100 + 8 * 20, 100 + 8 * 76}));
  EXPECT_EQ(lexicon.batches.size(), 3u);
}

TEST(CheckerHelpers, ClausePunctuation) {
  struct Case {
    CharValue c;
    bool plain, strong;
  };
  const Case cases[] = {{0xA3AC, true, true}, {0xA1A3, true, true}, {':', true, true}, {'.', true, false},
                        {'!', true, false},   {0xA3BF, true, false}, {0xA3A1, true, false}, {0xA1A2, false, false},
                        {'a', false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CProofChecker::IsClausePunct(c.c, false), c.plain) << c.c;
    EXPECT_EQ(CProofChecker::IsClausePunct(c.c, true), c.strong) << c.c;
  }
}

TEST(CheckerNextMark, LastBoxSkipsTrailingBlanks) {
  const std::string text = kJia + kYi;
  Rig rig({{.text = text, .first = 100}, {.text = kJia + "\xA1\xA1", .first = 200}, {.text = "a ", .first = 300}});
  rig.checker->NextMark();
  EXPECT_EQ(rig.checker->last_rect(), rig.segments->segment(0).rects[3]);
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// On builder files the checker's tables agree with the file's oracle: page i+1 starts at the
// PageEnd cell of page i, every character lies on its oracle page, and the printed numbers are
// the oracle's (0x70FF where a page has none).
TEST(CheckerPages, BuilderBooksOfEveryHeaderForm) {
  for (PageFileKind kind : {PageFileKind(0), PageFileKind(1), PageFileKind(5)}) {
    testing::PageBuilder builder(kind);
    testing::BookStyle style;
    style.lines = 4;
    style.first_printed_page = 7;
    testing::BookWriter book(&builder, style);
    for (int i = 0; i < 14; ++i) {
      ASSERT_TRUE(book.Paragraph("第一句话，里面有几个字。第二句话也在这里。第三句。").ok());
    }
    book.Finish();
    testing::BuiltPageFile file = builder.Build();
    PageMemory memory(file.bytes);
    CheckerPageTable table = CheckerPageTable::Build(memory, kind);
    ASSERT_GE(file.page_count(), 3) << kind;
    ASSERT_EQ(table.printed_count(), file.page_count()) << kind;
    for (int p = 0; p < file.page_count(); ++p) {
      const int expected = file.page_table[p].printed_page < 0 ? 0x70FF : file.page_table[p].printed_page;
      EXPECT_EQ(table.PrintedPageOf(p), expected) << kind << " page " << p;
      if (p > 0) {
        EXPECT_EQ(table.page_starts()[p], 2 * file.page_table[p - 1].end) << kind << " page " << p;
      }
    }
    for (const testing::OracleChar& c : file.chars) {
      EXPECT_EQ(table.PageOfOffset(static_cast<int32_t>(c.offset)), c.page) << kind << " offset " << c.offset;
    }
  }
}

}  // namespace
}  // namespace quorvex
