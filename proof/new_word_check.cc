// The new-word extraction: the lexicon splits each segment into words and the longer ones are
// collected in the run's scratch file for the new-word dialog.
#include "proof/proof_checker.h"

namespace quorvex {

void CProofChecker::NextNewWords(int32_t* offset, int32_t* x, int32_t* y, int32_t* page) {
  int32_t o = m_nCurPos;
  SegmentRequest request;
  while (o < m_nEndPos) {
    request.offset = o;
    Extract(request);
    const int32_t new_offset = segment_.next > o ? segment_.next : o + 4;
    if (segment_.empty()) {
      o = new_offset;
      continue;
    }
    CollectNewWords(segment_);
    m_nCurPos = new_offset;
    *offset = new_offset;
    size_t i = 0;
    while (i < segment_.text.size() && segment_.text[i] == ' ') ++i;
    if (i >= segment_.text.size()) i = 0;
    *x = segment_.rects[i].left;
    *y = segment_.rects[i].top;
    *page = PageOfOffset(new_offset);
    return;
  }
  m_nCurPos = o;
  *offset = o;
}

void CProofChecker::CollectNewWords(const TextSegment& segment) {
  if (segment.empty() || !lexicon_) return;
  for (const std::string& word : lexicon_->SplitWords(segment.text)) {
    std::string fitted = FitField(word, NewWordScratch::kRecordBytes);
    if (fitted.size() > 3) AppendNewWord(fitted);  // two Chinese characters or more
  }
}

void CProofChecker::AppendNewWord(std::string_view word) {
  if (m_bFreshNewWords) {
    scratch_.Create();  // on failure the words are kept in memory
    m_bFreshNewWords = false;
  }
  scratch_.Append(word);
}

}  // namespace quorvex
