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

std::string_view CProofChecker::WrongWordText(const TextSegment& segment) {
  if (segment.length() <= 2) return {};
  std::string_view text = segment.text;
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  return text.size() <= 2 ? std::string_view() : text;
}

void CProofChecker::ReadWordsAhead(SegmentRequest request, const TextSegment& segment,
                                   const LexiconCheckOptions& options, uint64_t user_files) {
  // A batch is small enough to be judged within a few milliseconds.
  constexpr size_t kAheadSegments = 64;
  constexpr size_t kAheadBytes = 16384;
  const std::string_view first = WrongWordText(segment);
  std::vector<std::string> texts{std::string(first)};
  size_t bytes = first.size();
  // The segments that follow, read as the run will read them.
  TextSegment ahead;
  int32_t o = request.offset;
  int32_t next = segment.next;
  while (texts.size() < kAheadSegments && bytes < kAheadBytes) {
    o = NextSegmentOffset(next, o);
    if (o >= m_nEndPos) break;
    request.offset = o;
    ExtractInto(request, &ahead);
    next = ahead.next;
    const std::string_view text = WrongWordText(ahead);
    if (text.empty()) continue;
    texts.emplace_back(text);
    bytes += text.size();
  }
  std::vector<std::vector<lexicon::Finding>> found = lexicon_->CheckTexts(texts, options);
  words_ahead_.options = options;
  words_ahead_.user_files = user_files;
  words_ahead_.found.clear();
  for (size_t i = 0; i < texts.size() && i < found.size(); ++i) words_ahead_.found.emplace(texts[i], std::move(found[i]));
}

MarkRecord CProofChecker::CheckWrongWords(const TextSegment& segment, const SegmentRequest* read_ahead) {
  const int at_entry = queue_.count();
  const std::string_view text = WrongWordText(segment);
  if (text.empty() || !lexicon_) return MarkRecord();

  const std::string sent(text);
  const LexiconCheckOptions options = Settings().lexicon;
  std::vector<lexicon::Finding> findings;
  if (read_ahead) {
    // The segment's findings from the batch that holds it; a new batch from this segment on
    // when there is none, when the options changed, or when the user's lexicon files were read
    // again (a word added during the run). A text that comes again in a batch has the same
    // findings.
    const uint64_t user_files = lexicon_->UserFilesGeneration(options);
    auto ahead = words_ahead_.found.find(sent);
    if (ahead == words_ahead_.found.end() || !(words_ahead_.options == options) ||
        words_ahead_.user_files != user_files) {
      ReadWordsAhead(*read_ahead, segment, options, user_files);
      ahead = words_ahead_.found.find(sent);
    }
    if (ahead != words_ahead_.found.end()) findings = ahead->second;
  } else {
    findings = lexicon_->CheckText(sent, options);
  }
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
