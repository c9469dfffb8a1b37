/*
 * Turns GBK bytes into classified characters, then gathers the Chinese ones into runs. WalkText
 * steps through the text and takes each class from ClassOf; HanziRuns needs that list together
 * with the same text, since it copies bytes by the stored offsets. Malformed input is not
 * rejected: it still yields characters.
 */
#include "lexicon/text_model.h"

#include "lexicon/punctuation.h"

namespace quorvex::lexicon {

CharClass ClassOf(uint16_t code) {
  if (code < 0x80) {
    if (code == ' ' || code == '\t') return CharClass::kSpace;
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) return CharClass::kLetter;
    if (code >= '0' && code <= '9') return CharClass::kDigit;
    return IsPunctCode(code) ? CharClass::kPunct : CharClass::kOther;
  }
  // Tested before the blank and the Chinese ranges, so a code in the punctuation table is kPunct
  // whatever its lead byte.
  if (IsPunctCode(code)) return CharClass::kPunct;
  if (code == 0xA1A1) return CharClass::kSpace;  // full-width blank
  unsigned lead = code >> 8, trail = code & 0xFF;
  if (code < 0x100 || trail < 0x40 || trail == 0x7F || trail == 0xFF) return CharClass::kOther;
  // GB2312 characters (B0-F7 with A1-FE), and the GBK extension areas of characters:
  // 81-A0 with any trail, AA-FE with trails 40-A0.
  if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1) return CharClass::kHanzi;
  if (lead >= 0x81 && lead <= 0xA0) return CharClass::kHanzi;
  if (lead >= 0xAA && lead <= 0xFE && trail <= 0xA0) return CharClass::kHanzi;
  return CharClass::kOther;
}

std::vector<TextChar> WalkText(std::string_view text) {
  std::vector<TextChar> chars;
  chars.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The second byte is not examined: B0 followed by 'A' is one character, B041.
    uint8_t len = (b >= 0x80 && i + 1 < text.size()) ? 2 : 1;
    uint16_t code = len == 2 ? static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1])) : b;
    // A lone byte of 0x80 or more at the very end is no character of any class.
    CharClass cls = (len == 1 && b >= 0x80) ? CharClass::kOther : ClassOf(code);
    chars.push_back({static_cast<uint32_t>(i), len, code, cls});
    i += len;
  }
  return chars;
}

std::vector<HanziRun> HanziRuns(const std::vector<TextChar>& chars, std::string_view text) {
  std::vector<HanziRun> runs;
  HanziRun cur;
  auto flush = [&] {
    if (!cur.chars.empty()) runs.push_back(std::move(cur));
    cur = HanziRun();
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    const TextChar& c = chars[i];
    if (c.cls == CharClass::kHanzi) {
      cur.chars.push_back(static_cast<uint32_t>(i));
      cur.bytes.append(text.substr(c.offset, 2));
      continue;
    }
    // With two blanks in a row, the first sees no Chinese character next and ends the run. A
    // joining blank keeps its index, so chars may hold 0 and 2 while bytes holds four bytes.
    bool joining_blank = c.cls == CharClass::kSpace && c.code == ' ' && !cur.chars.empty() &&
                         i + 1 < chars.size() && chars[i + 1].cls == CharClass::kHanzi;
    if (!joining_blank) flush();
  }
  // A run that reaches the end of the text has no later character to close it.
  flush();
  return runs;
}

}  // namespace quorvex::lexicon
