// The program's own glyph fonts: seven outline fonts, drawn as filled polygons at any size and
// rotation, and four 16 x 16 bitmap fonts for symbol codes inside running text. They show the
// symbol codes of page files, which no system font knows. docs/formats/glyph-font.md gives the
// file layouts.
//
// CGlyphFontSet is the one process-wide set: loaded once at start (Load), only read afterwards.
// Every offset and count read from a font file is checked against the file: a glyph that does
// not fit whole in its file counts as none, and so does a missing font.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_file.h"
#include "platform/canvas.h"

namespace quorvex {

// Outline fonts, in their load order.
enum class OutlineFontId : uint8_t { English, Chinese, Greek, FhOver, Hgfh, Hgfhk, Bdfh };
// Bitmap fonts, in their load order.
enum class BitmapFontId : uint8_t { English, Chinese, Greek, Over };
constexpr int kOutlineFontCount = 7;
constexpr int kBitmapFontCount = 4;

// File names relative to the program folder, as the data lists spell them ("font\English.fnt").
std::string_view OutlineFontFile(OutlineFontId font);
std::string_view BitmapFontFile(BitmapFontId font);

// Integer sine and cosine: whole degrees (any value, reduced into 0..359) to the value times
// 10000, from one table for 0..90 degrees.
int32_t IntSin(int degrees);
int32_t IntCos(int degrees);

// One glyph as stored: points on a 256 x 256 grid whose origin is the top-left corner of the
// character box (y downwards), contours one after another.
struct GlyphOutline {
  std::vector<int> contour_sizes;
  std::vector<Point> points;  // grid units, 0..255
};

// An outline glyph font file held whole in memory.
class OutlineGlyphFont {
 public:
  OutlineGlyphFont() = default;
  explicit OutlineGlyphFont(std::string bytes);

  bool loaded() const { return loaded_; }
  // The glyph count the file declares (its index may be shorter; see Glyph).
  int glyph_count() const { return glyph_count_; }
  // Glyph `index` into *out. False, and *out left empty, when the index is not below the
  // glyph count or the glyph's index entry, record or points do not lie whole in the file, or
  // its contours need more points than it has.
  bool Glyph(int index, GlyphOutline* out) const;

 private:
  std::string bytes_;
  bool loaded_ = false;
  int glyph_count_ = 0;
};

// A bitmap glyph font file: glyph i is the 32 bytes at 32 i (16 rows of 2 bytes, top to bottom,
// high bit leftmost, 1 = ink).
class BitmapGlyphFont {
 public:
  BitmapGlyphFont() = default;
  explicit BitmapGlyphFont(std::string bytes) : bytes_(std::move(bytes)), loaded_(true) {}
  bool loaded() const { return loaded_; }
  // The glyph's 32 bytes, or nullptr when they do not lie whole in the file.
  const uint8_t* Glyph(int index) const;

 private:
  std::string bytes_;
  bool loaded_ = false;
};

// Where a code's glyph lies in the outline fonts.
struct GlyphRef {
  OutlineFontId font;
  int index;
  friend bool operator==(const GlyphRef&, const GlyphRef&) = default;
};

// The outline glyph of a code in a file of `kind`, by the code ranges alone (the font's glyph
// count is not consulted): kinds 0 and 5 take rows 0x80-0xAD from Bdfh/Hgfh (trail 0x80 and
// above) or Hgfhk (below); the other kinds take 0x8080-0x9FFF from FhOver and 0xA000-0xADFF
// through SymbolCodeMap. nullopt for every other code and for a kind above 7.
std::optional<GlyphRef> SelectGlyphRef(uint16_t code, PageFileKind kind);

// The bitmap glyph of a code, by the code ranges alone: 0x8080-0x9FFF from fh_over,
// 0xA000-0xADFF through SymbolCodeMap.
struct BitmapGlyphRef {
  BitmapFontId font;
  int index;
  friend bool operator==(const BitmapGlyphRef&, const BitmapGlyphRef&) = default;
};
std::optional<BitmapGlyphRef> SelectBitmapGlyphRef(uint16_t code);

// The pattern a code without a bitmap glyph shows.
extern const std::array<uint8_t, 32> kMissingGlyphPattern;

// Chinese typeface class of a page font number: 1 黑体, 2 楷体_GB2312, 3 仿宋_GB2312, 0 宋体 (also
// for a font number the kind's table lacks and for a kind above 7).
uint16_t FontNumberToFaceClass(int font_number, PageFileKind kind);

class CGlyphFontSet {
 public:
  CGlyphFontSet() = default;

  // The process-wide set that the page view, page printing and the source-text view draw
  // with. Empty until Load is called at start.
  static CGlyphFontSet& Instance();

  // Loads the eleven font files from `program_folder`. Returns the file names (as
  // OutlineFontFile spells them) of the outline fonts that could not be opened, for the
  // caller to report ("字库文件不存在!"); missing bitmap fonts pass silently.
  std::vector<std::string> Load(const std::string& program_folder);
  // Installs one font from its bytes (tests and tools).
  void SetOutlineFont(OutlineFontId font, std::string bytes);
  void SetBitmapFont(BitmapFontId font, std::string bytes);

  const OutlineGlyphFont& outline(OutlineFontId font) const {
    return outline_[static_cast<int>(font)];
  }

  // SelectGlyphRef, and also none when the index is not below the font's glyph count or the
  // font is missing.
  std::optional<GlyphRef> SelectGlyph(uint16_t code, PageFileKind kind) const;

  // Draws the outline glyph of `code` into the character box at (x, y) of w x h device units,
  // turned by `angle` degrees about the box centre, filled in `color`. Codes without bit 15,
  // kinds above 7, codes without a glyph and missing fonts draw nothing.
  void DrawGlyph(Canvas& canvas, int x, int y, int w, int h, uint16_t code, int angle,
                 PageFileKind kind, Color color) const;

  // The 16 x 16 bitmap of a code: its glyph, or the missing-glyph pattern.
  std::array<uint8_t, 32> BitmapGlyphRows(uint16_t code) const;
  // Draws it black on white as a square of 2 halfSize device units at (x, y).
  void DrawBitmapGlyph(Canvas& canvas, int x, int y, int half_size, uint16_t code) const;

 private:
  std::array<OutlineGlyphFont, kOutlineFontCount> outline_;
  std::array<BitmapGlyphFont, kBitmapFontCount> bitmap_;
};

// The device points of a glyph drawn into the box at (x, y) of w x h units turned by `angle`
// degrees, exactly as the drawing computes them (integer arithmetic truncating towards zero).
Point TransformGlyphPoint(Point grid, int x, int y, int w, int h, int angle);

}  // namespace quorvex
