// Feeds arbitrary bytes to the page drawing as a page file of every kind and draws each of its
// pages (at most a few) with square glyph fonts, and walks the caret over them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "page/caret_walker.h"
#include "page/page_file_loader.h"
#include "page/page_painter.h"
#include "platform/coding.h"
#include "tests/support/recording_canvas.h"

namespace {

// Builds a font of `n` glyphs that share one outline. The 30 zero bytes and the count take 32
// bytes, and each table entry takes 6, so every entry's offset is 32 + 6 * n, where the outline
// words begin: 48032 for n = 8000.
std::string SquareFont(int n) {
  std::string out(30, '\0');
  quorvex::PutU16(&out, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    quorvex::PutU32(&out, static_cast<uint32_t>(32 + 6 * n));
    quorvex::PutU16(&out, 0);
  }
  for (uint16_t w : {4, 1, 4, 0x0000, 0x00FF, 0xFFFF, 0xFF00}) quorvex::PutU16(&out, w);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  // Built on the first input and kept for all later ones, since the fonts don't depend on the
  // fuzzer's bytes.
  static const CGlyphFontSet* glyphs = [] {
    auto* s = new CGlyphFontSet;
    for (int f = 0; f < kOutlineFontCount; ++f) s->SetOutlineFont(static_cast<OutlineFontId>(f), SquareFont(8000));
    return s;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const char* names[] = {"x.s2", "x.s72", "x.ps2", "x.s92", "x.mps"};
  for (const char* name : names) {
    LoadedPageFile file = OpenPageBytes(bytes, name);
    PageMark mark;
    mark.mark_class = 1;
    mark.byte_offsets = {0, 64, 65};
    const PageMark marks[] = {mark};
    // At most four pages per file kind, which bounds the time one input can take.
    for (int p = 0; p < file.page_count() && p < 4; ++p) {
      const PageTableEntry& e = file.page_table[static_cast<size_t>(p)];
      PagePaintInput in{&file.memory, file.kind, e, p, marks, marks};
      testing::RecordingCanvas canvas;
      DrawPage(canvas, PageGeometry{}, in, *glyphs);
      CaretWalker walker(file.memory, file.kind, e);
      CaretCell cell;
      // The table counts in 16-bit words and the walker takes byte offsets, hence the doubling.
      // The backward step starts 4 bytes before the page's end; an end of 0 gives -4.
      walker.CaretNextChar(e.start * 2, &cell);
      walker.CaretPrevChar(e.end * 2 - 4, &cell);
      walker.FirstCharOfPage();
      walker.HitTestChar(500, 500);
    }
  }
  return 0;
}
