// The punctuation check: bracket pairs that do not balance (across the whole run),
// punctuation marks that may not stand together, and a colon or full stop between digits.
#include <string>

#include "platform/gbk.h"
#include "proof/proof_checker.h"

namespace quorvex {

namespace {

struct BracketPair {
  CharValue opener, closer;
};

// Index order matters: a character is looked up in the first pair that has it.
constexpr BracketPair kBracketPairs[CProofChecker::kPairs] = {
    {0xA3A8, 0xA3A9},  // （ ）
    {0xA1B6, 0xA1B7},  // 《 》
    {0xA1B0, 0xA1B1},  // “ ”
    {0xA1B2, 0xA1B3},  // 〔 〕
    {0xA1B4, 0xA1B5},  // 〈 〉
    {0xA1BE, 0xA1BF},  // 【 】
    {0xA1BA, 0xA1BB},  // 『 』
    {0xA1B8, 0xA1B9},  // 「 」
    {0xA3DB, 0xA3DD},  // ［ ］
    {0xA3FB, 0xA3FD},  // ｛ ｝
    {0x7B, 0x7D},      // { }
    {0x28, 0x29},      // ( )
    {0x5B, 0x5D},      // [ ]
};

constexpr CharValue kFullWidthCloseParen = 0xA3A9;

}  // namespace

CharValue CProofChecker::CharAt(std::string_view text, size_t index) {
  if (index >= text.size()) return 0;
  const auto b = static_cast<unsigned char>(text[index]);
  if (b >= 0x80 && index + 1 < text.size()) {
    return static_cast<CharValue>(b * 256 + static_cast<unsigned char>(text[index + 1]));
  }
  return b;
}

CharValue CProofChecker::CharBefore(std::string_view text, size_t index) {
  if (index == 0 || index > text.size()) return 0;
  const auto last = static_cast<unsigned char>(text[index - 1]);
  if (last >= 0x80 && index >= 2) {
    return static_cast<CharValue>(static_cast<unsigned char>(text[index - 2]) * 256 + last);
  }
  return last;
}

bool CProofChecker::OpenerIndex(CharValue c, int* index) {
  for (int i = 0; i < kPairs; ++i) {
    if (kBracketPairs[i].opener == c) {
      *index = i;
      return true;
    }
  }
  *index = -1;
  return false;
}

bool CProofChecker::IsBracket(CharValue c) {
  for (const BracketPair& p : kBracketPairs) {
    if (p.opener == c || p.closer == c) return true;
  }
  return false;
}

bool CProofChecker::IsColonOrStop(CharValue c) { return c == 0x3A || c == 0xA3BA || c == 0xA1A3; }

bool CProofChecker::IsDigitChar(CharValue c) {
  return (c >= 0x30 && c <= 0x39) || (c >= 0xA3B0 && c <= 0xA3B9);
}

int CProofChecker::UpdateBracketBalance(CharValue c) {
  for (int i = 0; i < kPairs; ++i) {
    const bool opens = kBracketPairs[i].opener == c;
    if (!opens && kBracketPairs[i].closer != c) continue;
    int32_t& counter = balance_[i];
    counter += opens ? 1 : -1;
    if (counter < 0) {
      counter = 0;
      return 13;
    }
    if (counter > 1) {
      counter = 1;
      return i;
    }
    return -1;
  }
  return -1;
}

MarkRecord CProofChecker::CheckPunctuation(const TextSegment& segment) {
  const int at_entry = queue_.count();
  const std::string_view text = segment.text;
  std::string prev_string;
  bool prev_punct = false;
  CharValue before = 0;  // the character that ends just before the current one
  size_t char_index = 0;
  for (size_t i = 0; i < text.size(); ++char_index) {
    const size_t n = gbk::CharLengthLoose(text, i);
    const std::string_view s = text.substr(i, n);
    const CharValue c = CharAt(text, i);
    const bool p = lexicon_ && lexicon_->IsPunct(s);

    if (IsBracket(c) || p || IsColonOrStop(c)) {
      // The character's mark, built only when a rule appends it or it opens a pair.
      MarkRecord m;
      bool built = false;
      auto mark = [&]() -> const MarkRecord& {
        if (!built) {
          m = MarkOfBytes(segment, i, n, WrapFields::Leave);
          m.markClass = ClassValue(MarkClass::Error);
          m.stepStart = segment.first;
          m.caretX = segment.rects[i].left;
          m.caretY = segment.rects[i].top;
          m.charIndex = static_cast<int32_t>(char_index);
          m.sentence = FitField(text, MarkRecord::kSentenceBytes);
          built = true;
        }
        return m;
      };

      const int r = UpdateBracketBalance(c);
      if (r >= 0 && r < kPairs && pending_[r].markClass == ClassValue(MarkClass::Error)) {
        queue_.Append(pending_[r]);  // the earlier opener, still open when this one came
      } else if (r == 13 && !(c == kFullWidthCloseParen && IsDigitChar(before))) {
        queue_.Append(mark());  // a closer without an opener (a list number such as 1） is spared)
      }
      int pair = -1;
      if (OpenerIndex(c, &pair)) pending_[pair] = mark();
      if (p && prev_punct && lexicon_) {
        std::string both = prev_string;
        both.append(s);
        if (!lexicon_->PunctPairAllowed(both)) queue_.Append(mark());
      }
      if (IsColonOrStop(c) && IsDigitChar(before) && IsDigitChar(CharAt(text, i + n))) queue_.Append(mark());
    }
    prev_string.assign(s);
    prev_punct = p;
    before = c;
    i += n;
  }
  return FirstAppendedOr0(at_entry);
}

}  // namespace quorvex
