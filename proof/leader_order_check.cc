// The leader-order check: the names of the leader table found in the text, each judged
// against the positions where the other names were first met in the current block of text.
#include <algorithm>

#include "proof/proof_checker.h"
#include "proof/word_cut.h"

namespace quorvex {

namespace {

// "应在<%s>之前" and "应在<%s>之后" with `name`, cut on a character boundary to the field.
std::string OrderText(std::string_view name, bool before) {
  std::string s = "\xD3\xA6\xD4\xDA<";
  s += name;
  s += before ? ">\xD6\xAE\xC7\xB0" : ">\xD6\xAE\xBA\xF3";
  return FitField(s, MarkRecord::kSuggestionBytes);
}

bool IsBlankName(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

void CProofChecker::LoadLeaders() {
  if (leaders_loaded_) return;
  leaders_loaded_ = true;
  const std::vector<std::string> names = app_ ? app_->LeaderNames() : fixed_leaders_;
  for (const std::string& n : names) {
    // A blank line names nobody (and would match every blank of the text).
    if (n.empty() || IsBlankName(n)) continue;
    leaders_.push_back(Leader{n, -1});
  }
}

bool CProofChecker::CheckLeaderOrder(MarkRecord& mark) {
  LoadLeaders();
  if (leaders_.empty()) return false;
  size_t index = leaders_.size();
  for (size_t i = 0; i < leaders_.size(); ++i) {
    const std::string_view name = leaders_[i].szName;
    if (SameWordIgnoringCase(name.substr(0, WordCutLength(name)), mark.word)) {
      index = i;
      break;
    }
  }
  if (index == leaders_.size()) return false;
  const int32_t p = mark.FirstPos();
  if (leaders_[index].nFirstPos == -1) leaders_[index].nFirstPos = p;
  for (size_t i = index + 1; i < leaders_.size(); ++i) {
    if (leaders_[i].nFirstPos != -1 && leaders_[i].nFirstPos < p) {
      mark.sugg[0] = OrderText(leaders_[i].szName, true);
      return true;
    }
  }
  for (size_t i = index; i-- > 0;) {
    if (leaders_[i].nFirstPos != -1 && leaders_[i].nFirstPos > p) {
      mark.sugg[0] = OrderText(leaders_[i].szName, false);
      return true;
    }
  }
  return false;
}

MarkRecord CProofChecker::CheckLeaderNames(const TextSegment& segment) {
  LoadLeaders();
  const int at_entry = queue_.count();
  const std::string_view t = segment.text;
  for (const Leader& leader : leaders_) {
    const std::string_view name = leader.szName;
    for (size_t at = t.find(name); at != std::string_view::npos; at = t.find(name, at + name.size())) {
      if (!OnLooseBoundary(t, at)) continue;
      if (queue_.full()) continue;
      MarkRecord m = MarkOfBytes(segment, at, WordCutLength(name), WrapFields::Leave);
      m.markClass = ClassValue(MarkClass::Suspect);
      m.caretX = segment.rects[at].left;
      m.caretY = segment.rects[at].top;
      m.stepStart = segment.first;
      m.charIndex = CharsBefore(t, at);
      m.sentence = FitField(t, MarkRecord::kSentenceBytes);
      if (CheckLeaderOrder(m)) queue_.Append(m);
    }
  }
  return FirstAppendedOr0(at_entry);
}

}  // namespace quorvex
