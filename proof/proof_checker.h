// CProofChecker: walks the running text of one page memory segment by segment, runs the
// checks that the run's kind selects on each segment, and hands their marks out one call at
// a time. It also answers the page questions of a run and of the report builders (which page
// holds an offset, which printed number a page carries, the text of a range).
//
// One checker per run (and short-lived ones for page lookups and reports, which never step).
// It owns its segment source, its mark queue and its pending bracket openers, so one run sees
// one queue and nothing is shared between checkers. Single-threaded (the UI thread).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "proof/check_kind.h"
#include "proof/check_lexicon.h"
#include "proof/segment_source.h"
#include "proof/mark_block.h"
#include "proof/checker_page_table.h"
#include "proof/mark_geometry.h"
#include "proof/mark_queue.h"
#include "proof/mark_record.h"
#include "proof/new_word_scratch.h"

namespace quorvex {

// The settings a checker reads at every step.
struct CheckerSettings {
  uint16_t checkKind = 0;         // m_nCheckKind (a CheckKind value)
  bool optionChkChar = false;     // m_bOptionChkChar: punctuation inside the full check
  bool optionLeaderSort = false;  // m_bOptionLeaderSort: leader order inside the full check
  bool findAllMark = true;        // m_bFindAllMark: the hits a find hands out are valid marks
  LexiconCheckOptions lexicon;
};

// What a checker reads of the program and tells it: the settings of the moment and the end of
// the text (the leader check starts over). The application object is the host of every run.
class CheckerHost {
 public:
  virtual ~CheckerHost() = default;
  virtual CheckerSettings CurrentCheckerSettings() const = 0;
  virtual void ResetLeaderPositions() = 0;
  // The names of the leader table in their expected order (read once per run).
  virtual std::vector<std::string> LeaderNames() const { return {}; }
  // The entries of cz\find.lib (deciphered) and the search strings of the batch find or
  // find-all under way, each read once at the start of the run.
  virtual std::vector<std::string> MeasurementSymbols() const { return {}; }
  virtual std::vector<std::string> FindKeywords() const { return {}; }
  // The structure table of the contents and title checks, which lasts from one run to the
  // next (the contents check's two passes); none: the checker keeps one of its own.
  virtual std::vector<MarkRecord>* StructureMarks() { return nullptr; }
};

// One remembered sentence of the repeated-sentence check.
struct SentenceSignature {
  int32_t weightedSum = 0;  // sum of weight[i % 16] x (signed) byte i, 32-bit wrap-around
  uint16_t length = 0;      // bytes of the text
  uint16_t byteSum = 0;     // sum of the (signed) bytes, kept in 16 bits
  int32_t firstOffset = 0;  // page-memory offset of the text's first byte
  int32_t lastOffset = 0;   // and of its last byte
  int32_t used = 0;         // 1 once marked as the earlier occurrence of a repeat
};

// A caption read at the start of a line: numbers N (and M of a two-part number, else 0) and
// the bytes [start, end) from the caption word to the end of its last number.
struct Caption {
  int32_t first = 0;
  int32_t second = 0;
  size_t start = 0;
  size_t end = 0;
};

// A 16-bit character value: a two-byte GBK character as lead x 256 + trail, one byte as itself.
using CharValue = uint16_t;

class CProofChecker {
 public:
  struct Services {
    std::unique_ptr<SegmentSource> segments;  // none: a page-text reader of its own
    CheckLexicon* lexicon = nullptr;          // not owned; none: the lexicon library (Korv*)
    CheckerHost* app = nullptr;               // not owned; settings and leader positions
    CheckerSettings settings;                 // used when there is no app
    std::vector<std::string> leaders;         // leader names, used when there is no app
    std::vector<std::string> symbols;         // measurement symbols, used when there is no app
    std::vector<std::string> keywords;        // search strings of a find, used when there is no app
    std::vector<MarkRecord>* structure = nullptr;  // structure table when there is no app
  };

  static constexpr int kPairs = 13;  // bracket pairs of the punctuation check

  // Builds the page tables of `memory` (which must outlive the checker) and positions the
  // checker at the start of the segment holding `start_offset` (a byte offset; at or before
  // the header: the end of the header).
  CProofChecker(const PageMemory& memory, PageFileKind kind, int32_t start_offset, Services services);
  CProofChecker(const CProofChecker&) = delete;
  CProofChecker& operator=(const CProofChecker&) = delete;

  // Frees the page tables (counts back to 0) and closes the new-word scratch file.
  void FreeBuffers();
  // Start of a run: queue emptied and reset, pending openers reset, balance counters 0.
  void ResetMarkQueue();
  static void InitMark(MarkRecord& record) { quorvex::InitMark(record); }

  // One slice for the kinds 0 to 3 and 8 to 12. markClass of the record: 1 or 2 a mark,
  // 0 nothing in this slice, -1 the end of the text.
  MarkRecord NextMark();
  // One slice of batch find and find-all in the page file: the queue first, else one segment
  // through FindListWords. Class 1 or more a hit, 0 a segment without one, -1 the end.
  MarkRecord NextFindMark();

  // --- find in page ---------------------------------------------------------------------------
  // The next occurrence of `text` (GBK, ASCII letters in either case) from the checker's
  // position on, on a character boundary of a segment: 1 with *hit filled (the caret box of the
  // occurrence and its Suspect mark) and the position just behind the occurrence's first cell,
  // or -1 at the end of the text with the position at the end. The position never moves back:
  // an occurrence whose first cell lies before it is not found again.
  struct FindHit {
    int32_t x = 0, y = 0;           // left and top of the first byte's box, page units
    int32_t width = 0, height = 0;  // to the right and bottom of the last byte's box (108 when negative)
    int32_t page = 0;
    MarkRecord mark;
  };
  int FindNext(std::string_view text, FindHit* hit);
  // Where the next FindNext starts (at or before the header: the end of the header).
  void SetFindPosition(int32_t offset) { m_nCurPos = std::max(offset, header_size_); }

  int32_t PageOfOffset(int32_t offset) const { return pages_.PageOfOffset(offset); }
  int32_t PrintedPageOf(int32_t page) const { return pages_.PrintedPageOf(page); }
  // Plain text of the characters whose cells lie in [from, to).
  std::string RangeText(int32_t from, int32_t to) { return segments_->RangeText(from, to); }
  // "," ":" ";" "." "!" "?" and their full-width forms; with `strong` the stops "." "!" "?"
  // "！" "？" do not count ("。" does).
  static bool IsClausePunct(CharValue c, bool strong);
  void ResetNumbering();

  // --- steps (one segment each, the step contract: marks appended to the queue while it holds
  // fewer than 40, the first appended returned, else a record of class 0) ----------------------
  MarkRecord CheckPunctuation(const TextSegment& segment);
  // With `read_ahead` (the request the segment was read with), the segment is judged in a
  // batch with the segments after it (ReadWordsAhead), else on its own.
  MarkRecord CheckWrongWords(const TextSegment& segment, const SegmentRequest* read_ahead = nullptr);
  // The text of a segment that the lexicon judges (without its line end); empty when the
  // segment is too short to be judged.
  static std::string_view WrongWordText(const TextSegment& segment);
  // The lexicon judges `segment` (read with `request`) and the segments after it in one batch,
  // side by side; their findings go to words_ahead_.
  void ReadWordsAhead(SegmentRequest request, const TextSegment& segment, const LexiconCheckOptions& options,
                      uint64_t user_files);
  // The first occurrence of each measurement symbol in the segment text, marked where it stands
  // as a symbol of its own (see find_check.cc for the rule).
  MarkRecord CheckMeasurementSymbols(const TextSegment& segment);
  // Every occurrence of every search string of the run's find on a character boundary.
  MarkRecord FindListWords(const TextSegment& segment);
  // A sentence met a second time: the earlier occurrence (once) and this one are marked.
  MarkRecord CheckRepeatedSentence(const TextSegment& segment);
  // Figure, table and formula captions whose number does not follow the one before.
  MarkRecord CheckNumbering(const TextSegment& segment);
  // Names of the leader table standing out of the table's order within a block of text.
  MarkRecord CheckLeaderNames(const TextSegment& segment);
  // Contents pre-pass: the segment's contents entries into the structure table.
  void CollectContents(const TextSegment& segment);
  // Contents check: entries whose title starts this body segment are settled by its page.
  void CheckContents(const TextSegment& segment);
  // Title check: a heading segment into the structure table with its level, font and size.
  void CollectTitles(const TextSegment& segment);
  // End of the contents check and of the title check: their marks appended to `results`
  // (a block is made when there is none and a mark is added).
  void FlushContentsMarks(OptionalMarkBlock& results);
  void FlushTitleMarks(OptionalMarkBlock& results);

  // --- contents ------------------------------------------------------------------------------
  // One contents entry at or after `start_index`: its page (0x70FF none) and title bytes.
  static bool ParseContentsLine(std::string_view text, int32_t* page, size_t* title_start, size_t* scan_end,
                                size_t start_index);
  // The title of a line without blanks, leading bracketed enumerations and the page number.
  static bool ExtractTitleText(std::string_view text, std::string* title, size_t* title_start, size_t* scan_end);
  bool AddStructureMark(const MarkRecord& record);
  // The body heading of an entry found on a wrong page; its segStart, -1 when none was added.
  int32_t MatchBodyHeading(const TextSegment& segment, int32_t entry_start, std::string_view title);
  std::vector<MarkRecord>& StructureTable();
  bool structure_failed() const { return structure_failed_; }

  // --- repeated sentences ------------------------------------------------------------------
  static SentenceSignature ComputeSignature(const TextSegment& segment);
  // The remembered entry equal to `s` (weighted sum, length and byte sum), the first one kept.
  bool FindSignature(const SentenceSignature& s, SentenceSignature** found);
  void AddSignature(const SentenceSignature& s);
  // The mark of a remembered sentence, read again from the page text.
  MarkRecord MakeRepeatMark(const SentenceSignature& entry);
  int signature_count() const { return static_cast<int>(m_hSignatures.size()); }

  // --- numbering -----------------------------------------------------------------------------
  // 0 no caption (or one in running text), 1 a caption with the right number, `type` (2 figure,
  // 3 table, 4 formula) a wrong one; *start and *end the caption's bytes in `text`.
  int CheckCaptionNumber(int type, std::string_view text, size_t* start, size_t* end, size_t start_index,
                         const PageRect& box);
  // The caption of `type` at the start of `text`; false when there is none.
  static bool ParseCaption(int type, std::string_view text, Caption* caption);
  static bool ParseCaptionInLine(std::string_view word, std::string_view text, size_t word_start, Caption* caption);
  // The first number in text[from, to): ASCII or full-width digits, at most 6 bytes of them
  // (more gives 0). *length = bytes consumed from `from`.
  static int32_t ParseNumber(std::string_view text, size_t from, size_t to, size_t* length);
  int32_t numbering(int type, bool chapter) const { return numbering_[(type - 2) * 2 + (chapter ? 0 : 1)]; }

  // --- leader order --------------------------------------------------------------------------
  // True when the mark's name stands out of order; then sugg[0] holds the order text.
  bool CheckLeaderOrder(MarkRecord& mark);

  // --- title levels and contents lines ------------------------------------------------------
  // 0 no heading; 1-5 a "第" pattern (篇 章 节 部 部分); 11-16 a numbered heading (11 + the dots
  // with digits on both sides); 21 a Chinese numeral with "、".
  static int TitleLevel(std::string_view text);
  static int NumberedHeadingLevel(std::string_view text);
  static bool StartsWithNumberDot(std::string_view text);
  static bool HasHanzi(std::string_view text);
  static bool IsDigitDotDigit(std::string_view text, size_t dot);
  static bool IsBadNumberAfterDot(std::string_view text);  // `text` starts at a dot
  static int ChineseNumeralLevel(std::string_view text);
  // The page number a contents line names after its title: 0 for none (also for more than 9 digits).
  static int32_t ParsePageNumber(std::string_view text);

  // --- new words ---------------------------------------------------------------------------
  // One slice of the new-word run: the next non-empty segment's words collected. *offset is
  // where the run goes on (the end of the text when it is reached); x, y (the segment's first
  // non-blank byte) and page are set only when a segment was read.
  void NextNewWords(int32_t* offset, int32_t* x, int32_t* y, int32_t* page);
  void CollectNewWords(const TextSegment& segment);
  // Writes one word to this checker's scratch file, the first word creating it afresh. Words
  // that the file cannot take (a full disk) are kept in memory, with the failure.
  void AppendNewWord(std::string_view word);
  // The scratch file of this checker's new words ("" while none was written).
  const std::string& new_words_file() const { return scratch_.path(); }
  // Everything collected: the scratch file, the words kept in memory, and what went wrong.
  // This, not the file alone, is what the new-word dialog is to show.
  CollectedNewWords new_words() const { return scratch_.Collected(); }

  // --- punctuation helpers -----------------------------------------------------------------
  // A pair index (0-12) when a second opener of a pair came while one was open, 13 for a
  // closer without an open opener, -1 otherwise.
  int UpdateBracketBalance(CharValue c);
  static bool OpenerIndex(CharValue c, int* index);
  static bool IsBracket(CharValue c);
  static bool IsColonOrStop(CharValue c);
  static bool IsDigitChar(CharValue c);
  // The character that ends just before byte `index` (two bytes when the byte before is 0x80
  // or more), 0 at the start.
  static CharValue CharBefore(std::string_view text, size_t index);
  // The character that starts at byte `index`, 0 at or beyond the end.
  static CharValue CharAt(std::string_view text, size_t index);

  // --- state -------------------------------------------------------------------------------
  int32_t cur_pos() const { return m_nCurPos; }
  int32_t leader_position(size_t i) const { return i < leaders_.size() ? leaders_[i].nFirstPos : -1; }
  int32_t end_pos() const { return m_nEndPos; }
  const CheckerPageTable& page_table() const { return pages_; }
  const PageRect& last_rect() const { return m_rcLast; }
  const MarkQueue& queue() const { return queue_; }
  int balance(int pair) const { return balance_[pair]; }
  const MarkRecord& pending_opener(int pair) const { return pending_[pair]; }
  PageFileKind file_kind() const { return m_nFileKind; }

 private:
  CheckerSettings Settings() const;
  void Extract(const SegmentRequest& request) { ExtractInto(request, &segment_); }
  // The segment at request.offset, held to the source's contract: one box and one offset per
  // byte, at most TextSegment::kMaxLength bytes.
  void ExtractInto(const SegmentRequest& request, TextSegment* out);
  // Where the segment after one read at `offset` starts (`next`, or 4 bytes on when the
  // segment ended no further).
  static int32_t NextSegmentOffset(int32_t next, int32_t offset) { return next > offset ? next : offset + 4; }
  // A mark of the bytes [begin, begin + n) of the segment, with the fields every producer
  // fills; geometry by `fields`.
  MarkRecord MarkOfBytes(const TextSegment& segment, size_t begin, size_t n, WrapFields fields) const;
  MarkRecord FirstAppendedOr0(int count_at_entry) const;
  // The mark of a whole segment from its first non-blank byte (repeated sentences).
  MarkRecord SentenceMark(const TextSegment& segment) const;
  void LoadLeaders();
  void LoadFindLists();
  // A Suspect mark of a list entry `n` bytes long found at byte `at` of the segment text.
  MarkRecord ListHitMark(const TextSegment& segment, size_t at, size_t n) const;
  MarkRecord StructureRecord(const TextSegment& segment, size_t s, size_t n) const;
  void NoteSegmentEnd(const TextSegment& segment);
  int32_t PageOfMark(const MarkRecord& mark, const TextSegment& segment) const;
  // In punctuation mode a segment's text runs on past where the next segment starts (the
  // characters after a sentence end up to the next wide character or opener), so the next
  // segment reads them again. Drops the marks queued from `from` on that the run already has
  // from that earlier reading (same byte, class and word).
  void DropReadAgainMarks(const TextSegment& segment, int from);
  // Remembers the queued marks that lie at or after `next_offset`, where the next segment
  // starts, for DropReadAgainMarks.
  void NoteMarksReadAgain(const TextSegment& segment, int32_t next_offset);

  const PageMemory& memory_;
  PageFileKind m_nFileKind;
  int32_t m_nCurPos = 0;
  int32_t m_nEndPos = 0;
  int32_t header_size_ = 0;
  CheckerPageTable pages_;
  std::unique_ptr<SegmentSource> segments_;
  CheckLexicon* lexicon_;
  std::unique_ptr<CheckLexicon> own_lexicon_;  // the library, when no lexicon was given
  // Findings of segment texts judged ahead of the run, by text, with the options and the
  // generation of the user's lexicon files they were judged with.
  struct WordsAhead {
    LexiconCheckOptions options;
    uint64_t user_files = 0;
    std::unordered_map<std::string, std::vector<lexicon::Finding>> found;
  };
  WordsAhead words_ahead_;
  CheckerHost* app_;
  CheckerSettings fixed_settings_;
  int32_t m_nReportBytes = 0;
  bool m_bFreshNewWords = true;
  NewWordScratch scratch_;
  std::array<int32_t, 6> numbering_{};  // chapter and number of figure, table, formula captions
  struct SignatureKey {
    int32_t weightedSum;
    uint16_t length;
    uint16_t byteSum;
    bool operator==(const SignatureKey&) const = default;
  };
  struct SignatureKeyHash {
    size_t operator()(const SignatureKey& k) const {
      return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(k.weightedSum)) << 32) ^
                                   (static_cast<uint64_t>(k.length) << 16) ^ k.byteSum);
    }
  };
  std::vector<SentenceSignature> m_hSignatures;  // in the order met
  std::unordered_map<SignatureKey, size_t, SignatureKeyHash> signature_index_;  // first entry of each key
  struct Leader {
    std::string szName;
    int32_t nFirstPos = -1;
  };
  std::vector<Leader> leaders_;  // the leader table of this run, read at its first use
  bool leaders_loaded_ = false;
  std::vector<std::string> fixed_leaders_;
  std::vector<std::string> symbols_;   // measurement symbols of this run, read at their first use
  std::vector<std::string> keywords_;  // search strings of this run's find, likewise
  bool find_lists_loaded_ = false;
  std::vector<std::string> fixed_symbols_;
  std::vector<std::string> fixed_keywords_;
  std::vector<MarkRecord>* structure_ = nullptr;
  std::vector<MarkRecord> own_structure_;
  bool structure_failed_ = false;
  PageRect m_rcLast;
  MarkQueue queue_;
  std::array<MarkRecord, kPairs> pending_;
  std::array<int32_t, kPairs> balance_{};
  struct MarkKey {
    int32_t pos;
    int32_t markClass;
    std::string word;
  };
  std::vector<MarkKey> read_again_;  // marks of text that a later segment reads again
  TextSegment segment_;  // the segment being examined (reused between steps)
};

}  // namespace quorvex
