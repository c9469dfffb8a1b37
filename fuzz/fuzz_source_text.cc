// Reads the fuzzer's bytes as a source text file through the editor's loader and shows it in
// the editor: the file is held byte for byte, every walk over characters and display lines
// ends and stays inside the text, the caret keys stay inside it, a line end typed into it lays
// out as a fresh layout of the edited text does, and saving writes exactly the text held.
//
// Input: byte 0 the wrap width, byte 1 where the line end is typed (a share of the text) and
// which caret keys are pressed, the rest the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/source_editor.h"
#include "editor/source_file.h"
#include "editor/text_layout.h"
#include "editor/text_store.h"
#include "fuzz/fuzz_scratch_dir.h"
#include "platform/file_io.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLayout(quorvex::SourceEditor& editor) {
  using namespace quorvex;
  TextStore& store = editor.store();
  TextLayout& layout = editor.layout();
  const TextOffset length = store.GetTextLength();
  const int32_t lines = layout.GetLineCount();
  Check(lines >= 1 && lines <= length + 1);
  CTextPos line = layout.LineStartPos(0);
  LineText text;
  for (int32_t i = 0; i < lines; ++i) {
    Check(!line.IsNone() && line.Absolute() <= length);
    Check(layout.LineOfPos(line) == i && layout.ParagraphOfLine(i) >= 0);
    if (i < 64 || i + 64 > lines) {
      editor.GetLineText(i, nullptr, &text);
      Check(text.bytes.size() <= static_cast<size_t>(2 * layout.wrap_width()));
      Check(text.classes.size() == text.bytes.size() && text.cells.size() == text.bytes.size());
    }
    CTextPos next = layout.NextLinePos(line);
    if (next.IsNone()) {
      Check(i == lines - 1);
      break;
    }
    Check(line.IsBefore(next) && layout.ColumnCount(line, next) <= 2 * layout.wrap_width() + layout.tab_size());
    line = next;
  }
  std::string paragraph;
  for (int32_t p = 0; p < layout.ParagraphCount(); ++p) (void)layout.GetParagraphText(&paragraph, p);
  int64_t steps = 0;
  for (CTextPos pos = store.Begin(); store.GetCharAt(pos) != 0; ++steps) {
    Check(steps <= length);
    const CTextPos next = store.NextCharPos(pos);
    Check(pos.IsBefore(next));
    pos = next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  if (size < 2 || size > (1 << 18)) return 0;
  const testing::TempDir& dir = fuzzing::ScratchDir();
  const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string path = dir.Write("source.txt", file);
  std::string bytes;
  if (!ReadSourceFile(path, &bytes).ok()) return 0;  // too many paragraphs: refused
  Check(bytes == file);

  SourceEditor editor;
  editor.SetFontMetrics(8, 16);
  editor.SetClientSize(16 * data[0], 400);
  Check(editor.SetText(bytes).ok());
  Check(editor.store().GetTextLength() == static_cast<TextOffset>(bytes.size()));
  CheckLayout(editor);

  const EditorKey keys[] = {EditorKey::kDown, EditorKey::kEnd, EditorKey::kRight, EditorKey::kPageDown,
                            EditorKey::kCtrlEnd, EditorKey::kLeft, EditorKey::kUp, EditorKey::kHome};
  const TextOffset at = static_cast<TextOffset>(bytes.size() * data[1] / 255);
  editor.SetCaret(at);
  for (size_t k = 0; k < std::size(keys); ++k) {
    if (data[1] & (1u << k)) (void)editor.OnKeyDown(keys[k], k % 2 == 1);
    Check(editor.caret_pos() >= 0 && editor.caret_pos() <= editor.store().GetTextLength());
    Check(editor.caret_line() >= 0 && editor.caret_line() < editor.LineCount());
  }
  editor.ClearSelection();
  editor.SetCaret(at);
  if (editor.InsertText("\r\n").ok()) {
    CheckLayout(editor);
    TextLayout fresh(editor.store());
    fresh.SetWrapWidth(editor.layout().wrap_width());
    Check(fresh.BuildParagraphTable().ok());
    Check(fresh.Paragraphs() == editor.layout().Paragraphs());
  }

  const std::string saved = dir.File("saved.txt");
  Check(WriteSourceText(saved, editor.store()).ok());
  std::string written;
  Check(ReadFileToString(saved, &written).ok());
  Check(written == editor.store().Text());
  return 0;
}
