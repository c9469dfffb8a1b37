/*
 * Turns a character code into a drawn glyph in two stages. Selection works from the code and, for
 * outlines, the file kind, and yields a font and an index; the font object then checks that index
 * against its bytes and hands out the points or bitmap rows. CGlyphFontSet owns the fonts and
 * joins the stages: outlines are scaled, turned and filled as polygons, bitmaps are stretched into
 * a square. Fonts have to be installed before drawing, since an empty set draws no outlines and
 * shows the missing-glyph pattern for bitmaps.
 */
#include "page/glyph_font.h"

#include <algorithm>
#include <cstdlib>

#include "page/glyph_font_map.h"
#include "platform/coding.h"
#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {
namespace {

// Indexed by the numeric value of OutlineFontId, so the order here must follow the enum;
// kBitmapFiles follows BitmapFontId in the same way.
constexpr std::string_view kOutlineFiles[kOutlineFontCount] = {
    "font\\English.fnt", "font\\Chinese.fnt", "font\\Greek.fnt", "font\\FhOver.fnt",
    "font\\Hgfh.fnt",    "font\\Hgfhk.fnt",   "font\\Bdfh.fnt"};
constexpr std::string_view kBitmapFiles[kBitmapFontCount] = {
    "font\\fh_eng.fnt", "font\\fh_china.fnt", "font\\fh_greek.fnt", "font\\fh_over.fnt"};

// Outline file layout: 30 header bytes, the glyph count, then 6 bytes of index per glyph.
constexpr size_t kGlyphCountOffset = 30;
constexpr size_t kIndexOffset = 32;
// The first four bytes of an entry are the record's offset from the start of the file; the other
// two are not read here.
constexpr size_t kIndexEntrySize = 6;
constexpr size_t kBitmapGlyphSize = 32;

// sin(d) x 10000 for d = 0 .. 90, rounded, but for 47, 55 and 83 degrees.
constexpr int32_t kSinTable[91] = {
    0,    175,  349,  523,  698,  872,  1045, 1219, 1392, 1564, 1736, 1908, 2079, 2250,
    2419, 2588, 2756, 2924, 3090, 3256, 3420, 3584, 3746, 3907, 4067, 4226, 4384, 4540,
    4695, 4848, 5000, 5150, 5299, 5446, 5592, 5736, 5878, 6018, 6157, 6293, 6428, 6561,
    6691, 6820, 6947, 7071, 7193, 7313, 7431, 7547, 7660, 7771, 7880, 7986, 8090, 8191,
    8290, 8387, 8480, 8572, 8660, 8746, 8829, 8910, 8988, 9063, 9135, 9205, 9272, 9336,
    9397, 9455, 9511, 9563, 9613, 9659, 9703, 9744, 9781, 9816, 9848, 9877, 9903, 9926,
    9945, 9962, 9976, 9986, 9994, 9998, 10000};

// The remainder takes the sign of the dividend, so -90 stays -90 and needs the added 360 to become
// 270.
int ReduceDegrees(int degrees) {
  int a = degrees % 360;
  return a < 0 ? a + 360 : a;
}

// Font numbers of face classes 1, 2 and 3, per table (kind 0; 5; 6; 1, 2, 3, 4 and 7).
struct FaceTable {
  std::initializer_list<uint8_t> hei, kai, fangsong;
};
// The order of the four tables is tied to the index FontNumberToFaceClass computes. A number in
// none of a table's lists falls to class 0.
const FaceTable kFaceTables[4] = {
    {{2, 6, 10, 26, 27, 28, 43, 45, 46, 48, 49, 52, 54, 56, 59, 60, 65, 71, 73, 74, 75, 76, 79},
     {3, 11, 24, 33, 51, 53, 58, 70},
     {1, 9}},
    {{2,  10, 14, 22, 23, 26, 27, 28, 31, 34, 35, 36, 39, 40, 41, 45, 46, 47, 48,
      49, 53, 54, 55, 56, 60, 61, 63, 64, 68, 69, 71, 72, 73, 75, 76, 79, 80},
     {3, 11, 16, 21, 24, 32, 43, 66, 70},
     {1, 9}},
    {{2,  10, 14, 20, 22, 23, 26, 27, 28, 31, 34, 35, 36, 39, 40, 41, 45, 46, 47, 48, 49,
      53, 54, 55, 56, 60, 61, 63, 64, 68, 69, 71, 72, 73, 76, 79, 80, 81, 84, 85, 87},
     {3, 11, 16, 21, 24, 32, 43, 62, 66, 70, 75},
     {1, 9}},
    {{2,  6,  10, 14, 20, 22, 23, 26, 28, 31, 33, 34, 36, 37, 39, 40, 41, 45,
      46, 47, 48, 49, 52, 53, 54, 56, 58, 60, 64, 68, 71, 77, 78, 79, 84},
     {3, 11, 16, 21, 24, 30, 32, 38},
     {1, 9}},
};

bool Contains(std::initializer_list<uint8_t> list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

std::string_view OutlineFontFile(OutlineFontId font) { return kOutlineFiles[static_cast<int>(font)]; }
std::string_view BitmapFontFile(BitmapFontId font) { return kBitmapFiles[static_cast<int>(font)]; }

// Folds the angle into the table's 0 to 90 range and sets the sign by quadrant: 210 degrees reads
// entry 30 and gives -5000.
int32_t IntSin(int degrees) {
  const int a = ReduceDegrees(degrees);
  if (a <= 90) return kSinTable[a];
  if (a <= 180) return kSinTable[180 - a];
  if (a <= 270) return -kSinTable[a - 180];
  return -kSinTable[360 - a];
}

// Reads the sine table at the complementary angle: 120 degrees gives minus entry 30, -5000.
int32_t IntCos(int degrees) {
  const int a = ReduceDegrees(degrees);
  if (a <= 90) return kSinTable[90 - a];
  if (a <= 180) return -kSinTable[a - 90];
  if (a <= 270) return -kSinTable[270 - a];
  return kSinTable[a - 270];
}

// --- outline fonts ---------------------------------------------------------------------------

OutlineGlyphFont::OutlineGlyphFont(std::string bytes) : bytes_(std::move(bytes)), loaded_(true) {
  // A file too short to hold the count is still loaded, but with zero glyphs, so Glyph refuses
  // every index.
  glyph_count_ = bytes_.size() >= kIndexOffset ? DecodeU16(bytes_.data() + kGlyphCountOffset) : 0;
}

// Follows the index entry to a record made of a point count, a contour count, one 16-bit size per
// contour and then an x and a y byte per point. All checks come before the first value is stored,
// so a failure leaves *out empty.
bool OutlineGlyphFont::Glyph(int index, GlyphOutline* out) const {
  out->contour_sizes.clear();
  out->points.clear();
  if (!loaded_ || index < 0 || index >= glyph_count_) return false;
  const size_t size = bytes_.size();
  const size_t entry = kIndexOffset + kIndexEntrySize * static_cast<size_t>(index);
  if (entry + kIndexEntrySize > size) return false;
  const size_t record = DecodeU32(bytes_.data() + entry);
  // Testing record > size first keeps the unsigned subtraction from wrapping; the later length
  // check relies on this too.
  if (record > size || size - record < 4) return false;
  const size_t points = DecodeU16(bytes_.data() + record);
  const size_t contours = DecodeU16(bytes_.data() + record + 2);
  // A contour size and a point both take two bytes, hence the shared factor: 2 contours and 10
  // points need 24 bytes after the four-byte head.
  if (size - record - 4 < 2 * (contours + points)) return false;
  const char* counts = bytes_.data() + record + 4;
  size_t total = 0;
  for (size_t i = 0; i < contours; ++i) total += DecodeU16(counts + 2 * i);
  // The sizes may add up to fewer points than the record declares; the surplus points are then
  // ignored.
  if (total > points) return false;
  out->contour_sizes.reserve(contours);
  for (size_t i = 0; i < contours; ++i) out->contour_sizes.push_back(DecodeU16(counts + 2 * i));
  // Read as unsigned so that coordinates from 128 to 255 do not turn negative where char is
  // signed.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(counts + 2 * contours);
  out->points.reserve(total);
  for (size_t i = 0; i < total; ++i) out->points.push_back(Point{p[2 * i], p[2 * i + 1]});
  return true;
}

// The pointer looks into this font's own bytes, so it must not be kept once the font is replaced.
const uint8_t* BitmapGlyphFont::Glyph(int index) const {
  if (!loaded_ || index < 0) return nullptr;
  const size_t start = kBitmapGlyphSize * static_cast<size_t>(index);
  // The whole 32 bytes must lie in the file, not merely their start.
  if (start > bytes_.size() || bytes_.size() - start < kBitmapGlyphSize) return nullptr;
  return reinterpret_cast<const uint8_t*>(bytes_.data() + start);
}

// --- selection -------------------------------------------------------------------------------

std::optional<GlyphRef> SelectGlyphRef(uint16_t code, PageFileKind kind) {
  if (kind > 7 || !(code & 0x8000)) return std::nullopt;
  const int hi = code >> 8, lo = code & 0xFF;
  if (kind == 0 || kind == 5) {
    if (hi < 0x80 || hi > 0xAD) return std::nullopt;
    if (lo >= 0x80) {
      // Each lead byte covers 128 glyphs: 0x8185 gives 1 * 128 + 5 = 133. In Hgfhk below, 0x8105
      // gives the same index.
      return GlyphRef{kind == 0 ? OutlineFontId::Bdfh : OutlineFontId::Hgfh,
                      (hi - 0x80) * 128 + (lo - 0x80)};
    }
    return GlyphRef{OutlineFontId::Hgfhk, (hi - 0x80) * 128 + lo};
  }
  if (code < 0x8080) return std::nullopt;
  // The range starts at index 1920 for 0x8080 and ends at 6015 for 0x9FFF. Rows are 128 apart
  // while trail bytes run to 255, so 0x8080 and 0x8100 share glyph 1920.
  if (code <= 0x9FFF) return GlyphRef{OutlineFontId::FhOver, hi * 128 + lo - 0x3900};
  if (code <= kSymbolCodeLast) {
    auto slot = DecodeSymbolEntry(SymbolCodeMapEntry(code));
    if (!slot) return std::nullopt;
    return GlyphRef{slot->outline, slot->index};
  }
  return std::nullopt;
}

// Takes no kind: it follows the rules that SelectGlyphRef uses outside kinds 0 and 5, so a code
// has the same index in both font sets.
std::optional<BitmapGlyphRef> SelectBitmapGlyphRef(uint16_t code) {
  const int hi = code >> 8, lo = code & 0xFF;
  if (code < 0x8080) return std::nullopt;
  if (code <= 0x9FFF) {
    return BitmapGlyphRef{BitmapFontId::Over, static_cast<uint16_t>(hi * 128 + lo - 0x3900)};
  }
  if (code <= kSymbolCodeLast) {
    auto slot = DecodeSymbolEntry(SymbolCodeMapEntry(code));
    if (!slot) return std::nullopt;
    return BitmapGlyphRef{slot->bitmap, slot->index};
  }
  return std::nullopt;
}

const std::array<uint8_t, 32> kMissingGlyphPattern = {
    0xFF, 0xFF, 0x80, 0x01, 0x9F, 0xF9, 0xAF, 0xF5, 0xB7, 0xED, 0xBB, 0xDD, 0xBD, 0xBD,
    0xBE, 0x7D, 0xBE, 0x7D, 0xBD, 0xBD, 0xBB, 0xDD, 0xB7, 0xED, 0xAF, 0xA5, 0x9F, 0xF9,
    0x80, 0x01, 0xFF, 0xFF};

uint16_t FontNumberToFaceClass(int font_number, PageFileKind kind) {
  if (kind > 7) return 0;
  const FaceTable& t = kFaceTables[kind == 0 ? 0 : kind == 5 ? 1 : kind == 6 ? 2 : 3];
  if (Contains(t.hei, font_number)) return 1;
  if (Contains(t.kai, font_number)) return 2;
  if (Contains(t.fangsong, font_number)) return 3;
  return 0;
}

// --- the set ---------------------------------------------------------------------------------

CGlyphFontSet& CGlyphFontSet::Instance() {
  static CGlyphFontSet set;
  return set;
}

std::vector<std::string> CGlyphFontSet::Load(const std::string& program_folder) {
  std::vector<std::string> missing;
  for (int i = 0; i < kOutlineFontCount; ++i) {
    std::string bytes;
    const std::string path = ResolveDataPath(program_folder, kOutlineFiles[i]);
    if (ReadFileToString(path, &bytes)) {
      outline_[i] = OutlineGlyphFont(std::move(bytes));
    } else {
      // Resets the slot, so a repeated Load does not keep a font whose file can no longer be read.
      outline_[i] = OutlineGlyphFont();
      missing.emplace_back(kOutlineFiles[i]);
    }
  }
  for (int i = 0; i < kBitmapFontCount; ++i) {
    std::string bytes;
    const std::string path = ResolveDataPath(program_folder, kBitmapFiles[i]);
    bitmap_[i] = ReadFileToString(path, &bytes) ? BitmapGlyphFont(std::move(bytes)) : BitmapGlyphFont();
  }
  return missing;
}

void CGlyphFontSet::SetOutlineFont(OutlineFontId font, std::string bytes) {
  outline_[static_cast<int>(font)] = OutlineGlyphFont(std::move(bytes));
}

void CGlyphFontSet::SetBitmapFont(BitmapFontId font, std::string bytes) {
  bitmap_[static_cast<int>(font)] = BitmapGlyphFont(std::move(bytes));
}

std::optional<GlyphRef> CGlyphFontSet::SelectGlyph(uint16_t code, PageFileKind kind) const {
  auto ref = SelectGlyphRef(code, kind);
  if (!ref) return std::nullopt;
  const OutlineGlyphFont& font = outline(ref->font);
  // This tests the count the file declares; Glyph can still fail later if the index or the record
  // is cut short.
  if (!font.loaded() || ref->index >= font.glyph_count()) return std::nullopt;
  return ref;
}

Point TransformGlyphPoint(Point grid, int x, int y, int w, int h, int angle) {
  // 64-bit throughout: box sizes come from page files and zoom, and their products with the
  // sine table must not overflow.
  int64_t m = (static_cast<int64_t>(grid.x) * w + 128) / 256;
  // Adding 128, half the divisor, rounds to the nearest unit for non-negative sizes: grid 255 in a
  // box 20 high gives 5228 / 256 = 20, where plain truncation would give 19.
  int64_t o = (static_cast<int64_t>(grid.y) * h + 128) / 256;
  // The inner reduction comes before the addition so that a very large angle cannot overflow.
  const int a = ReduceDegrees(ReduceDegrees(angle) + 360);
  if (a != 0) {
    const int64_t s = IntSin(a), c = IntCos(a);
    const int64_t hw = w / 2, hh = h / 2;
    // Turns the point about the box centre, clockwise on screen because y runs down: in a 100 x
    // 100 box at 90 degrees, (0, 0) becomes (100, 0). Point and centre are divided separately,
    // each truncating; merging the divisions could shift results by a unit. Both new values need
    // the old m and o, hence the temporaries.
    const int64_t m2 = hw + (m * c - o * s) / 10000 - (hw * c - hh * s) / 10000;
    const int64_t o2 = hh + (o * c + m * s) / 10000 - (hh * c + hw * s) / 10000;
    m = m2;
    o = o2;
  }
  auto clamp = [](int64_t v) {
    // Brings the 64-bit sum back into int range before the narrowing cast.
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
  };
  return Point{clamp(x + m), clamp(y + o)};
}

void CGlyphFontSet::DrawGlyph(Canvas& canvas, int x, int y, int w, int h, uint16_t code,
                              int angle, PageFileKind kind, Color color) const {
  if (!(code & 0x8000)) return;
  auto ref = SelectGlyph(code, kind);
  if (!ref) return;
  GlyphOutline glyph;
  if (!outline(ref->font).Glyph(ref->index, &glyph) || glyph.points.empty()) return;
  for (Point& p : glyph.points) p = TransformGlyphPoint(p, x, y, w, h, angle);
  // The points form one flat list; contour_sizes tells the canvas where each contour ends.
  canvas.FillPolyPolygon(glyph.points, glyph.contour_sizes, color);
}

std::array<uint8_t, 32> CGlyphFontSet::BitmapGlyphRows(uint16_t code) const {
  const int hi = code >> 8, lo = code & 0xFF;
  if (hi >= 0xB0 && hi <= 0xFB && lo >= 0x21 && lo <= 0x7E) return kMissingGlyphPattern;
  auto ref = SelectBitmapGlyphRef(code);
  if (!ref) return kMissingGlyphPattern;
  const uint8_t* rows = bitmap_[static_cast<int>(ref->font)].Glyph(ref->index);
  if (!rows) return kMissingGlyphPattern;
  // Returned by value, so the rows stay valid even if the font is replaced afterwards.
  std::array<uint8_t, 32> out;
  std::copy(rows, rows + 32, out.begin());
  return out;
}

void CGlyphFontSet::DrawBitmapGlyph(Canvas& canvas, int x, int y, int half_size,
                                    uint16_t code) const {
  const std::array<uint8_t, 32> rows = BitmapGlyphRows(code);
  // The bitmap is 16 x 16 with 2 bytes per row; a half_size of 8 therefore draws one device unit
  // per pixel.
  canvas.DrawMonoBitmap(rows, 16, 16, 2, Rect{x, y, x + 2 * half_size, y + 2 * half_size},
                        kBlack, kWhite);
}

}  // namespace quorvex
