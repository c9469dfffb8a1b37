// The contents check: the pre-pass collects every contents line (it holds the leader "………")
// with its title and page; the second pass looks for each entry's title at the start of body
// segments and compares the printed page; the finish turns entries never found, entries found
// only on a wrong page and those entries' body headings into suspect marks, linked in pairs.
#include <cstdlib>

#include "platform/gbk.h"
#include "proof/proof_checker.h"
#include "proof/word_cut.h"

namespace quorvex {

namespace {

constexpr std::string_view kContentsLeader = "\xA1\xAD\xA1\xAD\xA1\xAD";
constexpr CharValue kEllipsis = 0xA1AD, kFullBlank = 0xA1A1, kOpenParen = 0xA3A8, kCloseParen = 0xA3A9;

bool IsFullWidthDigit(CharValue c) { return c >= 0xA3B0 && c <= 0xA3B9; }
bool IsAsciiDigit(unsigned char b) { return b >= '0' && b <= '9'; }

}  // namespace

// The application's table comes first, then structure_, then the checker's own. The choice is made
// on each call, so collecting, matching and flushing share a table only while app_ and structure_
// stay the same.
std::vector<MarkRecord>& CProofChecker::StructureTable() {
  if (app_) {
    if (std::vector<MarkRecord>* t = app_->StructureMarks()) return *t;
  }
  return structure_ ? *structure_ : own_structure_;
}

// When memory runs out, push_back leaves the table as it was; structure_failed_ keeps the fact,
// and false makes CollectContents stop and MatchBodyHeading answer -1.
bool CProofChecker::AddStructureMark(const MarkRecord& record) {
  try {
    StructureTable().push_back(record);
    return true;
  } catch (const std::bad_alloc&) {
    structure_failed_ = true;
    return false;
  }
}

// The word is cut at the first zero byte, then to the length WordCutLength gives. The sentence is
// taken from the segment's beginning, not from s; CheckContents reads the entry's title out of it
// again, so it has to keep the title and some text after it.
MarkRecord CProofChecker::StructureRecord(const TextSegment& segment, size_t s, size_t n) const {
  std::string_view part = std::string_view(segment.text).substr(s, n);
  part = part.substr(0, part.find('\0'));
  MarkRecord m = MarkOfBytes(segment, s, WordCutLength(part), WrapFields::Leave);
  m.markClass = ClassValue(MarkClass::Suspect);
  if (s < segment.rects.size()) {
    m.caretX = segment.rects[s].left;
    m.caretY = segment.rects[s].top;
  }
  m.stepStart = segment.first;
  m.charIndex = CharsBefore(segment.text, s);
  m.sentence = FitField(segment.text, MarkRecord::kSentenceBytes);
  return m;
}

// Works in two passes: the first finds A, the last byte index the title may reach; the second
// collects characters, dropping blanks and line breaks. For "Intro 12" with the leader at byte 8,
// the first steps back over "12" and the space to A = 4, and the second gives "Intro" with
// scan_end 5.
bool CProofChecker::ExtractTitleText(std::string_view text, std::string* title, size_t* title_start,
                                     size_t* scan_end) {
  const size_t L = text.size();
  auto char_at = [&](size_t i, size_t* len) -> CharValue {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80 && i + 1 < L) {
      *len = 2;
      return static_cast<CharValue>(b << 8 | static_cast<unsigned char>(text[i + 1]));
    }
    *len = 1;
    return b;
  };
  // First pass: a page number right before the leader limits the title.
  int64_t A = static_cast<int64_t>(L);
  unsigned char last_seen = 0;
  for (size_t i = 0, len = 0; i < L; i += len) {
    const CharValue c = char_at(i, &len);
    if (c == kEllipsis && IsAsciiDigit(last_seen)) {
      int64_t j = static_cast<int64_t>(i) - 1;
      while (j >= 0 && (text[j] == ' ' || IsAsciiDigit(static_cast<unsigned char>(text[j])))) --j;
      A = j;
      break;
    }
    if (c == ' ' || c == '\r' || c == '\n' || c == kFullBlank || c == kEllipsis) continue;
    last_seen = static_cast<unsigned char>(text[i + len - 1]);
  }
  // Second pass: the title.
  title->clear();
  *title_start = 0;
  bool started = false, skipping = false, ended = false;
  size_t i = 0, after_last = 0, len = 0;
  for (; i < L && static_cast<int64_t>(i) <= A; i += len) {
    const CharValue c = char_at(i, &len);
    after_last = i + len;
    if (c == 0) {
      ended = true;
      break;
    }
    if (len == 2) {
      const bool special = c == kOpenParen || c == kCloseParen || c == kEllipsis || IsFullWidthDigit(c);
      if (!started && special) {
        if (c == kOpenParen || IsFullWidthDigit(c)) skipping = true;
        if (c == kCloseParen) skipping = false;
        continue;
      }
      if (started && special) {
        ended = true;
        break;
      }
      if (skipping || c == kFullBlank) continue;
    } else {
      // Before the title starts, a part in parentheses is left out: "(3)Scope" gives "Scope" with
      // title_start 3. Once it has started, a parenthesis ends it.
      if (!started && (c == '(' || c == ')')) {
        skipping = c == '(';
        continue;
      }
      if (started && (c == '(' || c == ')')) {
        ended = true;
        break;
      }
      if (skipping || c == ' ' || c == '\r' || c == '\n') continue;
    }
    if (!started) {
      started = true;
      *title_start = i;
    }
    title->append(text.substr(i, len));
  }
  *scan_end = i;
  (void)ended;
  // False for a title that runs to the end of the text, as a plain body heading does, although
  // title and title_start are filled then too.
  return !title->empty() && after_last < L;
}

bool CProofChecker::ParseContentsLine(std::string_view text, int32_t* page, size_t* title_start, size_t* scan_end,
                                      size_t start_index) {
  *page = kNoPrintedPage;
  *title_start = *scan_end = 0;
  if (start_index >= text.size()) return false;
  const std::string_view rest = text.substr(start_index);
  const size_t leader = rest.find(kContentsLeader);
  if (leader == std::string_view::npos || leader == 0) return false;
  std::string title;
  size_t t = 0, e = 0;
  if (!ExtractTitleText(rest, &title, &t, &e)) return false;
  *title_start = start_index + t;
  *scan_end = start_index + e;
  // e stands where the title stopped, which may be the leader or a number in front of it, so the
  // page is read from there; 0 counts as no page.
  const int32_t p = ParsePageNumber(rest.substr(e));
  *page = p == 0 ? kNoPrintedPage : p;
  return true;
}

void CProofChecker::CollectContents(const TextSegment& segment) {
  const size_t L = segment.text.size();
  size_t p = 0;
  while (p < L) {
    int32_t page = 0;
    size_t t = 0, e = 0;
    if (!ParseContentsLine(segment.text, &page, &t, &e, p)) return;
    if (e <= t) return;
    MarkRecord r = StructureRecord(segment, t, e - t);
    r.tocPage = page;
    // An entry starts out as missing; CheckContents clears or changes this when it meets the title
    // in the body.
    r.flags = MarkFlags::TocChapterMissing;
    r.isBodyHeading = 0;
    r.link = -1;
    if (!AddStructureMark(r)) return;
    p = e;
  }
}

// Records the body heading found on a page other than the one its entry gives. Leading ASCII is
// left out of the search, so "1.2概述" is looked up as "概述"; an all-ASCII title is used whole. The
// title has lost its blanks, so a heading with blanks inside may not be found, and then the whole
// segment is marked.
int32_t CProofChecker::MatchBodyHeading(const TextSegment& segment, int32_t entry_start, std::string_view title) {
  std::string_view k = title;
  for (size_t i = 0; i < title.size(); i += gbk::CharLengthLoose(title, i)) {
    if (static_cast<unsigned char>(title[i]) >= 0x80) {
      k = title.substr(i);
      break;
    }
  }
  size_t s = segment.text.find(k), n = k.size();
  if (s == std::string::npos) {
    s = 0;
    n = segment.text.size();
  }
  if (n == 0) return -1;
  MarkRecord r = StructureRecord(segment, s, n);
  r.tocPage = kNoPrintedPage;
  r.isBodyHeading = 1;
  r.link = entry_start;
  r.flags = MarkFlags::BodyChapterLinked;
  if (!AddStructureMark(r)) return -1;
  return segment.first;
}

void CProofChecker::CheckContents(const TextSegment& segment) {
  std::vector<MarkRecord>& table = StructureTable();
  if (table.empty() || segment.text.find(kContentsLeader) != std::string::npos) return;
  std::string T;
  size_t ts = 0, te = 0;
  // The result is not needed: it is false for a heading with nothing after it, yet T holds the
  // text.
  ExtractTitleText(segment.text, &T, &ts, &te);
  const int32_t P = PrintedPageOf(PageOfOffset(segment.first));
  // Records appended by this loop are visited too; indices stay valid when the table grows.
  for (size_t i = 0; i < table.size(); ++i) {
    const MarkRecord& r = table[i];
    // Passes over body headings, settled entries (flags 0) and entries within 512 of this
    // segment's start, so that an entry's own surroundings are not taken for its heading.
    if (r.isBodyHeading == 1 || r.flags == 0 || std::abs(r.FirstPos() - segment.first) <= 512) continue;
    std::string U;
    size_t us = 0, ue = 0;
    if (!ExtractTitleText(r.sentence, &U, &us, &ue)) continue;
    // Both titles are without blanks, so spacing does not matter; the body text may go on after
    // the title.
    if (!std::string_view(T).starts_with(U)) continue;
    // An entry without a page is settled by a title match alone. One marked as page-wrong stays
    // open, so a later segment on the right page can still clear it.
    if (r.tocPage == P || r.tocPage == kNoPrintedPage) {
      table[i].flags = 0;
    } else {
      // Copied before the call because MatchBodyHeading appends to the table, which may move its
      // storage and leave r dangling; the entry is then reached by index again.
      const int32_t entry_start = r.segStart;
      table[i].flags = MarkFlags::TocPageWrong;
      const int32_t link = MatchBodyHeading(segment, entry_start, U);
      table[i].link = link;
    }
  }
}

namespace {

void AppendResult(OptionalMarkBlock& results, const MarkRecord& r) {
  if (r.markClass < 1) return;
  if (!results) results = NewMarkBlock();
  results->records.push_back(r);
  if (r.markClass == ClassValue(MarkClass::Error)) ++results->header.errors;
  if (r.markClass == ClassValue(MarkClass::Suspect)) ++results->header.suspects;
}

}  // namespace

// A body heading is put out only along with an entry that is still open and whose segStart it
// links to. If an entry was first met on a wrong page and later settled, its flags are 0 and the
// heading recorded earlier drops out too.
void CProofChecker::FlushContentsMarks(OptionalMarkBlock& results) {
  const std::vector<MarkRecord>& table = StructureTable();
  for (const MarkRecord& r : table) {
    if (r.flags != 1 && r.flags != 2 && r.flags != 0x20 && r.flags != 0x40) continue;
    bool take = r.isBodyHeading == 0;
    if (!take) {
      for (const MarkRecord& q : table) {
        if (&q != &r && q.isBodyHeading == 0 && q.flags != 0 && q.segStart == r.link) {
          take = true;
          break;
        }
      }
    }
    if (take) AppendResult(results, r);
  }
}

void CProofChecker::CollectTitles(const TextSegment& segment) {
  const int level = TitleLevel(segment.text);
  if (level == 0) return;
  int32_t page = 0;
  size_t t = 0, e = 0;
  // A contents line can also read as a heading of some level; it is kept out so that it does not
  // count in the comparison of formats.
  if (ParseContentsLine(segment.text, &page, &t, &e, 0)) return;
  const size_t n = segment.text.size();
  if (n == 0) return;
  MarkRecord r = StructureRecord(segment, 0, n);
  r.titleLevel = level;
  r.titleFont = segment.font;
  r.titleWidth = segment.width;
  r.titleHeight = segment.height;
  r.isBodyHeading = 0;
  r.link = -1;
  AddStructureMark(r);
}

// Reports a heading that agrees with no more headings of its level than it differs from. Of four
// that differ only in font, three alike and one odd, the odd one has 3 differences and 0
// agreements and is reported; the others have 1 and 2 and are not. When a level has just two and
// they differ, both are reported.
void CProofChecker::FlushTitleMarks(OptionalMarkBlock& results) {
  std::vector<MarkRecord>& table = StructureTable();
  for (size_t i = 0; i < table.size(); ++i) {
    MarkRecord& r = table[i];
    r.titleDiffers = r.titleAgrees = 0;
    int32_t flags = 0;
    for (size_t j = 0; j < table.size(); ++j) {
      const MarkRecord& q = table[j];
      if (j == i || q.titleLevel != r.titleLevel) continue;
      const int32_t d = (q.titleFont != r.titleFont ? MarkFlags::TitleFontDiffers : 0) |
                        (q.titleWidth != r.titleWidth ? MarkFlags::TitleWidthDiffers : 0) |
                        (q.titleHeight != r.titleHeight ? MarkFlags::TitleHeightDiffers : 0);
      if (d) {
        ++r.titleDiffers;
        flags |= d;
      } else {
        ++r.titleAgrees;
      }
    }
    // The marked heading carries every way it differs from the others of its level.
    if (flags) r.flags = flags;
    if (r.titleDiffers > 0 && r.titleAgrees <= r.titleDiffers) AppendResult(results, r);
  }
}

}  // namespace quorvex
