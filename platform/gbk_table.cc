#include "platform/gbk_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gbk.h"

namespace quorvex::gbk {
namespace {

// Each character of the table goes to GBK and back unchanged (checked when the table is made),
// so a text of table characters converts as the converter converts it.
class GbkTable {
 public:
  GbkTable() : gbk_(65536, 0) {
    std::string all;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        all += static_cast<char>(lead);
        all += static_cast<char>(trail);
      }
    const std::string utf8 = ToUtf8(all);
    // One character out per character in (a refused one comes out as U+FFFD).
    std::vector<uint32_t> points;
    for (size_t i = 0; i < utf8.size();) {
      uint32_t point;
      size_t n = Decode(utf8, i, &point);
      if (n == 0) return;
      points.push_back(point);
      i += n;
    }
    if (points.size() * 2 != all.size()) return;
    std::vector<uint8_t> seen(65536, 0);
    for (size_t k = 0; k < points.size(); ++k) {
      const uint32_t p = points[k];
      if (p < 0x80 || p > 0xFFFF || p == 0xFFFD) continue;
      ++seen[p];
      gbk_[p] = static_cast<uint16_t>(static_cast<unsigned char>(all[2 * k]) << 8 | static_cast<unsigned char>(all[2 * k + 1]));
    }
    // Back to GBK through the converter: a character whose way back differs, or that two GBK
    // characters share, stays out.
    std::string back_in;
    std::vector<uint32_t> kept;
    for (uint32_t p = 0x80; p < 0x10000; ++p) {
      if (seen[p] != 1) {
        gbk_[p] = 0;
        continue;
      }
      Encode(p, &back_in);
      kept.push_back(p);
    }
    std::string back;
    if (!FromUtf8ByConverter(back_in, &back).ok() || back.size() != 2 * kept.size()) {
      std::fill(gbk_.begin(), gbk_.end(), 0);
      return;
    }
    for (size_t k = 0; k < kept.size(); ++k) {
      const uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(back[2 * k]) << 8 |
                                                  static_cast<unsigned char>(back[2 * k + 1]));
      if (code != gbk_[kept[k]]) gbk_[kept[k]] = 0;
    }
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    std::string ascii_out;
    ascii_ok_ = FromUtf8ByConverter(ascii, &ascii_out).ok() && ascii_out == ascii;
  }

  // False (and *out unspecified) when some character is not in the table.
  bool Convert(std::string_view utf8, std::string* out) const {
    out->clear();
    out->reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
      const unsigned char b = static_cast<unsigned char>(utf8[i]);
      if (b < 0x80) {
        if (!ascii_ok_ || b == 0) return false;
        out->push_back(static_cast<char>(b));
        ++i;
        continue;
      }
      uint32_t point;
      const size_t n = Decode(utf8, i, &point);
      if (n == 0 || point > 0xFFFF || gbk_[point] == 0) return false;
      out->push_back(static_cast<char>(gbk_[point] >> 8));
      out->push_back(static_cast<char>(gbk_[point] & 0xFF));
      i += n;
    }
    return true;
  }

 private:
  // A well-formed UTF-8 character at i: its length (0 for none) and code point.
  static size_t Decode(std::string_view s, size_t i, uint32_t* point) {
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      *point = b;
      return 1;
    }
    if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
      *point = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      return 2;
    }
    if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
      const uint32_t p = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                         (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      if (p < 0x800 || (p >= 0xD800 && p <= 0xDFFF)) return 0;
      *point = p;
      return 3;
    }
    if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      const uint32_t p = (b & 0x07u) << 18 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12 |
                         (static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6 | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      if (p < 0x10000 || p > 0x10FFFF) return 0;
      *point = p;
      return 4;
    }
    return 0;
  }
  static void Encode(uint32_t p, std::string* out) {
    if (p < 0x800) {
      out->push_back(static_cast<char>(0xC0 | p >> 6));
      out->push_back(static_cast<char>(0x80 | (p & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xE0 | p >> 12));
      out->push_back(static_cast<char>(0x80 | (p >> 6 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (p & 0x3F)));
    }
  }

  std::vector<uint16_t> gbk_;  // per code point below 0x10000: its GBK code, 0 for none
  bool ascii_ok_ = false;
};

}  // namespace

bool ConvertThroughTable(std::string_view utf8, std::string* out) {
  static const GbkTable table;
  return table.Convert(utf8, out);
}

}  // namespace quorvex::gbk
