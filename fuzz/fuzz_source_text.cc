// Reads the fuzzer's bytes as a source text file into the editor's store and lays it out:
// every byte is held, every walk over characters and display lines ends and stays inside
// the text, and a line end typed into it lays out as a fresh layout of the edited text does.
//
// Input: byte 0 the wrap width, byte 1 where the line end is typed (a share of the text), the
// rest the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/text_layout.h"
#include "editor/text_store.h"
#include "fuzz/fuzz_scratch_dir.h"
#include "platform/file_io.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLayout(quorvex::TextStore& store, quorvex::TextLayout& layout) {
  using namespace quorvex;
  const TextOffset length = store.GetTextLength();
  const int32_t lines = layout.GetLineCount();
  Check(lines >= 1 && lines <= length + 1);
  CTextPos line = layout.LineStartPos(0);
  for (int32_t i = 0; i < lines; ++i) {
    Check(!line.IsNone() && line.Absolute() <= length);
    Check(layout.LineOfPos(line) == i && layout.ParagraphOfLine(i) >= 0);
    CTextPos next = layout.NextLinePos(line);
    if (next.IsNone()) {
      Check(i == lines - 1);
      break;
    }
    Check(line.IsBefore(next) && layout.ColumnCount(line, next) <= 2 * layout.wrap_width() + layout.tab_size());
    line = next;
  }
  std::string text;
  for (int32_t p = 0; p < layout.ParagraphCount(); ++p) (void)layout.GetParagraphText(&text, p);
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
  const std::string path =
      fuzzing::ScratchDir().Write("source.txt", std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  std::string bytes;
  Check(ReadFileToString(path, &bytes).ok());

  TextStore store;
  TextLayout layout(store);
  Check(store.Assign(bytes).ok());
  Check(store.GetTextLength() == static_cast<TextOffset>(bytes.size()));
  layout.SetWrapWidth(data[0]);
  if (!layout.BuildParagraphTable().ok()) return 0;  // too many paragraphs: refused
  Check(store.GetTextLength() == static_cast<TextOffset>(bytes.size()));
  CheckLayout(store, layout);

  const TextOffset at = static_cast<TextOffset>(bytes.size() * data[1] / 255);
  Check(store.OpenGap(store.PosAt(at), 2));
  store.CopyIn(store.PosAt(at), "\r\n");
  if (!layout.ReflowEdit(at, 0, 2).ok()) return 0;
  CheckLayout(store, layout);
  TextLayout fresh(store);
  fresh.SetWrapWidth(data[0]);
  Check(fresh.BuildParagraphTable().ok());
  Check(fresh.Paragraphs() == layout.Paragraphs());
  return 0;
}
