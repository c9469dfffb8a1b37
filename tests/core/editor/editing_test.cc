// Edits of the source editor: typing, Enter, Backspace and Delete (also at block ends), range
// limits, and the source-side marks following every edit and colouring their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document_source_marks.h"
#include "editor/editor_messages.h"
#include "editor/line_painter.h"
#include "editor/source_editor.h"
#include "editor/source_mark_lookup.h"
#include "tests/support/gbk_text.h"
#include "tests/support/mark_factory.h"
#include "tests/support/recording_canvas.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;
using ::quorvex::testing::MakeBlock;

constexpr int32_t B = TEXT_BLOCK_SIZE;

void Prepare(SourceEditor& e, std::string_view text, int32_t wrap = 40) {
  e.SetFontMetrics(8, 16);
  e.SetClientSize(wrap * 16, 170);
  ASSERT_TRUE(e.SetText(text).ok());
}

// The table kept by the edits equals one built afresh.
void ExpectLayoutInStep(SourceEditor& e) {
  const std::vector<CParagraph> kept = e.layout().Paragraphs();
  ASSERT_TRUE(e.layout().BuildParagraphTable().ok());
  EXPECT_EQ(kept, e.layout().Paragraphs());
}

TEST(EditorEditing, TypingEnterBackspaceDelete) {
  SourceEditor e;
  Prepare(e, "abcdef");
  e.SetCaret(3);
  ASSERT_TRUE(e.Enter().ok());
  EXPECT_EQ(e.store().Text(), "abc\r\ndef");
  EXPECT_EQ(e.layout().ParagraphCount(), 2);
  EXPECT_EQ(e.layout().Paragraph(1).m_start, 5);
  EXPECT_EQ(e.caret_line(), 1);
  EXPECT_EQ(e.caret_column(), 0);
  ASSERT_TRUE(e.Backspace().ok());  // joins the paragraphs again
  EXPECT_EQ(e.store().Text(), "abcdef");
  EXPECT_EQ(e.caret_pos(), 3);
  ASSERT_TRUE(e.InsertText(Gbk("中")).ok());  // both bytes in one step
  EXPECT_EQ(e.caret_pos(), 5);
  ASSERT_TRUE(e.Backspace().ok());  // the whole pair
  EXPECT_EQ(e.store().Text(), "abcdef");
  e.SetCaret(0);
  ASSERT_TRUE(e.Backspace().ok());  // nothing before the first byte
  EXPECT_EQ(e.store().Text(), "abcdef");
  ASSERT_TRUE(e.OnKeyDown(EditorKey::kDelete, false).ok());
  EXPECT_EQ(e.store().Text(), "bcdef");
  e.SetCaret(5);
  ASSERT_TRUE(e.DeleteChar().ok());  // at the end: nothing
  EXPECT_EQ(e.store().Text(), "bcdef");
  ExpectLayoutInStep(e);

  // A lone CR is one byte; the lead byte behind it stays whole.
  SourceEditor lone;
  Prepare(lone, "a\r" + Gbk("中"));
  lone.SetCaret(1);
  ASSERT_TRUE(lone.DeleteChar().ok());
  EXPECT_EQ(lone.store().Text(), "a" + Gbk("中"));
  ExpectLayoutInStep(lone);
}

TEST(EditorEditing, EditsAtBlockEnds) {
  const std::string base(2 * B - 1, 'x');  // blocks (32000, 31999)
  struct Case {
    const char* what;
    TextOffset caret;
    int action;  // 0 type 'y', 1 Enter, 2 Backspace, 3 Delete
    std::string expected;
  } cases[] = {
      {"type at the last byte of a block", B - 1, 0, base.substr(0, B - 1) + "y" + base.substr(B - 1)},
      {"type at a block's first byte", B, 0, base.substr(0, B) + "y" + base.substr(B)},
      {"type at the end, filling the last block", 2 * B - 1, 0, base + "y"},
      {"Enter at a block's first byte", B, 1, base.substr(0, B) + "\r\n" + base.substr(B)},
      {"Backspace at a block's first byte", B, 2, base.substr(0, B - 1) + base.substr(B)},
      {"Delete at a block's last byte", B - 1, 3, base.substr(0, B - 1) + base.substr(B)},
  };
  for (const Case& c : cases) {
    SourceEditor e;
    Prepare(e, base);
    e.SetCaret(c.caret);
    Status s = c.action == 0   ? e.InsertText("y")
               : c.action == 1 ? e.Enter()
               : c.action == 2 ? e.Backspace()
                               : e.DeleteChar();
    ASSERT_TRUE(s.ok()) << c.what;
    EXPECT_EQ(e.store().Text(), c.expected) << c.what;
    for (CTextBlock* b = e.store().FirstBlock(); b->m_pNext; b = b->m_pNext) EXPECT_EQ(b->m_nUsed, B) << c.what;
    ExpectLayoutInStep(e);
  }
}

TEST(EditorEditing, LimitsRefuseWholeAndChangeNothing) {
  SourceEditor e;
  Prepare(e, std::string(70000, 'a'));
  EXPECT_EQ(e.InsertText(std::string(B + 1, 'b')).message(), editor_messages::kInsertTooLong);
  EXPECT_EQ(e.store().GetTextLength(), 70000);
  EXPECT_TRUE(e.InsertText(std::string(B, 'b')).ok());
  EXPECT_EQ(e.store().GetTextLength(), 70000 + B);
  // A replacement whose deletion is too long inserts nothing either.
  e.SelectRange(0, B + 1);
  EXPECT_EQ(e.InsertText("z").message(), editor_messages::kDeleteTooLong);
  EXPECT_EQ(e.store().GetTextLength(), 70000 + B);
  EXPECT_EQ(e.DeleteRange(0, B + 1).message(), editor_messages::kDeleteTooLong);
  EXPECT_TRUE(e.DeleteRange(0, B).ok());
  EXPECT_EQ(e.store().GetTextLength(), 70000);
  e.SelectRange(0, 64001);
  std::string text;
  EXPECT_EQ(e.GetSelectionText(&text).message(), editor_messages::kRangeTooLong);
  EXPECT_TRUE(text.empty());
  // A range end inside a pair is snapped outwards: no half character is left.
  SourceEditor p;
  Prepare(p, "a" + Gbk("中文") + "b");
  ASSERT_TRUE(p.DeleteRange(2, 4).ok());  // the second bytes of 中 and 文
  EXPECT_EQ(p.store().Text(), "ab");
}

TEST(EditorEditing, TooManyParagraphsRefusesEnter) {
  SourceEditor e;
  std::string text;
  for (int i = 0; i < MAX_PARAGRAPHS - 2; ++i) text += "\r\n";
  Prepare(e, text);  // 327,599 paragraphs
  EXPECT_EQ(e.Enter().message(), editor_messages::kTooManyParagraphs);
  EXPECT_EQ(e.InsertText("\r\n").message(), editor_messages::kTooManyParagraphs);
  EXPECT_EQ(e.layout().ParagraphCount(), MAX_PARAGRAPHS - 1);
}

TEST(EditorEditing, SourceMarksFollowEditsBeforeInsideAndAfter) {
  // One mark over the bytes 100..103; each edit at `at` of `delta` bytes.
  struct Case {
    const char* what;
    TextOffset at, delta;
    int32_t valid;
    std::vector<int32_t> positions;
  } cases[] = {
      {"insert before", 50, 2, 1, {102, 103, 104, 105}},
      {"insert at the first byte", 100, 2, 1, {102, 103, 104, 105}},
      {"insert inside", 102, 2, 1, {100, 101, 104, 105}},
      {"insert behind", 104, 2, 1, {100, 101, 102, 103}},
      {"delete before", 50, -3, 1, {97, 98, 99, 100}},
      {"delete up to the first byte", 97, -3, 1, {97, 98, 99, 100}},
      {"delete inside", 101, -2, 0, {100, 101, 102, 103}},
      {"delete over the first byte", 99, -2, 0, {100, 101, 102, 103}},
      {"delete behind", 104, -5, 1, {100, 101, 102, 103}},
  };
  for (const Case& c : cases) {
    DocumentMarks doc;
    doc.SetFindMarks(MakeBlock({{.first = 100, .cls = MarkClass::Found, .word = "abcd", .side = 1}}));
    DocumentSourceMarks marks(doc);
    SourceEditor e;
    e.store().SetSourceMarkShifter(&marks);
    Prepare(e, std::string(300, 'a'));
    e.SetCaret(c.at);
    ASSERT_TRUE((c.delta > 0 ? e.InsertText(std::string(c.delta, 'b')) : e.DeleteRange(c.at, c.at - c.delta)).ok());
    const MarkRecord& r = doc.find_marks()->records[0];
    EXPECT_EQ(r.valid, c.valid) << c.what;
    EXPECT_EQ(std::vector<int32_t>(r.pos.begin(), r.pos.begin() + 4), c.positions) << c.what;
    e.store().SetSourceMarkShifter(nullptr);
  }
}

TEST(EditorEditing, MarkColoursAreDrawnWhereTheirBytesArePastTheFirstBlock) {
  DocumentMarks doc;
  const int32_t far = 3 * B + 10;  // the same offset in its block as 10
  doc.SetResults(MakeBlock({{.first = far, .cls = MarkClass::Error, .word = Gbk("错字"), .side = 1},
                            {.first = 12, .cls = MarkClass::Error, .word = "ab", .side = 0}}));
  doc.SetFindMarks(MakeBlock({{.first = far + 2, .cls = MarkClass::Found, .word = "ab", .side = 1},
                              {.first = 20, .cls = MarkClass::Found, .word = "ab", .side = 1}}));
  DocumentSourceMarks marks(doc);
  SourceEditor e;
  e.store().SetSourceMarkShifter(&marks);
  std::string text(4 * B, 'x');
  text.replace(far, 4, Gbk("错字"));
  Prepare(e, text, 64);  // lines of 128 cells
  // An insertion in the first block moves every mark behind it.
  e.SetCaret(0);
  ASSERT_TRUE(e.InsertText("++").ok());
  const SourceMarkLookup lookup(marks.Blocks());
  EXPECT_EQ(lookup.ClassAt(far + 2), 1);
  EXPECT_EQ(lookup.ClassAt(far + 4), 1);   // results win over the find mark that overlaps
  EXPECT_EQ(lookup.ClassAt(far + 6), 0);
  EXPECT_EQ(lookup.ClassAt(22), 10);
  EXPECT_EQ(lookup.ClassAt(12), 0);         // a page-side record colours nothing
  const int32_t line = e.layout().LineOfPos(e.store().PosAt(far + 2));
  LineText lt;
  e.GetLineText(line, &lookup, &lt);
  ::quorvex::testing::RecordingCanvas canvas;
  DrawLineText(canvas, 0, 0, lt, {8, 16}, nullptr, true);
  const TextOffset first = e.LineStart(line);
  const int cell = static_cast<int>(far + 2 - first);
  // The coloured run starts at the mark's first cell and holds exactly its bytes.
  std::vector<std::pair<int, std::string>> coloured;
  for (const auto& call : canvas.Of(::quorvex::testing::CanvasCall::Kind::Text)) {
    if (call.color == Rgb(255, 0, 0)) coloured.push_back({call.points[0].x / 8, call.bytes});
    EXPECT_TRUE(call.color == kBlack || call.color == Rgb(255, 0, 0));
  }
  EXPECT_EQ(coloured, (std::vector<std::pair<int, std::string>>{{cell, Gbk("错字")}}));
  e.store().SetSourceMarkShifter(nullptr);
}

TEST(EditorEditing, SymbolCodesTabsAndTheLineEndMark) {
  SourceEditor e;
  Prepare(e, "a\t\xAA\xA4" "b\r\nc");
  LineText lt;
  e.GetLineText(0, nullptr, &lt);
  ::quorvex::testing::RecordingCanvas canvas;
  EXPECT_EQ(DrawLineText(canvas, 0, 0, lt, {8, 16}, nullptr, true), 11 * 8);
  const auto texts = canvas.Of(::quorvex::testing::CanvasCall::Kind::Text);
  ASSERT_EQ(texts.size(), 3u);  // a, the symbol (as text without glyph fonts), b; no TAB
  EXPECT_EQ(texts[1].points[0].x, 8 * 8);
  EXPECT_EQ(texts[2].points[0].x, 10 * 8);
  ASSERT_EQ(canvas.Of(::quorvex::testing::CanvasCall::Kind::Bitmap).size(), 1u);  // the line end
  canvas.Clear();
  DrawLineText(canvas, 0, 0, lt, {8, 16}, nullptr, false);  // on paper
  EXPECT_TRUE(canvas.Of(::quorvex::testing::CanvasCall::Kind::Bitmap).empty());
  EXPECT_TRUE(IsSourceSymbolCode(0xAAA4) && IsSourceSymbolCode(0xAAA6) && !IsSourceSymbolCode(0xA4AA));
}

}  // namespace
}  // namespace quorvex
