/*
 * Turns a stream of page cells into segments of text, each byte paired with a box and a cell
 * offset. An extraction call picks a line start to walk from, replays what the cells before the
 * requested offset did to the type and line state, then walks cell by cell until a handler marks
 * an end. That state lives in the reader, so it carries over from segment to segment, and
 * attaching a page must come first because it finds the vertical runs and the first line. Range
 * text follows the same spacing and folding rules on local copies of the state, while character
 * counting needs no reader state.
 */
#include "page/text_reader.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "page/cell_walker.h"
#include "page/page_op.h"
#include "page/text_reader_cells.h"
#include "page/text_reader_spacing.h"
#include "page/text_reader_tables.h"
#include "page/type_size.h"

namespace quorvex {
namespace {

constexpr uint16_t kBaseline = OpWord(PageOp::Baseline);
constexpr uint16_t kFontAndSizes = OpWord(PageOp::FontAndSizes);
constexpr uint16_t kPageEnd = OpWord(PageOp::PageEnd);
constexpr uint16_t kVerticalOn = OpWord(PageOp::VerticalOn);
constexpr uint16_t kVerticalOff = OpWord(PageOp::VerticalOff);
constexpr uint16_t kSkipRegion = OpWord(PageOp::SkipRegion);

int32_t Off(const Cell& c) { return CellOffset(c); }
bool IsOp(const Cell& c, uint16_t op) { return IsCommandCell(c, op); }

// Walks back 4 bytes at a time from `from` to the start of its line. The cell at `from` is
// taken only when it is a Baseline: a PageEnd or SkipRegion there belongs to the walk ahead.
int32_t LineStartBack(const PageMemory& memory, int32_t from, int32_t floor, bool stop_after_breaks) {
  for (int32_t p = from; p >= 0; p -= 4) {
    const uint16_t w = memory.WordAtByte(static_cast<size_t>(p));
    if (w == kBaseline) return p;
    // The break cell closes what lies before it, so the line starts one step later: from 200 with
    // a PageEnd at 188, the result is 192.
    if (p < from && stop_after_breaks && (w == kPageEnd || w == kSkipRegion)) return p + 4;
    // Steps of 4 can land up to 3 bytes below the floor (from 202 with floor 100 gives 98), so
    // callers raise the result again.
    if (p <= floor) return p;
  }
  // Reached when the steps pass below zero without touching the floor, as with from 6 and floor 0:
  // 6, 2, then out of the loop.
  return from;
}

std::string StripLeadingSpaces(std::string text) {
  const size_t lead = text.find_first_not_of(' ');
  // Text made up of spaces alone finds no other character and is erased whole.
  text.erase(0, lead == std::string::npos ? text.size() : lead);
  return text;
}

}  // namespace

// One ExtractSegment call: the walk from the line start with the state of this segment.
class SegmentRun {
 public:
  SegmentRun(CPageTextReader& reader, const PageMemory& memory, PageFileKind kind, TextSegment& seg,
             int32_t take_from)
      : r_(reader), walker_(memory, kind, Stepping::kReaders), kind_(kind), seg_(seg),
        take_from_(take_from), spacing_(kind) {}

  bool leader_order = false;

  // Lets the segment run on through a PageEnd, except in the contents pre-pass, and makes a
  // SkipRegion be read in place instead of jumped.
  bool across_pages = false;
  // Reads on past a sentence end so that closing brackets stay with their sentence; the end is
  // settled only when a later character shows that the next sentence has begun.
  bool punctuation = false;
  int mode = kSegmentText;
  // Changes only where reading resumes after a jumped region: at its PageEnd instead of at its
  // first cell.
  bool title = false;
  bool numbering = false;

  // The cells before the segment's start, from the line start `from`: their effects applied
  // (from what the reader keeps of the line when it can); returns the first cell to walk.
  Cell PassPrefix(int32_t from);
  void Walk(Cell c);

  // Results.
  int32_t end = 0;
  bool reached_end = false;
  bool has_remembered = false;
  int32_t remembered = 0;
  bool skipped_here = false;

 private:
  // Relies on the contents and title modes being consecutive values, from the pre-pass up to
  // kSegmentTitles.
  bool contents_or_titles() const { return mode >= kSegmentContentsPrePass && mode <= kSegmentTitles; }
  int32_t data_size() const { return static_cast<int32_t>(r_.data_size_); }

  // Ends: before the item at `offset`, after an item (at the offset of what follows).
  void EndAt(int32_t offset) {
    end = offset;
    // Only marks the end. The current handler still runs to its return, and Walk tests the flag
    // before it takes another cell.
    stopped_ = true;
  }
  void EndAtDataEnd() {
    end = data_size();
    reached_end = true;
    stopped_ = true;
  }
  // In the contents modes (as `may_remember` says) the first end is only remembered: reading
  // goes on and the next segment starts there.
  void RememberOrEnd(int32_t offset, bool may_remember) {
    // With a first end at 400 and a second at 460, the segment's end is 460 but its next is 400,
    // so the cells between are read again.
    if (may_remember && !has_remembered) {
      has_remembered = true;
      remembered = offset;
    } else {
      EndAt(offset);
    }
  }
  void SetEndFlag() {
    if (leader_order) seg_.endFlag = 1;
  }

  using PrefixEffect = CPageTextReader::PrefixEffect;
  using LinePrefix = CPageTextReader::LinePrefix;
  // Takes one cell before the start into the kept line; returns the next cell.
  Cell Absorb(LinePrefix& p, const Cell& c);
  void ApplyEffect(const PrefixEffect& e);

  void OnCharacter(const Cell& c, uint16_t gb, const Cell& after);
  void OnBaseline(const Cell& c);
  LineGeometry ScanLine(const Cell& baseline) const;
  void OnSkipRegion(const Cell& c, Cell* resume);
  // Steps over a kind-6 region to the item after its closing command.
  Cell StepOverRegion(const Cell& c, uint16_t closing);

  int length() const { return static_cast<int>(seg_.text.size()); }
  // Text, boxes and offsets grow and shrink together, here and in TruncateTo: index i in all three
  // describes the same byte.
  void Append(char byte, const PageRect& box, int32_t offset) {
    seg_.text.push_back(byte);
    seg_.rects.push_back(box);
    seg_.offsets.push_back(offset);
  }
  void TruncateTo(int length) {
    const size_t n = static_cast<size_t>(length);
    seg_.text.resize(n);
    seg_.rects.resize(n);
    seg_.offsets.resize(n);
  }

  // The reader is borrowed, and whatever must outlast this segment is written straight into it
  // during the walk.
  CPageTextReader& r_;
  CellWalker walker_;
  PageFileKind kind_;
  TextSegment& seg_;
  int32_t take_from_;
  CharSpacing spacing_;
  bool stopped_ = false;
  bool has_first_ = false;
  // The line that the next Baseline is compared with. Resetting it to an empty geometry keeps the
  // next line from counting as a break.
  LineGeometry prev_line_;
  uint16_t last_gb_ = 0;  // the last character taken
  // Punctuation mode.
  bool sentence_end_seen_ = false;
  int32_t mark_end_ = 0;  // behind the last sentence end or closing mark
};

// Picks the row recorded for the starting rotation and overlays only the assigned fields. If an
// unrotated start is 108 by 108 and row 0 assigned just a width of 72, the result is 72 by 108.
TypeState CPageTextReader::TypeEffect::Over(const TypeState& start) const {
  const int k = start.rotated ? 1 : 0;
  const TypeState& v = values[k];
  const uint8_t a = assigned[k];
  TypeState t = start;
  if (a & kAssignsWidth) t.width = v.width;
  if (a & kAssignsHeight) t.height = v.height;
  if (a & kAssignsFont) t.font = v.font;
  if (a & kAssignsRotated) t.rotated = v.rotated;
  return t;
}

// Records what a cell would do to the state, where Walk carries it out. The two switches must
// agree: a state change added to Walk but not here would be lost for segments that start later in
// the line. 0x80D0 needs no case, since Walk acts on it only once text has been taken.
Cell SegmentRun::Absorb(LinePrefix& p, const Cell& c) {
  ++r_.cells_visited_;
  if (c.is_character()) return TextCodeOf(c, kind_) ? AfterText(walker_, c) : walker_.Next(c);
  // Effects are split at the Baseline because its line scan depends on the type in force at that
  // point.
  PrefixEffect& e = p.has_baseline ? p.after : p.before;
  bool type_command = false;
  // The state that the prefix will be replayed on is not known yet, so each type command is run
  // for both an unrotated and a rotated start.
  for (int k = 0; k < 2; ++k) {
    uint8_t assigned = 0;
    type_command = ApplyTypeCommand(c, kind_, &e.type.values[k], &assigned);
    e.type.assigned[k] |= assigned;
  }
  if (type_command) return walker_.Next(c);
  Cell next = walker_.Next(c);
  switch (c.op()) {
    case kBaseline:
      // The record has room for one Baseline between its two effects. A second one cannot be
      // replayed, so the record is given up.
      if (p.has_baseline) {
        p.usable = false;
      } else {
        p.has_baseline = true;
        p.baseline = c.index;
      }
      break;
    case kPageEnd:
      e.forgets_line = true;
      break;
    case kVerticalOn:
      e.vertical = 1;
      break;
    case kVerticalOff:
    case 0x80F0:
    case 0x80F3:
    case 0x80F5:
      e.vertical = 0;
      break;
    case 0x80F4:
      e.opens_block = true;
      // 0x80F4 leaves the vertical state alone unless a VerticalOff comes directly behind it.
      if (IsOp(next, kVerticalOff)) e.vertical = 0;
      break;
    case 0x80F2:
      if (IsKind5Or6(kind_)) e.vertical = 0;
      break;
    case 0x80FF:
      // In kind 6, 0x80FF both opens and closes its region, while 0x8101 is closed by 0x8106.
      // Cells inside either region have no effect on the state.
      if (kind_ == 6) next = StepOverRegion(c, 0x80FF);
      break;
    case 0x8101:
      if (kind_ == 6) next = StepOverRegion(c, 0x8106);
      break;
    default:
      break;
  }
  return next;
}

void SegmentRun::ApplyEffect(const PrefixEffect& e) {
  r_.type_ = e.type.Over(r_.type_);
  if (e.vertical >= 0) r_.vertical_ = e.vertical == 1;
  // Nothing in the walk clears this flag again, so it holds for later segments until a page is
  // attached.
  if (e.opens_block) r_.block_opened_ = true;
  if (e.forgets_line) prev_line_ = LineGeometry{};
}

Cell SegmentRun::PassPrefix(int32_t from) {
  const Cell first = walker_.At(static_cast<size_t>(from) / 2);
  // Nothing lies before the start, so there is nothing to replay; this is the usual case for
  // numbering requests, which do not go back to the line start.
  if (from >= take_from_) return first;
  LinePrefix& p = r_.prefix_;
  const PageMemory& memory = walker_.memory();
  // The record may be extended forwards but not cut back. If the last segment started at 460, a
  // request for 400 in the same line must rebuild it, or effects of the cells from 400 to 460
  // would be applied too early.
  if (!(p.line_start == from && p.bytes == memory.data() && p.length == memory.file_length() && p.kind == kind_ &&
        take_from_ >= p.taken_from)) {
    p = LinePrefix{};
    p.bytes = memory.data();
    p.length = memory.file_length();
    p.kind = kind_;
    p.line_start = from;
    p.reached = first.index;
    // Each row begins with the rotation it stands for, so that a command which depends on rotation
    // sees the right starting state.
    for (int k = 0; k < 2; ++k) p.before.type.values[k].rotated = p.after.type.values[k].rotated = k == 1;
  }
  p.taken_from = take_from_;
  // Continues where the last segment stopped absorbing: in a line from 300, with starts at 400 and
  // then 460, the second call steps only over the cells between 400 and 460.
  Cell c = walker_.At(p.reached);
  while (p.usable && !c.at_end() && Off(c) < take_from_) c = Absorb(p, c);
  p.reached = c.index;
  if (!p.usable) return first;  // two Baselines before the start: walk the line whole
  ApplyEffect(p.before);
  // The Baseline is handled afresh for each segment, after the earlier effects and before the
  // later ones, as its scan depends on the current type, origin and mode. It lies before the
  // start, so it cannot end the segment.
  if (p.has_baseline) OnBaseline(walker_.At(p.baseline));
  ApplyEffect(p.after);
  return c;
}

void SegmentRun::Walk(Cell c) {
  while (!stopped_) {
    ++r_.cells_visited_;
    if (c.at_end()) {
      EndAtDataEnd();
      break;
    }
    const int32_t off = Off(c);
    const bool live = off >= take_from_;  // only what lies at or after the start ends a segment
    if (c.is_character()) {
      const uint16_t gb = TextCodeOf(c, kind_);
      // A character cell without a mapped code adds no text and does not touch the spacing.
      if (gb == 0) {
        c = walker_.Next(c);
        continue;
      }
      const Cell after = AfterText(walker_, c);
      if (live) OnCharacter(c, gb, after);
      c = after;
      continue;
    }
    if (ApplyTypeCommand(c, kind_, &r_.type_)) {
      c = walker_.Next(c);
      continue;
    }
    // Taken before the switch so that a case can redirect the walk past a region by replacing it.
    Cell next = walker_.Next(c);
    switch (c.op()) {
      case kBaseline:
        OnBaseline(c);
        break;
      case kPageEnd:
        // The first line of a new page must not be measured against the last line of the old one.
        prev_line_ = LineGeometry{};
        if (live && !(across_pages && mode != kSegmentContentsPrePass)) EndAt(Off(next));
        break;
      case OpWord(PageOp::LineBreak):
        if (live) EndAt(Off(next));
        break;
      case kVerticalOn:
        r_.vertical_ = true;
        break;
      case kVerticalOff:
        r_.vertical_ = false;
        break;
      case 0x80D0:
        if ((kind_ == 4 || kind_ == 7) && length() > 0) prev_line_ = LineGeometry{};
        break;
      case 0x80F4:
        r_.block_opened_ = true;
        if (IsOp(next, kVerticalOff)) r_.vertical_ = false;
        [[fallthrough]];
      case 0x80F0:
      case 0x80F3:
        // 0x80F4 falls through to here, and its vertical state was already settled above, so only
        // the other two codes clear it.
        if (c.op() != 0x80F4) r_.vertical_ = false;
        if (live) {
          SetEndFlag();
          RememberOrEnd(Off(next), mode == kSegmentContentsPrePass || mode == kSegmentContents);
        }
        break;
      case 0x80F5:
        r_.vertical_ = false;
        if (live) {
          SetEndFlag();
          // For other kinds 0x80F5 may raise the end flag, but the segment reads on.
          if (IsKind5Or6(kind_)) EndAt(Off(next));
        }
        break;
      case 0x80F2:
        if (IsKind5Or6(kind_)) r_.vertical_ = false;
        break;
      case 0x80FF:
        if (kind_ == 6) next = StepOverRegion(c, 0x80FF);
        break;
      case 0x8101:
        if (kind_ == 6) next = StepOverRegion(c, 0x8106);
        break;
      case 0x809A:
        if (live && skipped_here) EndAt(Off(next));
        break;
      case kSkipRegion:
        if (live) OnSkipRegion(c, &next);
        break;
      case 0x8063:
      case 0x8263:
        if (!IsKind5Or6(kind_)) spacing_.ForgetNumbered();
        break;
      default:
        break;
    }
    c = next;
  }
}

Cell SegmentRun::StepOverRegion(const Cell& c, uint16_t closing) {
  const Cell close = FindCommand(walker_, c, closing);
  if (close.at_end()) return close;  // no end: the walk ends at the data end
  return walker_.Next(close);
}

void SegmentRun::OnSkipRegion(const Cell& c, Cell* resume) {
  const Cell following = walker_.Next(c);
  // The region is read in place when it is empty, when pages are joined, when an earlier jump
  // still waits to be resumed, or when this segment has already jumped once. There is one set of
  // resume offsets, so a second jump would overwrite the first.
  if (IsOp(following, kPageEnd) || across_pages || r_.skip_pending_ || skipped_here) return;
  const Cell page_end = FindCommand(walker_, c, kPageEnd);
  if (page_end.at_end()) {  // the region runs to the data end: nothing follows to read first
    *resume = page_end;
    return;
  }
  skipped_here = true;
  // With title set, the next start already equals skipped_page_end_, so an ordinary follow-up call
  // goes straight on to resume_offset_ and the region is not read.
  r_.skip_resume_offset_ = title ? Off(page_end) : Off(following);
  r_.skipped_page_end_ = Off(page_end);
  // The text after the region continues the sentence, so its line is not compared with the one
  // before the jump.
  prev_line_ = LineGeometry{};
  *resume = walker_.Next(page_end);
  if (mode == kSegmentContentsPrePass) EndAt(Off(*resume));
}

void SegmentRun::OnCharacter(const Cell& c, uint16_t gb, const Cell& after) {
  const int32_t off = Off(c);
  const TypeState& t = r_.type_;
  const CharPlacement place = PlacementOf(c, gb, t, r_.line_pos_);

  PageRect box;
  // In a vertical run the two axes change places. With origin (100, 50), line position 900 and
  // place.x 300, a horizontal character has left 200 and top 850, a vertical one left 800 and top
  // 250.
  if (r_.InVerticalRun(off)) {
    box.left = r_.line_pos_ - r_.origin_x_;
    box.top = place.x - r_.origin_y_;
  } else {
    box.left = place.x - r_.origin_x_;
    box.top = r_.line_pos_ - r_.origin_y_;
  }
  box.right = box.left + t.width;
  box.bottom = box.top + t.height;

  bool one_byte;
  const uint16_t folded = Folded(gb, &one_byte);
  const SpacesBefore spaces = spacing_.Before(place);
  // Spaces and character go in together or not at all. At length 509, a two-byte character with
  // one space needs 3 bytes and would reach 512, so the segment ends before it and the spacing
  // state is not updated.
  const int needed = spaces.count() + (one_byte ? 1 : 2);
  // The field holds 511 bytes: a character that does not fit with its spaces starts the
  // next segment.
  if (static_cast<size_t>(length() + needed) > TextSegment::kMaxLength) {
    EndAt(off);
    return;
  }
  if (!has_first_) {
    has_first_ = true;
    seg_.first = off;
  }
  const int length_before = length();
  // This space belongs to no cell, hence the empty box and offset -1. The other spaces carry the
  // box and offset of the character they precede, so a cut at one of them resumes at that
  // character.
  if (spaces.numbered_gap) Append(' ', PageRect{}, -1);
  if (spaces.gap) Append(' ', box, off);
  if (spaces.style) Append(' ', box, off);
  if (one_byte) {
    Append(static_cast<char>(folded & 0xFF), box, off);
  } else {
    Append(static_cast<char>(LeadByte(folded)), box, off);
    Append(static_cast<char>(TrailByte(folded)), box, off);
  }
  spacing_.Took(place);
  last_gb_ = gb;

  const int32_t behind = Off(after);
  if (punctuation) {
    if (length() >= 510) {
      // Back to the last ASCII space, comma or full stop (never the first byte, so that the
      // next segment starts further on); none: the segment ends behind this character.
      int cut = -1;
      // Spaces with offset -1 are passed over because they give no place to resume. If the last
      // usable space is byte 490 with offset 2400, the text keeps 490 bytes and reading resumes at
      // 2400.
      for (int i = length() - 1; i >= 1; --i) {
        const char b = seg_.text[i];
        if ((b == ' ' || b == ',' || b == '.') && seg_.offsets[i] >= 0) {
          cut = i;
          break;
        }
      }
      int32_t at = behind;
      if (cut > 0) {
        at = seg_.offsets[cut];
        TruncateTo(cut);
      }
      RememberOrEnd(at, mode == kSegmentContents);
      return;
    }
    if (!sentence_end_seen_) {
      if (IsSentenceEnd(folded, contents_or_titles())) {
        sentence_end_seen_ = true;
        mark_end_ = behind;
        if (IsFullSentenceEnd(folded)) SetEndFlag();
      }
      // The segment stays open after the mark, since closing brackets may still follow.
      return;
    }
    if (IsClosingBracket(folded)) {
      mark_end_ = behind;
      return;
    }
    // In GB 2312, lead bytes 0xA1 to 0xA3 hold symbols and full-width forms, and kana and Chinese
    // characters start at 0xA4. Such a character, or an opening bracket, begins the next sentence,
    // so it is taken back out.
    if (IsOpeningBracket(folded) || (!one_byte && LeadByte(folded) >= 0xA4)) {
      TruncateTo(length_before);  // the character and the spaces put before it
      EndAt(mark_end_);
    }
    return;
  }
  const bool sentence_end = IsSentenceEnd(folded, contents_or_titles());
  // Without punctuation mode the segment ends right behind the mark. The stop at 510 bytes leaves
  // room for just one more byte, too little for a two-byte character, and does not raise the end
  // flag by itself.
  if (sentence_end || length() >= 510) {
    if (sentence_end && IsFullSentenceEnd(folded)) SetEndFlag();
    RememberOrEnd(behind, mode == kSegmentContents);
  }
}

LineGeometry SegmentRun::ScanLine(const Cell& baseline) const {
  const bool contents = mode == kSegmentContents;
  // A hit must match the type, mode and origin as well as the offset, because the same Baseline
  // scanned with another type size can give another geometry.
  for (const auto& s : r_.scanned_) {
    if (s.offset == Off(baseline) && s.bytes == walker_.memory().data() &&
        s.length == walker_.memory().file_length() && s.kind == kind_ && s.type == r_.type_ &&
        s.contents == contents && s.origin_x == r_.origin_x_ && s.origin_y == r_.origin_y_) {
      return s.line;
    }
  }
  LineGeometry g = ScanLineGeometry(walker_, baseline, r_.type_, r_.origin_x_, r_.origin_y_, contents,
                                    &r_.cells_visited_);
  auto& slot = r_.scanned_[r_.next_scanned_];
  // The two slots are filled in turn, so the older scan is the one replaced.
  r_.next_scanned_ = (r_.next_scanned_ + 1) % 2;
  slot = {Off(baseline), walker_.memory().data(), walker_.memory().file_length(), kind_, r_.type_, contents,
          r_.origin_x_, r_.origin_y_, g};
  return g;
}

void SegmentRun::OnBaseline(const Cell& c) {
  // Set before any early return, because the box of every character on this line is computed from
  // it.
  r_.line_pos_ = c.arg();
  const int32_t off = Off(c);
  // A line break at the very start of the walk, or before the start, never ends the segment:
  // the segment would be empty and its next would not move on.
  const bool live = off > take_from_;
  const int32_t y = c.arg() - r_.origin_y_;
  // Compares the distance in either direction: after a line at 1000, one at 1031 stays in the
  // segment and one at 1032 ends it.
  if (numbering && prev_line_.exists() && std::abs(y - prev_line_.line_y) >= 32 && live) {
    EndAt(off);
    return;
  }
  // Once a block has been opened, the line rules below no longer apply, and lines are neither
  // scanned nor compared.
  if (r_.block_opened_) return;
  const bool pattern = LinePatternFollows(walker_, c);
  // Keeps Latin words on two joined lines from running together. The space has no cell of its own
  // and is left out when the text is full.
  if (pattern && IsLatinTextCode(last_gb_) && last_gb_ != 0 && static_cast<size_t>(length()) < TextSegment::kMaxLength) {
    Append(' ', PageRect{}, -1);
  }
  const LineGeometry line = ScanLine(c);
  if (mode == kSegmentContents && line.exists()) {
    const LineGeometry last = r_.last_contents_line_;
    // Kept in the reader so that the comparison reaches across segments, and replaced before the
    // test, so the segment that starts at this line is not measured against the old one again.
    // With a height of 108 the limit is 27: a shift of 27 stays, 28 ends.
    r_.last_contents_line_ = line;
    if (last.exists() && std::abs(line.line_y - last.line_y) > line.height / 4 && live) {
      EndAt(off);
      return;
    }
  }
  bool breaks = line.exists() && prev_line_.exists() && LineBreaksFrom(prev_line_, line);
  if (last_gb_ == 0xA1AD && pattern) breaks = true;
  if (breaks) {
    prev_line_ = LineGeometry{};
    if (live) {
      // After a jump over a region the break ends the segment at once, because next is then needed
      // for going back to the region.
      RememberOrEnd(off, mode == kSegmentContents && !skipped_here);
      if (stopped_) return;
    }
  }
  // A line without text leaves the previous one in place, so the next line with text is compared
  // with the last that had some.
  if (line.exists()) prev_line_ = line;
}

void CPageTextReader::AttachPage(const PageMemory& memory, PageFileKind kind) {
  kind_ = kind;
  data_size_ = static_cast<int64_t>(memory.data_size());
  type_ = TypeState{};
  line_pos_ = 0;
  last_contents_line_ = LineGeometry{};
  block_opened_ = false;
  skip_pending_ = false;
  skip_resume_offset_ = skipped_page_end_ = resume_offset_ = 0;
  vertical_ = false;
  vertical_ranges_.clear();
  // The caches are keyed by address and length, not by content. A new page memory could reuse
  // both, so old entries have to be dropped here.
  for (auto& s : scanned_) s = ScannedLine{};
  prefix_ = LinePrefix{};
  line_start_memo_ = LineStartMemo{};
  cells_visited_ = 0;
  first_line_offset_ = static_cast<int32_t>(data_size_);

  CellWalker walker(memory, kind, Stepping::kReaders);
  const size_t header = static_cast<size_t>(std::max(0, GetHeaderSize(kind)));
  bool open = false;
  VerticalRange range;
  bool found_line = false;
  for (Cell c = walker.At(header / 2); !c.at_end();) {
    if (c.is_character()) {
      c = TextCodeOf(c, kind) ? AfterText(walker, c) : walker.Next(c);
      continue;
    }
    const Cell command = c;
    c = walker.Next(c);
    if (!found_line && (command.op() == kBaseline || command.op() == kVerticalOn)) {
      found_line = true;
      first_line_offset_ = Off(command);
    }
    // A second VerticalOn inside an open run is ignored, so the run keeps its first start. A run
    // that is never closed is not recorded.
    if (command.op() == kVerticalOn && !open) {
      open = true;
      range.start = Off(command);
    } else if (command.op() == kVerticalOff && open) {
      open = false;
      range.end = Off(command);
      vertical_ranges_.push_back(range);
    }
  }
}

bool CPageTextReader::InVerticalRun(int32_t offset) const {
  // Ranges are in stream order and do not overlap.
  auto it = std::upper_bound(vertical_ranges_.begin(), vertical_ranges_.end(), offset,
                             [](int32_t o, const VerticalRange& r) { return o < r.start; });
  // Only the last range that starts at or before the offset can hold it. With runs 100-200 and
  // 300-400, offset 250 is checked against the first and fails, while 200 passes.
  if (it == vertical_ranges_.begin()) return false;
  --it;
  return offset <= it->end;
}

int32_t CPageTextReader::SegmentLineStart(const PageMemory& memory, int32_t from, int32_t header) const {
  const int32_t floor = std::max(header, first_line_offset_);
  int32_t start = from;
  if (from > floor) {
    LineStartMemo& m = line_start_memo_;
    const bool same = m.bytes == memory.data() && m.length == memory.file_length() && m.floor == floor;
    std::optional<int32_t> known;
    // The shortcut needs the same 4-byte phase, otherwise the two walks would look at different
    // words, and a last answer that lies before the last start.
    if (same && from > m.from && (from - m.from) % 4 == 0 && m.result < m.from) {
      // Walk back only to the last start; from there on the last walk's answer holds, unless
      // the cell at the last start stops this walk (a PageEnd or SkipRegion counts behind it).
      known = LineStartBack(memory, from, m.from + 4, true);
      const uint16_t w = memory.WordAtByte(static_cast<size_t>(m.from));
      // With a last start of 400 and result 300, a walk from 460 that meets nothing stops at 404.
      // An ordinary word at 400 then gives 300, while a PageEnd there gives 404.
      if (*known == m.from + 4 && memory.WordAtByte(static_cast<size_t>(m.from + 4)) != kBaseline) {
        known = (w == kBaseline) ? m.from : (w == kPageEnd || w == kSkipRegion) ? m.from + 4 : m.result;
      }
    }
    start = known ? *known : LineStartBack(memory, from, floor, true);
    m = LineStartMemo{memory.data(), memory.file_length(), from, floor, start};
  }
  // An offset before the first line is moved up to it. With no line on the page this is the data
  // size, so the walk starts at the end of the data.
  start = std::max(start, first_line_offset_);
  return start;
}

void CPageTextReader::ExtractSegment(const PageMemory& memory, PageFileKind kind, const SegmentRequest& request,
                                     TextSegment* out) {
  TextSegment& seg = *out;
  seg.Clear();
  int32_t start = request.offset;
  const int segment_mode = request.mode;
  kind_ = kind;
  data_size_ = static_cast<int64_t>(memory.data_size());
  origin_x_ = ReadersUseOrigin(kind) ? memory.origin_x() : 0;
  origin_y_ = ReadersUseOrigin(kind) ? memory.origin_y() : 0;
  const int32_t data_size = static_cast<int32_t>(data_size_);

  // If the region starts at 500, its PageEnd is at 700 and the sentence around it ended at 900,
  // calls starting below 700 read the region, and the first one at or beyond 700 is moved to 900.
  if (!request.across_pages && skip_pending_ && start >= skipped_page_end_ && segment_mode != kSegmentContents) {
    start = resume_offset_;
    skip_pending_ = false;
  }
  const int32_t header = std::max(0, GetHeaderSize(kind));
  start = std::max(start, header);
  if (start >= data_size) {
    seg.end = seg.next = data_size;
    seg.font = type_.font;
    seg.width = type_.width;
    seg.height = type_.height;
    return;
  }

  int32_t walk_from = request.numbering ? start : SegmentLineStart(memory, start, header);
  // A vertical run opened just before the line starts there.
  for (int32_t p = walk_from - 4; p >= header && p >= walk_from - 64; p -= 4) {
    const uint16_t w = memory.WordAtByte(static_cast<size_t>(p));
    // A VerticalOn before the PageEnd belongs to the previous page. The search goes back at most
    // 64 bytes.
    if (w == kPageEnd) break;
    if (w == kVerticalOn) {
      walk_from = p;
      break;
    }
  }

  SegmentRun run(*this, memory, kind, seg, start);
  run.across_pages = request.across_pages;
  run.punctuation = request.punctuation;
  run.mode = segment_mode;
  run.title = request.title;
  run.numbering = request.numbering;
  run.leader_order = request.leader_order;
  // The request's fields must be set by now, because the prefix may already handle a Baseline,
  // which depends on the mode.
  run.Walk(run.PassPrefix(walk_from));

  seg.end = run.end;
  // A jump takes priority over reaching the data end: next goes back to the region, while the end
  // of the sentence is kept for the later resume.
  if (run.skipped_here) {
    skip_pending_ = true;
    resume_offset_ = run.end;
    seg.next = skip_resume_offset_;
  } else if (run.reached_end) {
    seg.next = data_size;
  } else {
    seg.next = run.has_remembered ? run.remembered : run.end;
  }
  if (!run.skipped_here && seg.next <= start) {
    // Every end lies behind the start; this only guards the loops of callers.
    CellWalker walker(memory, kind, Stepping::kReaders);
    const Cell at = walker.At(static_cast<size_t>(start) / 2);
    seg.next = at.at_end() ? data_size : static_cast<int32_t>(2 * at.next());
  }
  // These are the values in force where the walk stopped, not those of the segment's first
  // character.
  seg.font = type_.font;
  seg.width = type_.width;
  seg.height = type_.height;
}

std::string CPageTextReader::GetRangeText(const PageMemory& memory, PageFileKind kind, int32_t from,
                                          int32_t to) const {
  std::string out;
  const int32_t header = std::max(0, GetHeaderSize(kind));
  from = std::max(from, header);
  const int32_t data_size = static_cast<int32_t>(memory.data_size());
  if (from >= data_size || from >= to) return out;
  const int32_t floor = std::max(header, first_line_offset_);
  const int32_t walk_from = from > floor ? std::max(LineStartBack(memory, from, floor, true), header) : from;

  CellWalker walker(memory, kind, Stepping::kReaders);
  CharSpacing spacing(kind);
  TypeState t = type_;
  int32_t line_pos = line_pos_;
  Cell c = walker.At(static_cast<size_t>(walk_from) / 2);
  // Cells before the range are still walked for their type commands and Baselines, so the first
  // character taken is placed with the sizes of its line.
  while (!c.at_end() && Off(c) < to) {
    if (c.is_character()) {
      const uint16_t gb = TextCodeOf(c, kind);
      if (gb == 0) {
        c = walker.Next(c);
        continue;
      }
      if (Off(c) >= from) {
        if (out.size() > 896) break;
        const CharPlacement place = PlacementOf(c, gb, t, line_pos);
        bool one_byte;
        const uint16_t folded = Folded(gb, &one_byte);
        const SpacesBefore spaces = spacing.Before(place);
        if (out.size() + spaces.count() + (one_byte ? 1 : 2) > static_cast<size_t>(kMaxRangeText)) break;
        out.append(static_cast<size_t>(spaces.count()), ' ');
        if (one_byte) {
          out.push_back(static_cast<char>(folded & 0xFF));
        } else {
          out.push_back(static_cast<char>(LeadByte(folded)));
          out.push_back(static_cast<char>(TrailByte(folded)));
        }
        spacing.Took(place);
      }
      c = AfterText(walker, c);
      continue;
    }
    if (ApplyTypeCommand(c, kind, &t)) {
      c = walker.Next(c);
      continue;
    }
    switch (c.op()) {
      case kBaseline:
        line_pos = c.arg();
        break;
      case kSkipRegion: {
        // Text in a skipped region is left out here and not returned to later. If the region
        // reaches the end of the range or of the data, the text stops before it.
        const Cell page_end = FindCommand(walker, c, kPageEnd);
        if (page_end.at_end() || Off(page_end) >= to) return StripLeadingSpaces(std::move(out));
        c = page_end;
        break;
      }
      case 0x8063:
      case 0x8263:
        if (!IsKind5Or6(kind)) spacing.ForgetNumbered();
        break;
      default:
        break;
    }
    c = walker.Next(c);
  }
  return StripLeadingSpaces(std::move(out));
}

CharCounts CPageTextReader::CountChars(const PageMemory& memory, PageFileKind kind, int64_t data_size) {
  CharCounts counts;
  CellWalker walker(memory, kind, Stepping::kReaders);
  // A data size that is negative or smaller than the header gives zero counts.
  const int64_t limit = std::min<int64_t>(data_size, static_cast<int64_t>(memory.data_size()));
  const size_t header = static_cast<size_t>(std::max(0, GetHeaderSize(kind)));
  for (Cell c = walker.At(header / 2); !c.at_end() && static_cast<int64_t>(c.byte_offset()) < limit;) {
    const uint16_t gb = TextCodeOf(c, kind);
    if (gb == 0) {
      c = walker.Next(c);
      continue;
    }
    // Folding writes through its pointer, so it works on a copy; only whether the character folded
    // to one byte matters here.
    uint16_t folded = gb;
    if (FoldFullWidth(&folded)) ++counts.narrow;
    else ++counts.wide;
    c = AfterText(walker, c);
  }
  counts.total = counts.wide + counts.narrow;
  return counts;
}

int32_t CPageTextReader::FindLineStart(const PageMemory& memory, int32_t offset) {
  offset = static_cast<int32_t>(std::min<int64_t>(offset, static_cast<int64_t>(memory.data_size())));
  // Only words a multiple of 4 bytes away are tested: from 206 the walk sees 202 and 198 and
  // passes over a Baseline at 200. Offset 0 is not tested, so a result of 0 means that none was
  // found.
  for (int32_t p = offset; p > 0; p -= 4) {
    if (memory.WordAtByte(static_cast<size_t>(p)) == kBaseline) return p;
  }
  return 0;
}

}  // namespace quorvex
