// lexcheck: runs the lexicon check over sentences, one per line, UTF-8 on standard input, and
// writes one line per finding, UTF-8, tab-separated: line number (from 1), character position
// (from 0), class (1 Error, 2 Suspect), the word, the suggestions joined by "|".
//
//   lexcheck [--speed 0|1|2] [--program-folder DIR]
//
// The library is called as the full check calls it: the segment text without its line end,
// texts of two bytes or less not sent, and the check options of a first start (English, user
// errors, wording and variants on; leader titles off; every subject area; no user lexicon).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/korv_api.h"
#include "platform/gbk.h"

namespace {

std::string DefaultFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "data";
  std::string exe(buf, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/')) + "/data";
}

// UTF-8 to GBK, character by character: a character without a GBK form becomes "?".
std::string ToGbkLenient(const std::string& utf8) {
  std::string out;
  if (quorvex::gbk::FromUtf8(utf8, &out).ok()) return out;
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    std::string g;
    out += quorvex::gbk::FromUtf8(utf8.substr(i, n), &g).ok() ? g : "?";
    i += n;
  }
  return out;
}

// UTF-8 to GBK through a table of every GBK character, made once from the converter's own
// answers: each character of the table goes to GBK and back unchanged (checked when the table
// is made), so text of table characters converts as the converter converts it, many times
// faster. A character outside the table (or text that is not UTF-8) leaves the text to the
// converter.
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
    const std::string utf8 = quorvex::gbk::ToUtf8(all);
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
    if (!quorvex::gbk::FromUtf8(back_in, &back).ok() || back.size() != 2 * kept.size()) {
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
    ascii_ok_ = quorvex::gbk::FromUtf8(ascii, &ascii_out).ok() && ascii_out == ascii;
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

int main(int argc, char** argv) {
  int speed = 1;
  std::string folder = DefaultFolder();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--speed" && i + 1 < argc && std::string(argv[i + 1]).size() == 1 && argv[i + 1][0] >= '0' &&
        argv[i + 1][0] <= '2') {
      speed = argv[++i][0] - '0';
    } else if (a == "--program-folder" && i + 1 < argc) {
      folder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: lexcheck [--speed 0|1|2] [--program-folder DIR]\n");
      return 2;
    }
  }
  quorvex::Status st = quorvex::KorvInit(folder);
  for (const auto& m : quorvex::KorvLoadMessages()) std::fprintf(stderr, "lexcheck: %s\n", m.c_str());
  const std::string no_user_lib = folder + "/apr/user.xxx";
  // The whole input is read and converted at once when every character of it has a GBK
  // form (GBK bytes never hold a line end, so its lines are those of the input); otherwise line
  // by line, a character without a GBK form becoming "?".
  std::string input;
  {
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) input.append(buf, n);
  }
  std::string whole;
  const bool converted = GbkTable().Convert(input, &whole) || quorvex::gbk::FromUtf8(input, &whole).ok();
  const std::string& source = converted ? whole : input;
  long line_no = 0;
  for (size_t at = 0; at < source.size();) {
    size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(at, end - at);
    at = end + 1;
    ++line_no;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = converted ? line : ToGbkLenient(line);
    if (text.size() <= 2) continue;
    int n = quorvex::KorvCheckText(text.c_str(), 1, 1, speed, 1, 1, 0, 0, no_user_lib.c_str(), 1);
    for (int i = 1; i <= n; ++i) {
      quorvex::KorvFinding f;
      if (!quorvex::KorvGetFinding(i, &f)) continue;
      std::string out = std::to_string(line_no) + "\t" + std::to_string(f.charPos) + "\t" +
                        std::to_string(f.markClass) + "\t" + quorvex::gbk::ToUtf8(f.word) + "\t";
      for (int k = 0; k < 5 && f.sugg[k][0]; ++k) {
        if (k) out += "|";
        out += quorvex::gbk::ToUtf8(f.sugg[k]);
      }
      std::printf("%s\n", out.c_str());
    }
  }
  return 0;
}
