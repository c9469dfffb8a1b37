#include "page/glyph_font_map.h"

#include <array>
#include <map>
#include <vector>

#include "page/code_map.h"

namespace quorvex {
namespace {

// Slots of the 0x3000 selector lie at FhOver 6016 and up, below the 0x4000 slots at 7168.
constexpr int kOverSlotBase = 6016;
constexpr int kOverSlotCount = 7168 - 6016;
constexpr int kOverRowBase = 7168;
// Slot 9 of the 0x3000 selector is the full-width space (its entry is fixed), kept blank.
constexpr int kBlankOverSlot = 9;
// The 0x4000 slots: the 24 codes 0xA180 .. 0xA197.
constexpr uint16_t kOverRowFirstCode = 0xA180;
constexpr int kOverRowCount = 24;

constexpr bool IsGb2312SymbolPosition(uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  return lead >= 0xA1 && lead <= 0xA9 && trail >= 0xA1 && trail <= 0xFE;
}

// The shape a code of a file of `kind` is drawn with: the character the text readers read it
// as; a code they drop or blank keeps its own shape when it is a GB2312 symbol position; 0
// when nothing is known of it.
uint16_t ShapeOf(uint16_t code, PageFileKind kind) {
  const uint16_t mapped = MapCodeToGB(code, kind);
  if (mapped != kBlankCode && mapped != kDropMark) return mapped;
  if (IsGb2312SymbolPosition(code)) return code;
  return 0;
}

struct Tables {
  std::array<uint16_t, kSymbolCodeCount> map{};
  std::array<uint16_t, kOverSlotCount> over_slots{};  // shape of each 0x3000 slot
  int over_slots_used = 0;
};

uint16_t GivenEntry(uint16_t code, bool* given) {
  *given = true;
  if (code <= 0xA07F) return kNoGlyphEntry;
  if (code <= 0xA0FF) return 0x1000 | (code - 0xA080);
  if (code >= 0xA3B0 && code <= 0xA3B9) return 0x1000 | (48 + code - 0xA3B0);
  if (code >= 0xA3C1 && code <= 0xA3DA) return 0x1000 | (65 + code - 0xA3C1);
  if (code >= 0xA3E0 && code <= 0xA3FA) return 0x1000 | (96 + code - 0xA3E0);
  if (code == 0xA3A1) return 0x90AC;
  if (code == 0xA1A1) return 0x3000 | kBlankOverSlot;
  if (code >= kOverRowFirstCode && code < kOverRowFirstCode + kOverRowCount)
    return 0x4000 | (code - kOverRowFirstCode);
  *given = false;
  return 0;
}

Tables BuildTables() {
  Tables t;
  std::map<uint16_t, int> slot_of_shape;
  for (int i = 0; i < kSymbolCodeCount; ++i) {
    const uint16_t code = static_cast<uint16_t>(kSymbolCodeFirst + i);
    bool given = false;
    uint16_t entry = GivenEntry(code, &given);
    if (!given) {
      // Symbol codes go through the map only in kinds other than 0 and 5; kind 1 reads them
      // as all those kinds do.
      const uint16_t shape = ShapeOf(code, 1);
      const int lead = shape >> 8, trail = shape & 0xFF;
      if (shape == 0) {
        entry = kNoGlyphEntry;
      } else if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        entry = static_cast<uint16_t>(0x1000 | (shape - 0xA380));  // the ASCII glyph
      } else if ((lead == 0xA6 || lead == 0xA7) && trail >= 0xA1 && trail <= 0xFE) {
        entry = static_cast<uint16_t>(0x2000 | ((lead - 0xA6) * 94 + trail - 0xA1));
      } else if (IsGb2312SymbolPosition(shape)) {
        entry = static_cast<uint16_t>((lead - 0xA1) * 94 + trail - 0xA1);
      } else {
        // Anything else (hanzi numerals, GBK symbols): a slot of its own in FhOver.
        auto found = slot_of_shape.find(shape);
        int slot;
        if (found != slot_of_shape.end()) {
          slot = found->second;
        } else {
          if (t.over_slots_used == kBlankOverSlot) ++t.over_slots_used;
          slot = t.over_slots_used < kOverSlotCount ? t.over_slots_used++ : -1;
          if (slot >= 0) {
            t.over_slots[slot] = shape;
            slot_of_shape.emplace(shape, slot);
          }
        }
        entry = slot >= 0 ? static_cast<uint16_t>(0x3000 | slot) : kNoGlyphEntry;
      }
    }
    t.map[i] = entry;
  }
  if (t.over_slots_used <= kBlankOverSlot) t.over_slots_used = kBlankOverSlot + 1;
  t.over_slots[kBlankOverSlot] = kBlankCode;
  return t;
}

const Tables& GetTables() {
  static const Tables tables = BuildTables();
  return tables;
}

}  // namespace

std::span<const uint16_t> SymbolCodeMap() { return GetTables().map; }

uint16_t SymbolCodeMapEntry(uint16_t code) {
  if (code < kSymbolCodeFirst || code > kSymbolCodeLast) return kNoGlyphEntry;
  return GetTables().map[code - kSymbolCodeFirst];
}

std::optional<SymbolSlot> DecodeSymbolEntry(uint16_t entry) {
  if (entry == kNoGlyphEntry) return std::nullopt;
  const uint16_t selector = (entry & 0x8000) ? (entry & 0xC000) : (entry & 0xF000);
  const int low = entry & 0xFFF;
  switch (selector) {
    case 0x0000: return SymbolSlot{OutlineFontId::Chinese, BitmapFontId::Chinese, low};
    case 0x1000: return SymbolSlot{OutlineFontId::English, BitmapFontId::English, low};
    case 0x2000: return SymbolSlot{OutlineFontId::Greek, BitmapFontId::Greek, low};
    case 0x3000: return SymbolSlot{OutlineFontId::FhOver, BitmapFontId::Over, low + 6016};
    case 0x4000: return SymbolSlot{OutlineFontId::FhOver, BitmapFontId::Over, low + 7168};
    case 0x8000:
    case 0xC000:
      return SymbolSlot{OutlineFontId::English, BitmapFontId::English, (entry >> 7) & 0x7F};
    default: return std::nullopt;
  }
}

int GlyphSlotCount(OutlineFontId font) {
  switch (font) {
    case OutlineFontId::English: return 128;
    case OutlineFontId::Chinese: return 9 * 94;  // rows 0xA1 .. 0xA9
    case OutlineFontId::Greek: return 2 * 94;    // rows 0xA6 and 0xA7
    case OutlineFontId::FhOver: return kOverRowBase + kOverRowCount;
    case OutlineFontId::Hgfh:
    case OutlineFontId::Hgfhk:
    case OutlineFontId::Bdfh: return (0xAD - 0x80 + 1) * 128;
  }
  return 0;
}

uint16_t GlyphShapeCode(OutlineFontId font, int index) {
  if (index < 0 || index >= GlyphSlotCount(font)) return 0;
  switch (font) {
    case OutlineFontId::English:
      return index >= 0x21 && index <= 0x7E ? static_cast<uint16_t>(index) : 0;
    case OutlineFontId::Chinese:
      return static_cast<uint16_t>(((0xA1 + index / 94) << 8) | (0xA1 + index % 94));
    case OutlineFontId::Greek:
      return static_cast<uint16_t>(((0xA6 + index / 94) << 8) | (0xA1 + index % 94));
    case OutlineFontId::FhOver: {
      if (index >= kOverRowBase) {
        return ShapeOf(static_cast<uint16_t>(kOverRowFirstCode + index - kOverRowBase), 1);
      }
      if (index >= kOverSlotBase) {
        const int slot = index - kOverSlotBase;
        return slot < GetTables().over_slots_used ? GetTables().over_slots[slot] : 0;
      }
      if (index < 1920) return 0;
      // Codes 0x8080 .. 0x9FFF reach glyph hi x 128 + lo - 0x3900, so each glyph answers two
      // codes: one with a trail of 0x80 or above and one, a row later, below 0x80.
      const int v = index + 0x3900;
      const int hi_a = (v - 0x80) / 128, lo_a = v - hi_a * 128;
      const int hi_b = v / 128, lo_b = v % 128;
      const uint16_t code_a = static_cast<uint16_t>((hi_a << 8) | lo_a);
      const uint16_t code_b = static_cast<uint16_t>((hi_b << 8) | lo_b);
      uint16_t shape = code_a >= 0x8080 && code_a <= 0x9FFF ? ShapeOf(code_a, 1) : 0;
      if (shape == 0 && code_b >= 0x8080 && code_b <= 0x9FFF) shape = ShapeOf(code_b, 1);
      return shape;
    }
    case OutlineFontId::Bdfh:
    case OutlineFontId::Hgfh: {
      const uint16_t code = static_cast<uint16_t>(((0x80 + index / 128) << 8) | (0x80 + index % 128));
      return ShapeOf(code, font == OutlineFontId::Bdfh ? 0 : 5);
    }
    case OutlineFontId::Hgfhk: {
      const uint16_t code = static_cast<uint16_t>(((0x80 + index / 128) << 8) | (index % 128));
      const uint16_t shape = ShapeOf(code, 0);
      return shape ? shape : ShapeOf(code, 5);
    }
  }
  return 0;
}

}  // namespace quorvex
