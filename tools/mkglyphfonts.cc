// mkglyphfonts: writes the program's eleven glyph font files from system fonts.
//
//   mkglyphfonts OUT_DIR --unifont unifont.hex FACE.ttc[:FAMILY] [FACE2...]
//
// Outline fonts (English.fnt, Chinese.fnt, Greek.fnt, FhOver.fnt, Hgfh.fnt, Hgfhk.fnt, Bdfh.fnt)
// take each glyph's outline through FreeType from the first face given that has the character,
// flattened to polygons on the 256 x 256 grid of the format; the bitmap fonts (fh_eng.fnt,
// fh_china.fnt, fh_greek.fnt, fh_over.fnt) take 16 x 16 bitmaps from a GNU Unifont .hex file.
// Which character each glyph slot shows comes from glyph_font_map.h. A FACE may name the
// family to pick inside a collection after a colon ("NotoSerifCJK-Regular.ttc:Noto Serif CJK SC").
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "page/code_map.h"
#include "page/glyph_font.h"
#include "page/glyph_font_map.h"
#include "platform/coding.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {
namespace {

// The top of the ideographic em box lies 0.88 em above the baseline in the CJK faces used.
constexpr double kEmAscent = 0.88;
constexpr int kConicSteps = 4;
constexpr int kCubicSteps = 6;

struct Face {
  FT_Face face = nullptr;
  std::string name;
};

// The Unicode scalar of a shape code (GBK two-byte code, or ASCII below 0x100); 0 when it has
// none.
uint32_t ShapeToUnicode(uint16_t shape) {
  if (shape == 0) return 0;
  if (shape < 0x100) return shape;
  const char bytes[2] = {static_cast<char>(shape >> 8), static_cast<char>(shape & 0xFF)};
  const std::string utf8 = gbk::ToUtf8(std::string_view(bytes, 2));
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  uint32_t cp = 0;
  if (utf8.size() == 1) cp = u[0];
  else if (utf8.size() == 2) cp = ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
  else if (utf8.size() == 3) cp = ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
  else if (utf8.size() == 4)
    cp = ((u[0] & 0x07) << 18) | ((u[1] & 0x3F) << 12) | ((u[2] & 0x3F) << 6) | (u[3] & 0x3F);
  return cp == 0xFFFD ? 0 : cp;
}

// Collects a flattened outline in font units.
struct Flattener {
  std::vector<std::vector<std::pair<double, double>>> contours;
  double cx = 0, cy = 0;

  static int MoveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->contours.emplace_back();
    f->Add(to->x, to->y);
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    static_cast<Flattener*>(user)->Add(to->x, to->y);
    return 0;
  }
  static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const double x0 = f->cx, y0 = f->cy;
    for (int i = 1; i <= kConicSteps; ++i) {
      const double t = static_cast<double>(i) / kConicSteps, u = 1 - t;
      f->Add(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y);
    }
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const double x0 = f->cx, y0 = f->cy;
    for (int i = 1; i <= kCubicSteps; ++i) {
      const double t = static_cast<double>(i) / kCubicSteps, u = 1 - t;
      f->Add(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
             u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
    }
    return 0;
  }
  void Add(double x, double y) {
    if (contours.empty()) contours.emplace_back();
    contours.back().emplace_back(x, y);
    cx = x;
    cy = y;
  }
};

// Latin letters, digits and the punctuation that the text readers read as one byte are set in
// a half-width cell: the next character follows half a character width on, while the drawing
// gives every glyph the full square box. Such a glyph is drawn in its one-byte form and kept in
// the left half of the square, so that it never runs into its neighbour.
bool IsHalfWidthShape(uint16_t shape) {
  if (shape == 0) return false;
  if (shape < 0x100) return true;
  uint16_t folded = shape;
  return FoldFullWidth(&folded) && folded < 0x100;
}
uint16_t HalfWidthForm(uint16_t shape) {
  uint16_t folded = shape;
  FoldFullWidth(&folded);
  return folded;
}

// One glyph record of the outline format: point count, contour count, contour sizes, points.
// Empty (no contours) when no face has the character. `half`: in the left half of the box.
std::string GlyphRecord(const std::vector<Face>& faces, uint32_t cp, bool half) {
  std::string record;
  for (const Face& f : faces) {
    const FT_UInt gi = FT_Get_Char_Index(f.face, cp);
    if (gi == 0) continue;
    if (FT_Load_Glyph(f.face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
    if (f.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    Flattener flat;
    FT_Outline_Funcs funcs{&Flattener::MoveTo, &Flattener::LineTo, &Flattener::ConicTo,
                           &Flattener::CubicTo, 0, 0};
    if (FT_Outline_Decompose(&f.face->glyph->outline, &funcs, &flat)) continue;
    const double em = f.face->units_per_EM;
    const double advance = static_cast<double>(f.face->glyph->metrics.horiAdvance);
    // Narrow glyphs stand in the middle of their cell: the square box, or its left half for a
    // half-width character (narrowed when wider than the half).
    const double cell = half ? em / 2 : em;
    const double sx = half && advance > cell ? cell / advance : 1.0;
    const double dx = advance > 0 && advance * sx < cell ? (cell - advance * sx) / 2 : 0;
    std::vector<int> sizes;
    std::string points;
    for (const auto& contour : flat.contours) {
      std::vector<std::pair<int, int>> grid;
      for (auto [x, y] : contour) {
        int gx = static_cast<int>(std::lround((x * sx + dx) * 256.0 / em));
        int gy = static_cast<int>(std::lround((kEmAscent * em - y) * 256.0 / em));
        gx = std::clamp(gx, 0, 255);
        gy = std::clamp(gy, 0, 255);
        if (grid.empty() || grid.back() != std::make_pair(gx, gy)) grid.emplace_back(gx, gy);
      }
      while (grid.size() > 1 && grid.back() == grid.front()) grid.pop_back();
      if (grid.size() < 3) continue;
      sizes.push_back(static_cast<int>(grid.size()));
      for (auto [gx, gy] : grid) PutU16(&points, static_cast<uint16_t>(gx | (gy << 8)));
    }
    PutU16(&record, static_cast<uint16_t>(points.size() / 2));
    PutU16(&record, static_cast<uint16_t>(sizes.size()));
    for (int s : sizes) PutU16(&record, static_cast<uint16_t>(s));
    record += points;
    return record;
  }
  PutU16(&record, 0);
  PutU16(&record, 0);
  return record;
}

std::string OutlineFontBytes(OutlineFontId font, const std::vector<Face>& faces) {
  const int n = GlyphSlotCount(font);
  std::string header = "Quorvex glyph font ";
  header += std::string(OutlineFontFile(font).substr(5));
  header.resize(30, '\0');
  PutU16(&header, static_cast<uint16_t>(n));
  std::string index, records;
  std::map<uint32_t, uint32_t> record_of_char;  // one record per character in a file
  const uint32_t records_start = static_cast<uint32_t>(32 + 6 * n);
  for (int i = 0; i < n; ++i) {
    uint16_t shape = GlyphShapeCode(font, i);
    const bool half = IsHalfWidthShape(shape);
    if (half) shape = HalfWidthForm(shape);
    // Half-width shapes are one-byte characters, so a scalar names one placement.
    const uint32_t cp = ShapeToUnicode(shape);
    auto found = record_of_char.find(cp);
    uint32_t offset;
    if (found != record_of_char.end()) {
      offset = found->second;
    } else {
      offset = records_start + static_cast<uint32_t>(records.size());
      records += GlyphRecord(faces, cp, half);
      record_of_char.emplace(cp, offset);
    }
    PutU32(&index, offset);
    PutU16(&index, 0);
  }
  return header + index + records;
}

// Unifont .hex: "XXXX:" then 32 hex digits (8 x 16) or 64 (16 x 16).
std::unordered_map<uint32_t, std::array<uint8_t, 32>> ReadUnifont(const std::string& text,
                                                                   const std::set<uint32_t>& wanted) {
  std::unordered_map<uint32_t, std::array<uint8_t, 32>> out;
  size_t pos = 0;
  auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line(text.data() + pos, eol - pos);
    pos = eol + 1;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const uint32_t cp = static_cast<uint32_t>(std::strtoul(std::string(line.substr(0, colon)).c_str(), nullptr, 16));
    if (!wanted.count(cp)) continue;
    std::string_view digits = line.substr(colon + 1);
    while (!digits.empty() && (digits.back() == '\r' || digits.back() == ' ')) digits.remove_suffix(1);
    std::array<uint8_t, 32> rows{};
    if (digits.size() == 64) {
      for (int i = 0; i < 32; ++i) rows[i] = static_cast<uint8_t>(hex(digits[2 * i]) << 4 | hex(digits[2 * i + 1]));
    } else if (digits.size() == 32) {
      for (int r = 0; r < 16; ++r) {  // half width: centred in the square
        const int b = hex(digits[2 * r]) << 4 | hex(digits[2 * r + 1]);
        const int wide = b << 4;
        rows[2 * r] = static_cast<uint8_t>(wide >> 8);
        rows[2 * r + 1] = static_cast<uint8_t>(wide & 0xFF);
      }
    } else {
      continue;
    }
    out[cp] = rows;
  }
  return out;
}

std::string BitmapFontBytes(OutlineFontId twin,
                            const std::unordered_map<uint32_t, std::array<uint8_t, 32>>& glyphs) {
  std::string out;
  const int n = GlyphSlotCount(twin);
  for (int i = 0; i < n; ++i) {
    const uint16_t shape = GlyphShapeCode(twin, i);
    const uint32_t cp = ShapeToUnicode(shape);
    std::array<uint8_t, 32> rows{};
    auto found = glyphs.find(cp);
    if (shape == 0xA1A1 || cp == 0x3000) {
      // the full-width space: blank
    } else if (found != glyphs.end()) {
      rows = found->second;
    } else {
      rows = kMissingGlyphPattern;
    }
    out.append(reinterpret_cast<const char*>(rows.data()), rows.size());
  }
  return out;
}

bool OpenFace(FT_Library lib, const std::string& spec, Face* out) {
  std::string path = spec, family;
  const size_t colon = spec.find(':');
  if (colon != std::string::npos) {
    path = spec.substr(0, colon);
    family = spec.substr(colon + 1);
  }
  FT_Face probe;
  if (FT_New_Face(lib, path.c_str(), -1, &probe)) return false;
  const long count = probe->num_faces;
  FT_Done_Face(probe);
  for (long i = 0; i < count; ++i) {
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), i, &face)) continue;
    if (family.empty() || (face->family_name && family == face->family_name)) {
      out->face = face;
      out->name = spec;
      return true;
    }
    FT_Done_Face(face);
  }
  return false;
}

int Run(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: mkglyphfonts OUT_DIR --unifont FILE.hex FACE[:FAMILY]...\n");
    return 2;
  }
  const std::string out_dir = argv[1];
  std::string unifont_path;
  std::vector<std::string> face_specs;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--unifont") == 0 && i + 1 < argc) unifont_path = argv[++i];
    else face_specs.emplace_back(argv[i]);
  }
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) {
    std::fprintf(stderr, "mkglyphfonts: cannot start FreeType\n");
    return 1;
  }
  std::vector<Face> faces;
  for (const std::string& spec : face_specs) {
    Face f;
    if (OpenFace(lib, spec, &f)) faces.push_back(f);
    else std::fprintf(stderr, "mkglyphfonts: cannot open face %s (skipped)\n", spec.c_str());
  }
  if (faces.empty()) {
    std::fprintf(stderr, "mkglyphfonts: no usable outline face\n");
    return 1;
  }
  for (int f = 0; f < kOutlineFontCount; ++f) {
    const auto font = static_cast<OutlineFontId>(f);
    const std::string path = out_dir + "/" + std::string(OutlineFontFile(font).substr(5));
    Status s = WriteFileAtomically(path, OutlineFontBytes(font, faces));
    if (!s) {
      std::fprintf(stderr, "mkglyphfonts: %s\n", s.message().c_str());
      return 1;
    }
  }
  std::string hex;
  if (Status s = ReadFileToString(unifont_path, &hex); !s) {
    std::fprintf(stderr, "mkglyphfonts: %s\n", s.message().c_str());
    return 1;
  }
  const OutlineFontId twins[kBitmapFontCount] = {OutlineFontId::English, OutlineFontId::Chinese,
                                                 OutlineFontId::Greek, OutlineFontId::FhOver};
  std::set<uint32_t> wanted;
  for (OutlineFontId twin : twins)
    for (int i = 0; i < GlyphSlotCount(twin); ++i) wanted.insert(ShapeToUnicode(GlyphShapeCode(twin, i)));
  const auto glyphs = ReadUnifont(hex, wanted);
  for (int b = 0; b < kBitmapFontCount; ++b) {
    const std::string path =
        out_dir + "/" + std::string(BitmapFontFile(static_cast<BitmapFontId>(b)).substr(5));
    Status s = WriteFileAtomically(path, BitmapFontBytes(twins[b], glyphs));
    if (!s) {
      std::fprintf(stderr, "mkglyphfonts: %s\n", s.message().c_str());
      return 1;
    }
  }
  for (Face& f : faces) FT_Done_Face(f.face);
  FT_Done_FreeType(lib);
  return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) { return quorvex::Run(argc, argv); }
