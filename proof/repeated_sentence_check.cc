// The repeated-sentence check: every segment of 10 bytes or more gets a signature; a segment
// whose signature was met before is a repeat. The table keeps the first entry of each
// signature, looked up by a hash of its three numbers, so a book is checked in linear time.
#include <algorithm>

#include "page/page_file.h"
#include "proof/proof_checker.h"
#include "proof/word_cut.h"

namespace quorvex {

namespace {

// The weight depends on a byte's position, so the same bytes in another order give another
// weighted sum, although their length and plain sum agree. From the 17th byte on the weights start
// again.
constexpr int32_t kWeights[16] = {1, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 47, 53, 61};

}  // namespace

// Bytes count as signed values, so those of 0x80 and above lower both sums. Unsigned accumulators
// let the sums wrap round instead of overflowing. "AB" gives 65 * 1 + 66 * 3 = 263 and "BA" 66 +
// 195 = 261, both with byte sum 131.
SentenceSignature CProofChecker::ComputeSignature(const TextSegment& segment) {
  SentenceSignature s;
  uint32_t weighted = 0;
  uint16_t bytes = 0;
  const std::string& t = segment.text;
  for (size_t i = 0; i < t.size(); ++i) {
    const int32_t b = static_cast<int8_t>(t[i]);
    weighted += static_cast<uint32_t>(kWeights[i % 16] * b);
    bytes = static_cast<uint16_t>(bytes + b);
  }
  s.weightedSum = static_cast<int32_t>(weighted);
  s.length = static_cast<uint16_t>(t.size());
  s.byteSum = bytes;
  s.firstOffset = t.empty() ? segment.first : segment.offsets.front();
  s.lastOffset = t.empty() ? segment.first : segment.offsets.back();
  // A byte without a known cell carries offset -1, which MakeRepeatMark could not search for.
  if (s.firstOffset < 0) s.firstOffset = segment.first;
  return s;
}

// The pointer leads to the table's own entry, so CheckRepeatedSentence can set its used flag
// there.
bool CProofChecker::FindSignature(const SentenceSignature& s, SentenceSignature** found) {
  auto it = signature_index_.find(SignatureKey{s.weightedSum, s.length, s.byteSum});
  if (it == signature_index_.end()) return false;
  *found = &m_hSignatures[it->second];
  return true;
}

void CProofChecker::AddSignature(const SentenceSignature& s) {
  // The size is read before push_back, which makes it the index of the new entry.
  signature_index_.emplace(SignatureKey{s.weightedSum, s.length, s.byteSum}, m_hSignatures.size());
  m_hSignatures.push_back(s);
}

MarkRecord CProofChecker::SentenceMark(const TextSegment& segment) const {
  const std::string& t = segment.text;
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  // A text of nothing but blanks is marked from its start.
  if (i >= t.size()) i = 0;
  const size_t n = WordCutLength(std::string_view(t).substr(i));
  MarkRecord m = MarkOfBytes(segment, i, n, WrapFields::Leave);
  m.markClass = ClassValue(MarkClass::Suspect);
  if (i < segment.rects.size()) {
    m.caretX = segment.rects[i].left;
    m.caretY = segment.rects[i].top;
  }
  m.stepStart = segment.first;
  m.charIndex = 0;
  return m;
}

// The table keeps no text, so the earlier sentence is read again: segments are extracted from the
// start of its line until one ends past the stored offset.
MarkRecord CProofChecker::MakeRepeatMark(const SentenceSignature& entry) {
  const int32_t target = entry.firstOffset;
  int32_t o = std::max(header_size_, segments_->LineStart(target));
  SegmentRequest request;
  request.across_pages = true;
  TextSegment seg;
  while (o < m_nEndPos) {
    request.offset = o;
    seg.Clear();
    segments_->Extract(request, &seg);
    if (seg.text.size() > TextSegment::kMaxLength) seg.text.resize(TextSegment::kMaxLength);
    // SentenceMark uses one index for text, rects and offsets, so all three get the same length.
    seg.rects.resize(seg.text.size());
    seg.offsets.resize(seg.text.size(), -1);
    if (seg.next > target) break;
    // Always forward, whatever the reader reports.
    o = seg.next > o ? seg.next : o + 4;
  }
  return SentenceMark(seg);
}

// With one sentence met three times, the first call only stores its signature, the second queues
// the mark of the first place and then its own, and the third queues its own alone.
MarkRecord CProofChecker::CheckRepeatedSentence(const TextSegment& segment) {
  const int at_entry = queue_.count();
  const SentenceSignature s = ComputeSignature(segment);
  SentenceSignature* earlier = nullptr;
  if (!FindSignature(s, &earlier)) {
    AddSignature(s);
    return MarkRecord();
  }
  if (!earlier->used) {
    earlier->used = 1;
    const SentenceSignature copy = *earlier;
    MarkRecord first = MakeRepeatMark(copy);
    queue_.Append(first);
  }
  queue_.Append(SentenceMark(segment));
  return FirstAppendedOr0(at_entry);
}

}  // namespace quorvex
