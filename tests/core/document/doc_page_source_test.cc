// The page document as the painter's source: its page and the marks of its blocks.
#include <gtest/gtest.h>

#include "document/doc_page_source.h"
#include "page/page_painter.h"
#include "tests/support/page_builder.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

TEST(PagePainterDoc, DrawsTheDocumentsPageAndMarks) {
  testing::PageBuilder b(1);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  b.Char(100, 0xB0A1);
  b.PageEnd();
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);  // each page's drawing starts without sizes
  // Char returns the index of the cell it wrote, kept so that a mark record can point at exactly
  // this character.
  const size_t marked = b.Char(100, 0xB0A2);
  const size_t found = b.Char(208, 0xB0A3);
  b.DataEnd();
  testing::TempDir dir;
  const std::string path = dir.Write("book.s2", b.Build().bytes);
  CQuorvexDoc doc(nullptr);
  ASSERT_TRUE(doc.OnOpenDocument(path));

  // Builds a record for one two-byte character. A cell takes two bytes, so cell 5 gives positions
  // 10 and 11, one for each byte of the word.
  auto record = [](int page, int cls, size_t cell, int valid = 1) {
    MarkRecord r;
    r.valid = valid;
    r.page = page;
    r.markClass = cls;
    r.word = "\xb0\xa2";
    r.pos[0] = static_cast<int32_t>(2 * cell);
    r.pos[1] = static_cast<int32_t>(2 * cell + 1);
    return r;
  };
  MarkBlock results;
  results.records = {record(0, 1, 2), record(1, 2, marked)};
  MarkBlock finds;
  // The record with valid 0 must leave no trace: the expected drawing holds only the two
  // characters of the page.
  finds.records = {record(1, 10, found), record(1, 10, marked + 2, 0)};
  ASSERT_TRUE(doc.marks().SetResults(results));
  ASSERT_TRUE(doc.marks().SetFindMarks(finds));
  doc.SetCurrentPage(1);

  DocPageSource source(doc);
  EXPECT_EQ(source.page_count(), 2);
  EXPECT_EQ(source.result_marks().size(), 1u);  // the current page's only
  testing::RecordingCanvas canvas;
  DrawPage(canvas, PageGeometry{}, CurrentPageInput(source), CGlyphFontSet{});
  // The drawn bytes come from the page, not from the record: the find mark's word is b0a2, yet its
  // text is b0a3. Class 2 gives #ff00ff and class 10 gives #0000ff.
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{
                                "text 100,500 \\xb0\\xa2 song h108 aw54 esc0 #ff00ff",
                                "text 208,500 \\xb0\\xa3 song h108 aw54 esc0 #0000ff"}));
}

TEST(PagePainterDoc, MarksTakeAtMostTheirWordsPositions) {
  MarkBlock block;
  MarkRecord r;
  r.page = 3;
  r.word = std::string(200, 'x');  // longer than the record's 64 positions
  block.records = {r};
  auto marks = PageMarksOf(&block, 3);
  ASSERT_EQ(marks.size(), 1u);
  // Without the cap the 200-byte word would ask for 200 offsets and read past the record's
  // position array.
  EXPECT_EQ(marks[0].byte_offsets.size(), MarkRecord::kPositions);
  EXPECT_TRUE(PageMarksOf(nullptr, 3).empty());
  EXPECT_TRUE(PageMarksOf(&block, 2).empty());
}

}  // namespace
}  // namespace quorvex
