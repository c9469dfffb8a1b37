#include "proof/proof_checker.h"

#include <algorithm>

#include "platform/gbk.h"
#include "proof/korv_check_lexicon.h"
#include "proof/page_text_segments.h"

namespace quorvex {

CProofChecker::CProofChecker(const PageMemory& memory, PageFileKind kind, int32_t start_offset,
                             Services services)
    : memory_(memory),
      m_nFileKind(kind),
      segments_(std::move(services.segments)),
      lexicon_(services.lexicon),
      app_(services.app),
      fixed_settings_(std::move(services.settings)),
      fixed_leaders_(std::move(services.leaders)),
      fixed_symbols_(std::move(services.symbols)),
      fixed_keywords_(std::move(services.keywords)),
      structure_(services.structure) {
  if (!segments_) segments_ = std::make_unique<PageTextSegments>(memory, kind);
  if (!lexicon_) {
    own_lexicon_ = std::make_unique<KorvCheckLexicon>();
    lexicon_ = own_lexicon_.get();
  }
  m_nEndPos = static_cast<int32_t>(memory.data_size());
  header_size_ = GetHeaderSize(kind);
  pages_ = CheckerPageTable::Build(memory, kind);
  ResetNumbering();

  const int32_t h = header_size_;
  if (start_offset <= h) {
    m_nCurPos = h;
    return;
  }
  // Back to the start of the segment that holds the start offset, searching from at most
  // 2048 bytes before it.
  int32_t o = std::max(h, start_offset - 2048);
  SegmentRequest request;
  request.across_pages = true;
  while (o < m_nEndPos) {
    request.offset = o;
    Extract(request);
    if (segment_.next > start_offset) break;
    o = NextSegmentOffset(segment_.next, o);
  }
  m_nCurPos = o;
}

void CProofChecker::FreeBuffers() {
  pages_.Free();
  scratch_.Close();
}

void CProofChecker::ResetMarkQueue() {
  queue_.Reset();
  for (MarkRecord& r : pending_) InitMark(r);
  balance_.fill(0);
  read_again_.clear();
}

void CProofChecker::ResetNumbering() { numbering_.fill(1); }

CheckerSettings CProofChecker::Settings() const {
  return app_ ? app_->CurrentCheckerSettings() : fixed_settings_;
}

void CProofChecker::ExtractInto(const SegmentRequest& request, TextSegment* out) {
  out->Clear();
  segments_->Extract(request, out);
  // The source's contract, held here too.
  if (out->text.size() > TextSegment::kMaxLength) out->text.resize(TextSegment::kMaxLength);
  out->rects.resize(out->text.size());
  out->offsets.resize(out->text.size(), -1);
}

bool CProofChecker::IsClausePunct(CharValue c, bool strong) {
  switch (c) {
    case ',': case ':': case ';': case 0xA3AC: case 0xA3BA: case 0xA3BB: case 0xA1A3:
      return true;
    case '.': case '!': case '?': case 0xA3A1: case 0xA3BF:
      return !strong;
    default:
      return false;
  }
}

int32_t CProofChecker::PageOfMark(const MarkRecord& mark, const TextSegment& segment) const {
  // A first position of 0, or one without a cell (-1), takes the page of the segment start.
  return PageOfOffset(mark.FirstPos() > 0 ? mark.FirstPos() : segment.first);
}

MarkRecord CProofChecker::MarkOfBytes(const TextSegment& segment, size_t begin, size_t n,
                                      WrapFields fields) const {
  MarkRecord m;
  m.valid = 1;
  m.flags = 0;
  m.segStart = segment.first;
  m.segEnd = segment.end;
  m.word = FitField(std::string_view(segment.text).substr(begin, n), MarkRecord::kWordBytes);
  const size_t bytes = std::min(n, m.pos.size());
  for (size_t i = 0; i < bytes; ++i) m.pos[i] = segment.offsets[begin + i];
  m.page = PageOfMark(m, segment);
  m.printedPage = PrintedPageOf(m.page);
  const std::span<const PageRect> rects(segment.rects.data() + begin, n);
  const std::span<const int32_t> offsets(segment.offsets.data() + begin, n);
  ApplyMarkGeometry(
      ComputeMarkGeometry(rects, offsets, fields, [this](int32_t o) { return PageOfOffset(o); }), fields, m);
  return m;
}

namespace {

bool HoldsOffset(const TextSegment& segment, int32_t offset) {
  return offset >= 0 && std::find(segment.offsets.begin(), segment.offsets.end(), offset) != segment.offsets.end();
}

}  // namespace

void CProofChecker::DropReadAgainMarks(const TextSegment& segment, int from) {
  if (read_again_.empty()) return;
  for (int i = from; i < queue_.count();) {
    const MarkRecord& r = queue_.at(i);
    // Only a mark of this segment's own text can repeat one (a pending opener comes from an
    // earlier segment and goes out once, when its pair is opened again).
    auto same = read_again_.end();
    if (HoldsOffset(segment, r.FirstPos())) {
      same = std::find_if(read_again_.begin(), read_again_.end(), [&](const MarkKey& k) {
        return k.pos == r.FirstPos() && k.markClass == r.markClass && k.word == r.word;
      });
    }
    if (same == read_again_.end()) {
      ++i;
      continue;
    }
    // The key stays: a third segment may read the same text yet again.
    queue_.Erase(i);
  }
}

void CProofChecker::NoteMarksReadAgain(const TextSegment& segment, int32_t next_offset) {
  // Marks of text already passed are never read again.
  std::erase_if(read_again_, [&](const MarkKey& k) { return k.pos < next_offset; });
  for (int i = 0; i < queue_.count(); ++i) {
    const MarkRecord& r = queue_.at(i);
    if (r.FirstPos() >= next_offset && HoldsOffset(segment, r.FirstPos()))
      read_again_.push_back(MarkKey{r.FirstPos(), r.markClass, r.word});
  }
}

MarkRecord CProofChecker::FirstAppendedOr0(int count_at_entry) const {
  if (queue_.count() > count_at_entry) return queue_.at(count_at_entry);
  return MarkRecord();
}

void CProofChecker::NoteSegmentEnd(const TextSegment& segment) {
  const std::string& t = segment.text;
  if (!t.empty()) {
    size_t last = 0;
    for (size_t i = 0; i < t.size(); i += gbk::CharLengthLoose(t, i)) last = i;
    const CharValue c = CharAt(t, last);
    if (c != 0x20 && c != 0xA1A1) m_rcLast = segment.rects.back();
  }
  if (segment.endFlag) {
    for (Leader& l : leaders_) l.nFirstPos = -1;
    if (app_) app_->ResetLeaderPositions();
  }
}

MarkRecord CProofChecker::NextMark() {
  // Marks of the last segment still waiting go out first, one per call.
  if (queue_.HasWaiting()) return queue_.TakeNext();

  const CheckerSettings settings = Settings();
  const uint16_t k = settings.checkKind;
  SegmentRequest request;
  request.punctuation = k == static_cast<uint16_t>(CheckKind::Punctuation) || settings.optionChkChar;
  request.mode = k == 8 ? 1 : k == 9 ? 2 : k == 10 ? 3 : 0;
  request.title = k == 10;
  request.numbering = k == 11;
  request.leader_order = k == static_cast<uint16_t>(CheckKind::LeaderOrder) || settings.optionLeaderSort;

  int32_t o = m_nCurPos;
  int segments_read = 0;
  while (o < m_nEndPos) {
    request.offset = o;
    Extract(request);
    const int32_t new_offset = NextSegmentOffset(segment_.next, o);
    ++segments_read;
    if (segment_.empty()) {
      o = new_offset;
      continue;
    }
    queue_.Clear();
    const TextSegment& seg = segment_;
    int handed = -1;  // queue index of the record the step returns
    // After a step: what the run already has is dropped; the step's first mark left goes out.
    auto step_marks = [&](int from) {
      DropReadAgainMarks(seg, from);
      return queue_.count() > from;
    };
    switch (static_cast<CheckKind>(k)) {
      case CheckKind::Punctuation:
        CheckPunctuation(seg);
        if (step_marks(0)) handed = 0;
        break;
      case CheckKind::MeasurementSymbols:
        CheckMeasurementSymbols(seg);
        if (step_marks(0)) handed = 0;
        break;
      case CheckKind::RepeatedSentences:
        if (seg.length() >= 10) CheckRepeatedSentence(seg);
        if (step_marks(0)) handed = 0;
        break;
      case CheckKind::ContentsPrepass:
        CollectContents(seg);
        break;
      case CheckKind::Contents:
        CheckContents(seg);
        break;
      case CheckKind::Titles:
        CollectTitles(seg);
        break;
      case CheckKind::Numbering:
        CheckNumbering(seg);
        if (step_marks(0)) handed = 0;
        break;
      case CheckKind::LeaderOrder:
        CheckLeaderNames(seg);
        if (step_marks(0)) handed = 0;
        break;
      default: {
        // Punctuation, leader-order and wrong-word marks are queued in this order; the first
        // wrong word goes out first, else the first leader mark, else the first punctuation
        // mark, and the rest follow in queue order.
        const int at_punct = queue_.count();
        if (settings.optionChkChar) CheckPunctuation(seg);
        step_marks(at_punct);
        const int at_leader = queue_.count();
        if (settings.optionLeaderSort) CheckLeaderNames(seg);
        step_marks(at_leader);
        const int at_words = queue_.count();
        CheckWrongWords(seg, &request);
        if (step_marks(at_words)) handed = at_words;
        else if (at_words > at_leader) handed = at_leader;
        else if (at_leader > at_punct) handed = at_punct;
        break;
      }
    }
    NoteSegmentEnd(seg);
    NoteMarksReadAgain(seg, new_offset);

    if (handed >= 0 && handed < queue_.count()) {
      MarkRecord result = queue_.HandOut(handed);
      size_t i = 0;
      while (i < seg.text.size() && seg.text[i] == ' ') ++i;
      if (i >= seg.text.size()) i = 0;  // a segment of blanks only: its first byte
      result.caretX = seg.rects[i].left;
      result.caretY = seg.rects[i].top;
      result.stepStart = seg.first;
      result.page = PageOfMark(result, seg);
      result.printedPage = PrintedPageOf(result.page);
      m_nCurPos = new_offset;
      return result;
    }
    queue_.Clear();
    if (segments_read >= 10) {
      MarkRecord nothing;
      nothing.stepStart = seg.first;
      m_nCurPos = new_offset;
      return nothing;
    }
    o = new_offset;
  }
  m_nCurPos = o;
  MarkRecord end;
  end.markClass = ClassValue(MarkClass::End);
  return end;
}

}  // namespace quorvex
