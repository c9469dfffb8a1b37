// The wrong-word check: the lexicon library judges the text of each segment, and every finding
// becomes a mark placed on the page over the bytes it names.
#include <string>

#include "proof/proof_checker.h"

namespace quorvex {

namespace {

// Byte index of character `char_pos` under the engine's walk (a byte of 0x80 or more starts a
// two-byte character); npos when the text has fewer characters.
size_t ByteOfChar(std::string_view text, int char_pos) {
  if (char_pos < 0) return std::string_view::npos;
  size_t i = 0;
  for (int k = 0; k < char_pos; ++k) {
    if (i >= text.size()) return std::string_view::npos;
    i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  }
  return i < text.size() ? i : std::string_view::npos;
}

}  // namespace

MarkRecord CProofChecker::CheckWrongWords(const TextSegment& segment) {
  const int at_entry = queue_.count();
  if (segment.length() <= 2 || !lexicon_) return MarkRecord();
  std::string_view text = segment.text;
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  if (text.size() <= 2) return MarkRecord();

  const std::string sent(text);
  const std::vector<lexicon::Finding> findings = lexicon_->CheckText(sent, Settings().lexicon);
  for (const lexicon::Finding& f : findings) {
    if (queue_.full()) break;
    // A finding that would not fit the text (past its end, longer than what is left, empty,
    // or of a class no mark has) makes no mark.
    const size_t b = ByteOfChar(text, f.char_pos);
    const size_t n = f.word.find('\0') == std::string::npos ? f.word.size() : f.word.find('\0');
    if (b == std::string_view::npos || n == 0 || n > text.size() - b || n >= MarkRecord::kWordBytes) continue;
    if (f.mark_class != ClassValue(MarkClass::Error) && f.mark_class != ClassValue(MarkClass::Suspect)) continue;

    MarkRecord m = MarkOfBytes(segment, b, n, WrapFields::Fill);
    m.markClass = f.mark_class;
    m.charIndex = f.char_pos;
    for (size_t i = 0; i < m.sugg.size() && i < f.suggestions.size(); ++i)
      m.sugg[i] = FitField(f.suggestions[i], MarkRecord::kSuggestionBytes);
    m.sentence = FitField(sent, MarkRecord::kSentenceBytes);
    // A mark handed out from the queue keeps what is stored here, so it carries its own caret
    // point and step start as the other producers' marks do.
    m.caretX = segment.rects[b].left;
    m.caretY = segment.rects[b].top;
    m.stepStart = segment.first;
    queue_.Append(m);
  }
  return FirstAppendedOr0(at_entry);
}

}  // namespace quorvex
