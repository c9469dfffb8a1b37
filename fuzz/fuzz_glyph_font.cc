// Feeds arbitrary bytes to the glyph-font readers as every outline and bitmap font at once and
// draws the glyphs of a spread of codes in every kind and several angles.
#include <cstddef>
#include <cstdint>
#include <string>

#include "page/glyph_font.h"
#include "tests/support/recording_canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CGlyphFontSet set;
  for (int f = 0; f < kOutlineFontCount; ++f) set.SetOutlineFont(static_cast<OutlineFontId>(f), bytes);
  for (int b = 0; b < kBitmapFontCount; ++b) set.SetBitmapFont(static_cast<BitmapFontId>(b), bytes);
  testing::RecordingCanvas canvas;
  const uint16_t codes[] = {0x8080, 0x8101, 0x8180, 0x81FF, 0x9FFF, 0xA080, 0xA0FF, 0xA1A1,
                            0xA1B0, 0xA185, 0xA3A1, 0xA3C1, 0xA6A1, 0xA201, 0xADFF};
  for (PageFileKind kind = 0; kind <= 8; ++kind) {
    for (uint16_t code : codes) {
      set.DrawGlyph(canvas, 3, 4, 40, 30, code, kind * 45, kind, kBlack);
      canvas.Clear();
    }
  }
  // Every index of the first font, as far as its declared count goes.
  GlyphOutline out;
  const int n = set.outline(OutlineFontId::English).glyph_count();
  for (int i = 0; i < n && i < 4096; ++i) set.outline(OutlineFontId::English).Glyph(i, &out);
  for (uint16_t code : codes) set.BitmapGlyphRows(code);
  return 0;
}
