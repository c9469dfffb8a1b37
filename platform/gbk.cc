#include "platform/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/gbk_table.h"

namespace quorvex::gbk {

size_t CharLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  auto b = static_cast<unsigned char>(text[pos]);
  if (IsLead(b) && pos + 1 < text.size() && IsTrail(static_cast<unsigned char>(text[pos + 1]))) return 2;
  return 1;
}

size_t CharLengthLoose(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  auto b = static_cast<unsigned char>(text[pos]);
  return (b >= 0x80 && pos + 1 < text.size()) ? 2 : 1;
}

bool IsBoundary(std::string_view text, size_t pos) {
  if (pos > text.size()) return false;
  size_t i = 0;
  while (i < pos) i += CharLength(text, i);
  return i == pos;
}

size_t CharStartAt(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  size_t i = 0;
  for (;;) {
    size_t n = CharLength(text, i);
    if (i + n > pos) return i;
    i += n;
  }
}

size_t PrevChar(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  return CharStartAt(text, pos - 1);
}

size_t CountChars(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) ++count;
  return count;
}

size_t OffsetOfChar(std::string_view text, size_t index) {
  size_t i = 0;
  while (index > 0 && i < text.size()) {
    i += CharLength(text, i);
    --index;
  }
  return i;
}

std::string_view CutToBoundary(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  size_t i = 0;
  for (;;) {
    size_t n = CharLength(text, i);
    if (i + n > max_bytes) break;
    i += n;
  }
  return text.substr(0, i);
}

namespace {
// The length from which FromUtf8 converts through the table.
constexpr size_t kTableMinBytes = 1 << 16;

template <typename Map>
std::string MapSingleBytes(std::string_view text, Map map) {
  std::string out(text);
  for (size_t i = 0; i < out.size();) {
    size_t n = CharLength(out, i);
    if (n == 1) out[i] = map(out[i]);
    i += n;
  }
  return out;
}

// One iconv descriptor per conversion call; iconv_t is not shareable across threads.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts all of `in`; returns false at the first sequence that does not convert, with
  // *consumed telling how many input bytes went through.
  bool Convert(std::string_view in, std::string* out, size_t* consumed) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buf[1024];
    while (src_left > 0) {
      char* dst = buf;
      size_t dst_left = sizeof buf;
      size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out->append(buf, static_cast<size_t>(dst - buf));
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        *consumed = in.size() - src_left;
        return false;
      }
    }
    *consumed = in.size();
    return true;
  }

 private:
  iconv_t cd_;
};
}  // namespace

std::string FoldCase(std::string_view text) {
  return MapSingleBytes(text, [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
}

std::string UpperCase(std::string_view text) {
  return MapSingleBytes(text, [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
}

std::string ToUtf8(std::string_view text) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  Iconv cv("UTF-8", "GBK");
  std::string out;
  out.reserve(text.size() * 3 / 2);
  if (!cv.ok()) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) out += c; else out += kReplacement;
    }
    return out;
  }
  // Convert character by character runs: a run of valid text goes through iconv in one call;
  // a character iconv refuses becomes one replacement and the walk resumes after it.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t consumed = 0;
    if (cv.Convert(text.substr(pos), &out, &consumed)) break;
    pos += consumed;
    out += kReplacement;
    pos += CharLength(text, pos);
  }
  return out;
}

Status FromUtf8(std::string_view utf8, std::string* out) {
  // A long text (a whole input) goes through the table of GBK characters; a short one, as the
  // program's are, is not worth making the table for.
  if (utf8.size() >= kTableMinBytes && ConvertThroughTable(utf8, out)) return Status::Ok();
  return FromUtf8ByConverter(utf8, out);
}

Status FromUtf8ByConverter(std::string_view utf8, std::string* out) {
  out->clear();
  Iconv cv("GBK", "UTF-8");
  if (!cv.ok()) return Status::Error("GBK conversion is not available on this system");
  size_t consumed = 0;
  std::string result;
  if (!cv.Convert(utf8, &result, &consumed)) {
    size_t len = 1;
    auto b = static_cast<unsigned char>(utf8[consumed]);
    if (b >= 0xF0) len = 4; else if (b >= 0xE0) len = 3; else if (b >= 0xC0) len = 2;
    std::string ch(utf8.substr(consumed, len));
    return Status::Error("the character \"" + ch + "\" has no GBK form");
  }
  *out = std::move(result);
  return Status::Ok();
}

}  // namespace quorvex::gbk
