/*
 * Builds small page files in memory and checks the GBK text exported from them, then the block
 * table and the outcomes of writing a text file. PageBuilder or BookWriter lays down cells, Build
 * gives the bytes, and Export reads the origin back out of those bytes before it calls
 * ExportPageText, so header and walk are tested together. The block cases depend on order: a block
 * is opened under a number or name first, and a later command asks for it. The last test goes
 * through real files in a temporary folder, and its closing checks read what the loop before them
 * wrote.
 */
#include "page/text_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "page/page_memory.h"
#include "page/text_reader.h"
#include "platform/file_io.h"
#include "tests/support/gbk_text.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::BookStyle;
using testing::BookWriter;
using testing::BuiltPageFile;
using testing::Gbk;
using testing::PageBuilder;

// Text between 0x80F8 and 0x80F3 is kept under the opener's number, and an 0x80F9 with the same
// number asks for it. In kinds 5 and 6 an 0x80F2 ahead of the opener gives the block a name as
// well.
constexpr uint16_t kBlockOpen = 0x80F8, kBlockClose = 0x80F3, kBlockPlace = 0x80F9, kBlockName = 0x80F2;

// The origin comes from the bytes, not from the builder, so pages made without SetOrigin take the
// same path. A null `characters` is handed on as it is, so ExportPageText has to accept one.
std::string Export(const BuiltPageFile& f, int* characters = nullptr) {
  PageMemory memory(f.bytes);
  const ExportOriginWords origin = ExportOrigin(memory);
  return ExportPageText(memory, f.kind, origin.x, origin.y, characters);
}

// An 0x80F2 of kinds 5 and 6 whose eight name words carry `name`.
void NamedBlock(PageBuilder& b, const std::string& name) {
  // Zero-filled, so a short name is padded: "main" becomes 6D 61 69 6E 0 0 0 0. An eight-letter
  // name has no zero behind it, and letters past the eighth are dropped.
  std::vector<uint16_t> words(8, 0);
  for (size_t i = 0; i < name.size() && i < 8; ++i) words[i] = static_cast<unsigned char>(name[i]);
  b.Command(kBlockName, 0, {{words[0], words[1]}, {words[2], words[3]}, {words[4], words[5]}, {words[6], words[7]}});
}

// `build` is a function so that the page is made inside the loop, under the case's trace: a failed
// EXPECT_TRUE in a builder then names its case too.
struct ExportCase {
  const char* name;
  std::function<BuiltPageFile()> build;
  std::string expected;  // GBK
};

TEST(TextExport, LineParagraphAndBlockRules) {
  const ExportCase cases[] = {
      {"two pages of one paragraph each: a paragraph break, the page break writes nothing",
       [] {
         PageBuilder b(1);
         b.SetOrigin(40, 20);
         BookStyle style;
         style.columns = 10;
         BookWriter w(&b, style);
         // These 23 characters need more than one line of ten columns. The expected text shows
         // that such line ends leave nothing behind, while the next paragraph begins with CR LF
         // and four spaces.
         EXPECT_TRUE(w.Paragraph("河水从镇西流过来绕镇半周再向东流去两岸都是人家").ok());
         w.NewPage();
         EXPECT_TRUE(w.Paragraph("纸坊在上游造船的在下游染坊在镇中间各占一段").ok());
         w.Finish();
         return b.Build();
       },
       Gbk("河水从镇西流过来绕镇半周再向东流去两岸都是人家\r\n    纸坊在上游造船的在下游染坊在镇中间各占一段")},
      {"a paragraph that runs on over a page break stays one paragraph",
       [] {
         PageBuilder b(0);
         BookStyle style;
         style.columns = 10;
         // Two lines of ten columns have room for 20 characters and the paragraph has 23, so it
         // must run on to a second page.
         style.lines = 2;
         BookWriter w(&b, style);
         EXPECT_TRUE(w.Paragraph("河水从镇西流过来绕镇半周再向东流去两岸都是人家").ok());
         w.Finish();
         return b.Build();
       },
       Gbk("河水从镇西流过来绕镇半周再向东流去两岸都是人家")},
      {"a SkipRegion on page 1 comes after the last page, between CR LF pairs",
       [] {
         PageBuilder b(1);
         EXPECT_TRUE(b.TextLine(400, 400, "甲乙丙").ok());
         // The region lasts until the PageEnd. Its text is held back, so 丁戊己 of the second page
         // joins 甲乙丙 with no break between them.
         b.SkipRegion();
         EXPECT_TRUE(b.TextLine(400, 2000, "注释").ok());
         b.PageEnd();
         EXPECT_TRUE(b.TextLine(400, 400, "丁戊己").ok());
         b.PageEnd();
         b.DataEnd();
         return b.Build();
       },
       Gbk("甲乙丙丁戊己\r\n注释\r\n")},
      {"LineBreak: CR LF; 0x80D0 of kind 4: two spaces",
       [] {
         PageBuilder b(4);
         EXPECT_TRUE(b.TextLine(400, 400, "甲乙").ok());
         b.LineBreak();
         EXPECT_TRUE(b.TextLine(400, 562, "丙丁").ok());
         b.Para80D0();
         EXPECT_TRUE(b.Text(700, "戊").ok());
         b.PageEnd();
         b.DataEnd();
         return b.Build();
       },
       Gbk("甲乙\r\n丙丁  戊")},
      {"0x80F4 ends the paragraph and closes the line rules",
       [] {
         PageBuilder b(1);
         EXPECT_TRUE(b.TextLine(400, 400, "甲乙").ok());
         b.BlockMarker(0x80F4);
         EXPECT_TRUE(b.TextLine(400, 562, "丙丁戊己庚").ok());
         EXPECT_TRUE(b.TextLine(1200, 1500, "辛").ok());  // would break a paragraph otherwise
         b.PageEnd();
         b.DataEnd();
         return b.Build();
       },
       Gbk("甲乙\r\n    丙丁戊己庚 辛")},
      {"kind 6: only text inside 0x80F2 blocks; a placed block comes out where 0x80F9 asks, once",
       [] {
         PageBuilder b(6);
         b.SetOrigin(40, 20);
         NamedBlock(b, "main");  // a box: 0x80F2, 0x80F6, 0x80F8 hide its text here
         b.BlockMarker(0x80F6);
         // The number 7 ties this block to the 0x80F9 further down. Its text is passed over here
         // and comes out there, and having been placed it is not written again at the end.
         b.Command(kBlockOpen, 7, {});
         EXPECT_TRUE(b.TextLine(400, 2000, "框中字").ok());
         b.BlockMarker(kBlockClose);
         EXPECT_TRUE(b.TextLine(400, 300, "页外").ok());  // outside any block
         NamedBlock(b, "main");
         EXPECT_TRUE(b.TextLine(400, 400, "正文").ok());
         b.Command(kBlockPlace, 7, {});
         // 616 is where 正文 ends (400 + 2 * 108), so 完 continues that line; the CR LF before it
         // comes from the block placed in between.
         EXPECT_TRUE(b.Text(616, "完").ok());
         b.BlockMarker(kBlockClose);
         b.PageEnd();
         b.DataEnd();
         return b.Build();
       },
       Gbk("\r\n正文\r\n\r\n框中字\r\n完\r\n")},
      {"kind 6: an 0x80F5 that opens no text of its own writes the block of its name, once",
       [] {
         PageBuilder b(6);
         NamedBlock(b, "note");
         b.BlockMarker(0x80F6);
         // The 0x80F5 commands below find this block by name, not by the number 5: the cells in
         // front of them spell the same name. The second request shows that the block is used up
         // after the first.
         b.Command(kBlockOpen, 5, {});
         EXPECT_TRUE(b.TextLine(400, 2000, "注文").ok());
         b.BlockMarker(kBlockClose);
         NamedBlock(b, "note");
         b.BlockMarker(0x80F5);
         NamedBlock(b, "note");
         b.BlockMarker(0x80F5);
         b.PageEnd();
         b.DataEnd();
         return b.Build();
       },
       Gbk("\r\n注文\r\n")},
      {"a block numbered 0x7FFF is a block like any other",
       [] {
         PageBuilder b(0);
         EXPECT_TRUE(b.TextLine(400, 400, "甲").ok());
         // The highest number with bit 15 clear. No 0x80F9 places this block, so 乙 comes out
         // twice: in its line, and again as a block after the text.
         b.Command(kBlockOpen, 0x7FFF, {});
         EXPECT_TRUE(b.Text(508, "乙").ok());
         b.BlockMarker(kBlockClose);
         b.PageEnd();
         b.DataEnd();
         return b.Build();
       },
       Gbk("甲乙\r\n\r\n乙\r\n")},
  };
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gbk::ToUtf8(Export(c.build())), gbk::ToUtf8(c.expected));
  }
}

TEST(TextExport, BlockTableStepsOver0x80F2ByTheWalkersRule) {
  // Outside kinds 5 and 6 an 0x80F2 is one cell: the block opener right behind it counts.
  for (PageFileKind kind : {0, 1, 4, 7}) {
    SCOPED_TRACE(kind);
    PageBuilder b(kind);
    EXPECT_TRUE(b.TextLine(400, 400, "甲").ok());
    // Were the four cells behind this one taken for a name, the opener numbered 2 would be
    // swallowed with them and the table would be empty.
    b.BlockMarker(kBlockName);
    b.Command(kBlockOpen, 2, {});
    EXPECT_TRUE(b.Text(508, "乙").ok());
    b.BlockMarker(kBlockClose);
    b.PageEnd();
    b.DataEnd();
    const BuiltPageFile f = b.Build();
    const std::vector<ExportBlock> blocks = BuildBlockTable(PageMemory(f.bytes), kind);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].number, 2);
  }
  // In kinds 5 and 6 its four name cells are stepped over and give the name.
  PageBuilder b(5);
  NamedBlock(b, "side");
  b.Command(kBlockOpen, 3, {});
  EXPECT_TRUE(b.TextLine(400, 400, "乙").ok());
  // No 0x80F3 closes the block here; its entry is expected in the table all the same.
  b.BlockMarker(0x80F5);
  b.PageEnd();
  b.DataEnd();
  const BuiltPageFile f = b.Build();
  const std::vector<ExportBlock> blocks = BuildBlockTable(PageMemory(f.bytes), 5);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].number, 3);
  EXPECT_EQ(blocks[0].name, "side");
}

// Cut-off files: every cut of a file with blocks, 0x80F2 runs, skips and numbered characters
// exports within its data (the sanitizer build checks the reads).
TEST(TextExport, EveryCutOfAFileExportsWithinItsData) {
  for (PageFileKind kind : {4, 5, 6}) {
    SCOPED_TRACE(kind);
    PageBuilder b(kind);
    // Eight letters fill the name cells completely, so no zero marks the end of the name and
    // reading it has to stop by count.
    NamedBlock(b, "abcdefgh");
    b.Command(kBlockOpen, 0x7FFF, {});
    EXPECT_TRUE(b.TextLine(400, 400, "框中").ok());
    b.Attr80CC(4, 1, 1);
    b.BlockMarker(0x80F5);
    b.SkipRegion();
    EXPECT_TRUE(b.TextLine(400, 562, "注").ok());
    b.PageEnd();
    b.BlockMarker(0x8101);
    EXPECT_TRUE(b.TextLine(400, 400, "略").ok());
    b.Command(kBlockPlace, 0x7FFF, {});
    NamedBlock(b, "abcdefgh");
    b.PageEnd();
    b.DataEnd();
    const std::string bytes = b.Build().bytes;
    // Steps by single bytes, so cuts fall inside words and cells as well as between them; cut 0 is
    // an empty memory and the last cut is the whole file.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      PageMemory memory(bytes.substr(0, cut));
      // Starts at -1 so that a call which leaves the count unset fails the check below.
      int characters = -1;
      const std::string text = ExportPageText(memory, kind, 0, 0, &characters);
      ASSERT_GE(characters, 0);
      // Each character at most twice (in place and as a block), with its line ends and spaces.
      EXPECT_LE(text.size(), 16 * (cut / 4 + 1)) << cut;
    }
  }
}

TEST(TextExport, ExportTextReportsWhatItDid) {
  testing::TempDir dir;
  PageBuilder text(1);
  EXPECT_TRUE(text.TextLine(400, 400, "甲乙").ok());
  text.PageEnd();
  text.DataEnd();
  const std::string good = dir.Write("good.s2", text.Build().bytes);
  PageBuilder outside(6);
  EXPECT_TRUE(outside.TextLine(400, 400, "甲乙").ok());
  outside.PageEnd();
  outside.DataEnd();
  const std::string empty = dir.Write("outside.s2", outside.Build().bytes);
  const std::string none = dir.Write("letter.s2", "Dear reader, this is no page file at all.");
  const std::string locked = dir.Write("locked.txt", "old text");
  // The write is meant to fail on these mode bits. They do not hold back a process with root
  // rights, so the case needs an ordinary user.
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);

  struct Case {
    const char* name;
    std::string page, text;
    ExportOutcome outcome;
  } cases[] = {
      {"written", good, dir.File("good.txt"), ExportOutcome::kWritten},
      {"no such page file", dir.File("missing.s2"), dir.File("missing.txt"), ExportOutcome::kUnreadable},
      {"no page file kind", none, dir.File("letter.txt"), ExportOutcome::kNoKind},
      {"kind 6 with text outside blocks only", empty, dir.File("outside.txt"), ExportOutcome::kEmptyText},
      {"a folder that does not exist", good, dir.File("no/such/folder/good.txt"), ExportOutcome::kWriteFailed},
      {"a read-only text file", good, locked, ExportOutcome::kWriteFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPageTextReader reader;
    const ExportResult r = reader.ExportText(c.page, c.text);
    EXPECT_EQ(r.outcome, c.outcome) << r.status.message();
    EXPECT_EQ(r.written(), r.status.ok());
    if (!r.written()) EXPECT_FALSE(r.status.message().empty());
  }
  std::string written;
  ASSERT_TRUE(ReadFileToString(dir.File("good.txt"), &written).ok());
  EXPECT_EQ(written, Gbk("甲乙"));
  EXPECT_FALSE(FileExists(dir.File("outside.txt"))) << "an empty export writes no file";
  std::string kept;
  ASSERT_TRUE(ReadFileToString(locked, &kept).ok());
  // A failed write must leave the old contents in place, not an emptied file.
  EXPECT_EQ(kept, "old text");
}

}  // namespace
}  // namespace quorvex
