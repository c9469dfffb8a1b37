// Which glyph each symbol code gets: SymbolCodeMap, the table that places the symbol codes
// 0xA000-0xADFF in the outline and bitmap fonts, and the shape of every glyph slot that the
// glyph selection can reach, from which the font generator builds the font files.
//
// The drawing uses the raw page codes; the character-code mapping of the text readers
// (code_map.h) only guides the shapes: a slot shows the character its code reads as, so that
// the page on screen and the text the checks see agree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "page/glyph_font.h"

namespace quorvex {

constexpr uint16_t kSymbolCodeFirst = 0xA000;
constexpr uint16_t kSymbolCodeLast = 0xADFF;
constexpr int kSymbolCodeCount = kSymbolCodeLast - kSymbolCodeFirst + 1;  // 3584
constexpr uint16_t kNoGlyphEntry = 0xFFFF;

// The 3,584 entries, one per code 0xA000 .. 0xADFF in code order.
std::span<const uint16_t> SymbolCodeMap();
// The entry of one code; kNoGlyphEntry outside 0xA000 .. 0xADFF.
uint16_t SymbolCodeMapEntry(uint16_t code);

// What an entry selects: the selector is entry & 0xC000 when bit 15 is set, else
// entry & 0xF000, and tells the font and how the glyph index follows from the entry.
struct SymbolSlot {
  OutlineFontId outline;
  BitmapFontId bitmap;
  int index;
  friend bool operator==(const SymbolSlot&, const SymbolSlot&) = default;
};
std::optional<SymbolSlot> DecodeSymbolEntry(uint16_t entry);

// The number of glyphs the generated outline font `font` holds: one more than the highest
// index the selection can reach in it. The bitmap fonts hold as many as their outline twins
// (fh_eng as English, fh_china as Chinese, fh_greek as Greek, fh_over as FhOver).
int GlyphSlotCount(OutlineFontId font);

// The character whose shape glyph `index` of `font` shows, as a GBK code (lead byte high;
// one-byte ASCII as its own value), or 0 for a slot with no shape (an empty glyph).
uint16_t GlyphShapeCode(OutlineFontId font, int index);

}  // namespace quorvex
