/*
 * Checks a text held as a chain of fixed-size blocks against simple references: a std::string that
 * gets the same edits, or a table of expected offsets and block sizes. A test fills a store with
 * Assign, takes positions (a block and an offset in it) through PosAt, then steps, reads or edits,
 * and helpers walk the chain to see that its structure still holds. Edits come in two parts,
 * OpenGap to make room and CopyIn to fill it, while CloseGap removes bytes. Mark shifters and
 * moving offsets are told of these edits, so their order and signed deltas are tested too.
 */
#include "editor/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/editor_messages.h"

namespace quorvex {
namespace {

// The tables below mix B with literal numbers that fit only a block size of 32000, for instance
// 100000 = 3 * B + 4000. A different TEXT_BLOCK_SIZE needs those rows worked out again.
constexpr int32_t B = TEXT_BLOCK_SIZE;

// Walks the forward links only, so the result also shows how many blocks can be reached from the
// front; a text of 32001 bytes gives {B, 1}.
std::vector<int32_t> BlockSizes(const TextStore& store) {
  std::vector<int32_t> sizes;
  for (CTextBlock* b = store.FirstBlock(); b; b = b->m_pNext) sizes.push_back(b->m_nUsed);
  return sizes;
}

// The chain's links, indices and the NUL behind the last block's bytes.
void ExpectChainSound(const TextStore& store) {
  // Trails one block behind b, so after the loop it is the last block reached, or null for an
  // empty chain.
  CTextBlock* prev = nullptr;
  int32_t index = 0;
  for (CTextBlock* b = store.FirstBlock(); b; prev = b, b = b->m_pNext, ++index) {
    EXPECT_EQ(b->m_pPrev, prev);
    EXPECT_EQ(b->m_nIndex, index);
    // Only the last block may be partly filled; a short block in the middle would break the match
    // between absolute offsets and blocks.
    if (b->m_pNext) {
      EXPECT_EQ(b->m_nUsed, B);
    }
  }
  EXPECT_EQ(prev, store.LastBlock());
  EXPECT_EQ(index, store.BlockCount());
  // Guards the reads of prev below. A failed ASSERT leaves this helper only, and the calling test
  // goes on.
  ASSERT_NE(prev, nullptr);
  // Strictly less: a text that fills its last block gets an empty one behind it, so the closing
  // NUL sits at an index below B.
  EXPECT_LT(prev->m_nUsed, B);
  EXPECT_EQ(prev->m_pData[prev->m_nUsed], '\0');
}

// The period of 23 does not divide the block size: offset 0 holds 'a' but offset 32000 holds 'h'
// (32000 % 23 = 7), so bytes misplaced by a whole block show up. The letters end at 'w', and '#'
// never occurs, which keeps inserted fill distinct.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 23);
  return s;
}

TEST(TextStore, BlocksSplitAtBlockSize) {
  struct Case {
    size_t length;
    std::vector<int32_t> sizes;
  } cases[] = {
      {0, {0}},
      {1, {1}},
      {31999, {31999}},
      {32000, {B, 0}},
      {32001, {B, 1}},
      {64000, {B, B, 0}},
      {100000, {B, B, B, 4000}},
  };
  for (const auto& c : cases) {
    TextStore store;
    ASSERT_TRUE(store.Assign(Pattern(c.length)).ok());
    EXPECT_EQ(BlockSizes(store), c.sizes) << c.length;
    EXPECT_EQ(store.GetTextLength(), static_cast<TextOffset>(c.length));
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of up to 100,000
    // bytes.
    EXPECT_TRUE(store.Text() == Pattern(c.length));
    EXPECT_EQ(store.End().Absolute(), static_cast<TextOffset>(c.length));
    ExpectChainSound(store);
  }
}

TEST(TextStore, PositionsStepAndCompareAcrossBlockEnds) {
  TextStore store;
  ASSERT_TRUE(store.Assign(Pattern(64000)).ok());  // blocks 0, 1 full; block 2 empty
  CTextBlock* b0 = store.BlockAt(0);
  CTextBlock* b1 = store.BlockAt(1);
  CTextBlock* b2 = store.BlockAt(2);
  // A default-constructed position lies in no block; it is the expected answer when a step leaves
  // the text, and stepping from it yields it again.
  const CTextPos none{};
  struct Step {
    CTextPos from;
    TextOffset n;  // Advance by n (negative: back)
    CTextPos want;
  } steps[] = {
      {{b1, 10}, 0, {b1, 10}},
      {{b1, 10}, -10, {b1, 0}},       // back by exactly the offset stays in the block
      {{b0, 10}, -10, {b0, 0}},       // also in the first block
      {{b0, 10}, -11, none},          // off the front of the chain
      {{b1, 0}, -1, {b0, B - 1}},
      {{b0, 100}, B - 100, {b1, 0}},  // 32000 - offset from a block with a successor
      {{b2, 0}, B, none},             // ... and from the last block
      {{b0, B - 1}, 1, {b1, 0}},
      {{b0, 5}, B, {b1, 5}},
      {none, 3, none},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(s.from.Advance(s.n), s.want) << s.from.Absolute() << " + " << s.n;
    // The same row serves both directions: Retreat by -n must land where Advance by n does,
    // including negative counts.
    EXPECT_EQ(s.from.Retreat(-s.n), s.want) << s.from.Absolute() << " - " << -s.n;
  }

  // Distance is the signed difference of absolute offsets, a minus b: from {b0, 3} to {b2, 0} it
  // is 64000 - 3 = 63997. With no position as a the result is 0, and IsBefore is false whichever
  // side is missing.
  struct Cmp {
    CTextPos a, b;
    TextOffset distance;  // a.Distance(b)
    bool before;          // a.IsBefore(b)
  } cmps[] = {
      {{b1, 7}, {b1, 7}, 0, false},
      {{b1, 0}, {b0, B - 1}, 1, false},
      {{b0, B - 1}, {b1, 0}, -1, true},
      {{b2, 0}, {b0, 3}, 2 * B - 3, false},
      {{b0, 3}, {b2, 0}, 3 - 2 * B, true},
      {{b1, 5}, none, B + 5, false},  // from no position: the absolute offset
      {none, {b1, 5}, 0, false},
  };
  for (const auto& c : cmps) {
    EXPECT_EQ(c.a.Distance(c.b), c.distance) << c.a.Absolute() << " - " << c.b.Absolute();
    EXPECT_EQ(c.a.IsBefore(c.b), c.before) << c.a.Absolute() << " < " << c.b.Absolute();
  }
  // The offset equal to the length is still a position, here in the empty last block; one more, or
  // a negative offset, is none.
  EXPECT_EQ(store.PosAt(64000), (CTextPos{b2, 0}));
  EXPECT_TRUE(store.PosAt(64001).IsNone());
  EXPECT_TRUE(store.PosAt(-1).IsNone());
}

// A text whose byte `at` is `bytes[0]`, the rest following; 'x' elsewhere.
TextStore* MakeWithBytesAt(TextStore* store, size_t length, size_t at, const std::string& bytes) {
  std::string text(length, 'x');
  // Overwrites rather than inserts, so the text keeps its length as long as at + bytes.size() does
  // not exceed it.
  text.replace(at, bytes.size(), bytes);
  // EXPECT, since gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(store->Assign(text).ok());
  return store;
}

TEST(TextStore, CharactersAcrossBlockEnds) {
  // A pair is read with its first byte in the low half: D6 D0 gives 0xD0D6. A high byte that forms
  // no pair reads as sign-extended, 0x80 as 0xFF80, but a lead byte with the closing NUL behind it
  // gives 0x00B0. Such single bytes are stepped over one at a time, while CR LF counts as one step
  // of two bytes that reads as CR.
  struct Case {
    const char* what;
    size_t length;
    size_t at;  // where `bytes` start; the position read
    std::string bytes;
    uint16_t code;
    TextOffset next;  // absolute offset of NextCharPos
    bool line_end;    // m_bSteppedOverLineEnd after the step
  } cases[] = {
      {"pair across a block end", 40000, B - 1, "\xD6\xD0", 0xD0D6, B + 1, false},
      {"CR LF across a block end", 40000, B - 1, "\r\n", '\r', B + 1, true},
      {"lone CR", 100, 10, "\ry", '\r', 11, true},
      {"one-byte character", 100, 10, "A", 'A', 11, false},
      {"pair inside a block", 100, 10, "\xB0\xA1", 0xA1B0, 12, false},
      {"0x80 begins no pair", 100, 10, "\x80\x41", 0xFF80, 11, false},
      {"0xFF begins no pair", 100, 10, "\xFF\xA1", 0xFFFF, 11, false},
      {"lead byte before CR", 100, 10, "\xB0\r\n", 0xFFB0, 11, false},
      {"lead byte at the end", 11, 10, "\xB0", 0xB0, 11, false},
      {"0x80 at the end", 11, 10, "\x80", 0xFF80, 11, false},
      {"lead at block end, NUL text end behind", B, B - 1, "\xB0", 0xB0, B, false},
      {"end of text", 10, 10, "", 0, 10, false},
  };
  for (const auto& c : cases) {
    TextStore store;
    MakeWithBytesAt(&store, c.length, c.at, c.bytes);
    const CTextPos pos = store.PosAt(c.at);
    EXPECT_EQ(store.GetCharAt(pos), c.code) << c.what;
    const CTextPos next = store.NextCharPos(pos);
    EXPECT_EQ(next.Absolute(), c.next) << c.what;
    // The flag describes the latest step, so it is read after NextCharPos.
    EXPECT_EQ(store.m_bSteppedOverLineEnd, c.line_end) << c.what;
  }
  // A NUL inside the text ends it for every reader: no step passes it.
  TextStore store;
  // The explicit length keeps the bytes behind the NUL; a plain literal would be cut to "ab".
  ASSERT_TRUE(store.Assign(std::string("ab\0cd", 5)).ok());
  EXPECT_EQ(store.GetTextLength(), 5);
  const CTextPos nul = store.PosAt(2);
  EXPECT_EQ(store.GetCharAt(nul), 0);
  EXPECT_EQ(store.NextCharPos(nul), nul);
  EXPECT_EQ(store.NextBytePos(nul), nul);
  EXPECT_TRUE(store.NextBytePos(store.PosAt(B - 1)).IsNone()) << "an offset past the text is no position";
}

// Records every notification with the text length seen at that moment.
class RecordingMarks : public SourceMarkShifter {
 public:
  explicit RecordingMarks(const TextStore* store) : store_(store) {}
  void ShiftSourceMarks(TextOffset at, TextOffset delta) override {
    // Taking the length inside the callback shows whether the store had already changed when it
    // sent the notice.
    calls.push_back({at, delta, store_->GetTextLength()});
  }
  struct Call {
    TextOffset at, delta, length_then;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;

 private:
  const TextStore* store_;
};

TEST(TextStore, OpenAndCloseGapCarryBytesThroughBlocks) {
  // Sizes follow from the new length: 70000 + 300 = 2 * B + 6300, and 64100 - 200 = B + 31900. In
  // the latter the third block held just 100 bytes, fewer than the 200 removed, so it goes. Taking
  // one byte from 32000 also drops the empty block at the end.
  struct Case {
    const char* what;
    size_t length;
    TextOffset at;
    TextOffset n;  // > 0 open, < 0 close
    std::vector<int32_t> sizes;
  } cases[] = {
      {"one byte into a text of 31,999 bytes", 31999, 31999, 1, {B, 0}},
      {"into the first block of three", 70000, 5, 300, {B, B, 6300}},
      {"a whole block at the start", 64000, 0, B, {B, B, B, 0}},
      {"at the very end", 100, 100, 7, {107}},
      {"last block emptied", 32000, 31000, -1, {31999}},
      {"last block underflows and is freed", 64100, 10, -200, {B, 31900}},
      {"a whole block from the start", 96000, 0, -B, {B, B, 0}},
      {"across two block ends", 70000, 31990, -B, {B, 6000}},
  };
  for (const auto& c : cases) {
    TextStore store;
    RecordingMarks marks(&store);
    store.SetSourceMarkShifter(&marks);
    std::string model = Pattern(c.length);
    ASSERT_TRUE(store.Assign(model).ok());
    // Taken before the edit and used again by CopyIn, so the rows also show that opening a gap
    // leaves this position at the gap's start.
    const CTextPos pos = store.PosAt(c.at);
    if (c.n > 0) {
      const std::string fill(c.n, '#');
      ASSERT_TRUE(store.OpenGap(pos, c.n)) << c.what;
      store.CopyIn(pos, fill);
      model.insert(c.at, fill);
    } else {
      ASSERT_TRUE(store.CloseGap(pos, -c.n)) << c.what;
      model.erase(c.at, -c.n);
    }
    EXPECT_TRUE(store.Text() == model) << c.what;
    EXPECT_EQ(BlockSizes(store), c.sizes) << c.what;
    ExpectChainSound(store);
    EXPECT_TRUE(store.IsModified());
    // The marks hear of the edit before the bytes move.
    ASSERT_EQ(marks.calls.size(), 1u) << c.what;
    EXPECT_EQ(marks.calls[0], (RecordingMarks::Call{c.at, c.n, static_cast<TextOffset>(c.length)}));
  }
}

TEST(TextStore, GapLimitsChangeNothing) {
  TextStore store;
  RecordingMarks marks(&store);
  store.SetSourceMarkShifter(&marks);
  const std::string text = Pattern(40000);
  ASSERT_TRUE(store.Assign(text).ok());
  // A count of zero succeeds but is no edit: it sends no notice and does not set the modified
  // flag.
  EXPECT_TRUE(store.OpenGap(store.PosAt(5), 0));
  EXPECT_TRUE(store.CloseGap(store.PosAt(5), 0));
  // One call moves at most a block's worth of bytes, and B itself is accepted; longer edits have
  // to be split.
  EXPECT_FALSE(store.OpenGap(store.PosAt(5), B + 1));
  EXPECT_FALSE(store.CloseGap(store.PosAt(5), B + 1));
  EXPECT_FALSE(store.OpenGap(store.PosAt(5), -1));
  // 39990 + 11 is one byte beyond the 40000 in the text; the call is refused as a whole, not
  // shortened.
  EXPECT_FALSE(store.CloseGap(store.PosAt(39990), 11)) << "runs past the text";
  EXPECT_FALSE(store.OpenGap(CTextPos{}, 3));
  EXPECT_TRUE(store.Text() == text);
  EXPECT_FALSE(store.IsModified());
  EXPECT_TRUE(marks.calls.empty());
  // While printing, edits leave the modified flag alone.
  store.set_printing(true);
  ASSERT_TRUE(store.OpenGap(store.PosAt(5), 2));
  EXPECT_FALSE(store.IsModified());
}

TEST(TextStore, CopyInAndOutAcrossBlockEndsStayInsideTheText) {
  TextStore store;
  std::string model = Pattern(70000);
  ASSERT_TRUE(store.Assign(model).ok());
  // Long enough to touch three blocks: from 31995 it covers 5 bytes of the first, all 32000 of the
  // second and 995 of the third.
  const std::string fill(33000, '#');
  store.CopyIn(store.PosAt(B - 5), fill);
  model.replace(B - 5, fill.size(), fill);
  EXPECT_TRUE(store.Text() == model);
  store.CopyIn(store.PosAt(69990), "0123456789ABCDEF");  // cut at the end of the text
  model.replace(69990, 10, "0123456789");
  EXPECT_TRUE(store.Text() == model);
  EXPECT_EQ(store.GetTextLength(), 70000);
  // Three bytes come from the first block and seven from the second.
  EXPECT_EQ(store.CopyOut(store.PosAt(B - 3), 10), model.substr(B - 3, 10));
  EXPECT_EQ(store.CopyOut(store.PosAt(69995), 100), model.substr(69995));
}

TEST(TextStore, TextRangeLimit) {
  TextStore store;
  const std::string text = Pattern(70000);
  ASSERT_TRUE(store.Assign(text).ok());
  // The limit is 64000 bytes inclusive. A range whose end lies before its start is not an error
  // and gives an empty text.
  struct Case {
    TextOffset from, to;
    bool ok;
    size_t size;
  } cases[] = {
      {100, 64100, true, 64000},
      {100, 64101, false, 0},
      {500, 400, true, 0},
      {31990, 32010, true, 20},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that the output is replaced even when the range is refused, in
    // which case it ends up empty.
    std::string out = "stale";
    const Status status = store.GetTextRange(store.PosAt(c.from), store.PosAt(c.to), &out);
    EXPECT_EQ(status.ok(), c.ok) << c.from << ".." << c.to;
    if (!c.ok) {
      EXPECT_EQ(status.message(), editor_messages::kRangeTooLong);
    }
    EXPECT_EQ(out, text.substr(c.from, c.size)) << c.from << ".." << c.to;
  }
}

TEST(TextStore, MovingOffsetsFollowEdits) {
  TextStore store;
  ASSERT_TRUE(store.Assign(Pattern(70000)).ok());
  MovingOffset before(store, 10);
  // The two behaviours differ only for an insertion exactly at the offset: after 100 bytes at
  // 40000 this one still reads 40000, the other 40100.
  MovingOffset at_stay(store, 40000, InsertBehavior::kStay);
  MovingOffset at_move(store, 40000, InsertBehavior::kMoveBehind);
  MovingOffset inside(store, 40050);
  MovingOffset behind(store, 69999);
  ASSERT_TRUE(store.OpenGap(store.PosAt(40000), 100));
  EXPECT_EQ(before.offset(), 10);
  EXPECT_EQ(at_stay.offset(), 40000);
  EXPECT_EQ(at_move.offset(), 40100);
  EXPECT_EQ(inside.offset(), 40150);
  EXPECT_EQ(behind.offset(), 70099);
  // Removing 40,100..40,200 of 70,100 bytes: offsets inside go to its start.
  ASSERT_TRUE(store.CloseGap(store.PosAt(40100), 100));
  EXPECT_EQ(at_move.offset(), 40100);
  EXPECT_EQ(inside.offset(), 40100);
  EXPECT_EQ(behind.offset(), 69999);
  // A position taken from a moving offset after the edit reads the byte it followed.
  const std::string text = store.Text();
  EXPECT_EQ(*behind.pos().GetPtr(), text[69999]);
  // An edit that frees the block a position was in: the offset still turns into a position
  // of the byte it followed.
  ASSERT_TRUE(store.CloseGap(store.PosAt(B), B));
  EXPECT_EQ(store.BlockCount(), 2);
  EXPECT_EQ(behind.offset(), 37999);
  EXPECT_EQ(*behind.pos().GetPtr(), text[69999]);
}

TEST(TextStore, AllocationAndRelease) {
  TextStore store;
  EXPECT_FALSE(store.HasText());
  EXPECT_EQ(store.GetTextLength(), 0);
  EXPECT_TRUE(store.Begin().IsNone());
  EXPECT_EQ(store.GetCharAt(store.Begin()), 0);
  ASSERT_TRUE(store.AllocText(64000).ok());
  EXPECT_EQ(store.BlockCount(), 3);
  // Frees the given block and those behind it, and makes the one before it the last, so the later
  // AppendBlock continues with index 1.
  store.FreeBlocks(store.BlockAt(1));
  EXPECT_EQ(store.BlockCount(), 1);
  EXPECT_EQ(store.LastBlock(), store.FirstBlock());
  EXPECT_EQ(store.LastBlock()->m_pNext, nullptr);
  ASSERT_TRUE(store.AppendBlock());
  EXPECT_EQ(store.BlockCount(), 2);
  EXPECT_EQ(store.LastBlock()->m_pPrev, store.FirstBlock());
  EXPECT_EQ(store.LastBlock()->m_nIndex, 1);
  {
    MovingOffset caret(store, 5);
    // Offset 5 has no place in a text of three bytes, so it moves to the new end, 3.
    ASSERT_TRUE(store.Assign("abc").ok());
    EXPECT_EQ(caret.offset(), 3) << "clamped into the new text";
  }
  store.FreeText();
  EXPECT_FALSE(store.HasText());
}

}  // namespace
}  // namespace quorvex
