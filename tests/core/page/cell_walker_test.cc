/*
 * Feeds short lists of 16-bit words to CellWalker and checks how far each item reaches, because
 * one wrong count puts the items after it in the wrong place. A cell is two words, w0 and w1; At
 * starts at a word index, Next goes on from the cell it is given, and a walk is over once at_end()
 * is true. The expected length depends on the stepping (drawing or readers) and on the file kind,
 * so the same memory is walked under several combinations. The PageMemory is built first and stays
 * alive while walkers and cells use it. The last tests turn to counts and starts that lead past
 * the data.
 */
#include "page/cell_walker.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::WordBytes;

// 0xFF lies outside the numbered kinds 0 to 7 and is expected to step like the kinds other than 5
// and 6.
constexpr PageFileKind kAllKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 0xFF};

// The words of one item starting at word 0, followed by enough zero cells that nothing is cut
// off by the data end (zero cells are characters, never trailers or points).
PageMemory Fragment(std::vector<uint16_t> words) {
  // The 64 extra words also serve as operands: the table lists only two words for 0x800A but
  // expects a length of 14. Without them such an item would be cut off at the data end.
  words.resize(words.size() + 64, 0);
  return PageMemory(WordBytes(words));
}

// One item and its expected length. Lengths are in words, not cells, so 2 means the command cell
// alone, and they include the command's own cell.
struct CountCase {
  const char* what;
  std::vector<uint16_t> words;
  size_t drawing_words;         // all kinds but 5 and 6
  size_t drawing_words_k56;     // kinds 5 and 6
  size_t readers_words;         // all kinds but 5 and 6
  size_t readers_words_k56;
};

TEST(CellWalker, CommandCountsInBothSteppingsAndEveryKind) {
  // Rules add up cell by cell: a command and two operands make 6 words, then 0xFFFF, 0xC000 and
  // 0xC001 add 2 each and 0xFFFC adds 4, giving 16 for the full long trailer. The steps are tried
  // once, in that order, so 0xC001 followed by 0xFFFF stops at 8. A polyline takes cells while
  // both top bits of w0 are set, but 0xFFFF ends it although it has those bits: 2 + 3 * 2 = 8. For
  // 0x802B the length is 4 + 2n, with n from the low 12 bits, so 0xF002 gives 8 and not a huge
  // count.
  const std::vector<CountCase> cases = {
      {"character", {100, 0xB0A1}, 2, 2, 2, 2},
      {"baseline", {0x8001, 300}, 2, 2, 2, 2},
      {"box alone", {0x8016, 0, 50, 60, 10, 20}, 6, 6, 6, 6},
      {"box + 0xFFFF", {0x8017, 0, 50, 60, 10, 20, 0xFFFF, 0}, 8, 8, 8, 8},
      {"rule alone", {0x8006, 0, 0x4010, 5, 0x4020, 5}, 6, 6, 6, 6},
      {"rule + full long trailer",
       {0x8012, 0, 1, 1, 2, 2, 0xFFFF, 0, 0xC000, 0, 0xC001, 0, 0xFFFC, 0, 7, 7, 100, 0xB0A1},
       16, 16, 16, 16},
      {"rule + 0xC000 only", {0x8010, 0, 1, 1, 2, 2, 0xC000, 0}, 8, 8, 8, 8},
      {"rule + 0xFFFC only", {0x8007, 0, 1, 1, 2, 2, 0xFFFC, 0, 9, 9}, 10, 10, 10, 10},
      {"short trailer stops before 0xFFFC",
       {0x800C, 0, 1, 1, 2, 2, 0xFFFF, 0, 0xC000, 0, 0xC001, 0, 0xFFFC, 0}, 12, 12, 12, 12},
      {"trailer steps keep their order", {0x8028, 0, 1, 1, 2, 2, 0xC001, 0, 0xFFFF, 0}, 8, 8, 8, 8},
      {"polyline, cell 1 not a point", {0x8015, 0, 0x4001, 1}, 2, 2, 2, 2},
      {"polyline, 3 points + 0xFFFF", {0x8015, 0, 0xC001, 1, 0xC002, 2, 0xC003, 3, 0xFFFF, 0}, 8, 8, 8, 8},
      {"0x8014 + two flagged cells", {0x8014, 0, 0xC012, 1, 0xC034, 2, 0x4000, 0}, 6, 6, 6, 6},
      {"0x8048 alone", {0x8048, 0, 0x8000, 0}, 2, 2, 2, 2},
      {"0x802B, 3 cells", {0x802B, 0, 0x0003, 0}, 10, 10, 10, 10},
      {"0x802B counts bits 11-0 only", {0x802B, 0, 0xF002, 0}, 8, 8, 8, 8},
      {"0xC001, 2 cells", {0xC001, 0, 0x4000, 0}, 4, 4, 4, 4},
      {"0xC004, 2 cells", {0xC004, 0, 0x4000, 0}, 4, 4, 4, 4},
      {"0x809A, n = 2, no 0xFFFF", {0x809A, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 22, 22, 18, 18},
      {"0x809A, word tail of 3", {0x809A, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFF, 3}, 15, 15, 22, 22},
      {"0x8063", {0x8063, 0}, 2, 4, 2, 4},
      {"0x8263", {0x8263, 0}, 4, 4, 2, 4},
      {"0x8065, plain angle", {0x8065, 90}, 2, 6, 6, 6},
      {"0x8065, reader rotation", {0x8065, (22 << 9) | 90}, 2, 6, 2, 2},
      {"0x8067", {0x8067, 0}, 2, 6, 2, 6},
      {"0x80F2 block marker", {0x80F2, 0}, 2, 2, 2, 10},
      {"0x800A line break", {0x800A, 0}, 14, 14, 14, 14},
      {"0x800B", {0x800B, 0}, 12, 12, 12, 12},
      {"0x8013", {0x8013, 0}, 10, 10, 10, 10},
      {"0x8020", {0x8020, 0}, 6, 6, 6, 6},
      {"0x802C", {0x802C, 0}, 8, 8, 8, 8},
      {"0x8042", {0x8042, 0x8003, 100, 120}, 4, 4, 4, 4},
      {"0x8066", {0x8066, 0}, 14, 14, 14, 14},
      {"0x801A", {0x801A, 0}, 4, 4, 4, 4},
      {"0xC002 as a command", {0xC002, 0}, 4, 4, 4, 4},
      {"0xFFFC as a command", {0xFFFC, 0}, 2, 2, 2, 2},
      {"unknown 0x80AB", {0x80AB, 0}, 2, 2, 2, 2},
      {"0x80CC alone", {0x80CC, 4}, 2, 2, 2, 2},
  };
  for (const CountCase& c : cases) {
    PageMemory memory = Fragment(c.words);
    for (PageFileKind kind : kAllKinds) {
      // Only these two kinds have columns of their own. For example, 0x8067 is 2 words long in the
      // other kinds and 6 here, in both steppings.
      const bool k56 = kind == 5 || kind == 6;
      Cell drawing = CellWalker(memory, kind, Stepping::kDrawing).At(0);
      Cell readers = CellWalker(memory, kind, Stepping::kReaders).At(0);
      EXPECT_EQ(drawing.words, k56 ? c.drawing_words_k56 : c.drawing_words) << c.what << " kind " << kind;
      EXPECT_EQ(readers.words, k56 ? c.readers_words_k56 : c.readers_words) << c.what << " kind " << kind;
      // A cut-off item would report the end at once, so this also proves that the padding was long
      // enough for the drawing count.
      EXPECT_FALSE(drawing.at_end()) << c.what;
    }
  }
}

TEST(CellWalker, OddWordTailLeavesTheWalkBetweenCells) {
  // 0x809A with a tail of 3 words: the next item starts at the odd word index 15 and is read
  // there, composed byte by byte.
  PageMemory memory(WordBytes({0x809A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 3, 1, 2, 3,
                               0x8001, 500, 120, 0xB0A1, 0x8004}));
  CellWalker walker(memory, 1, Stepping::kDrawing);
  Cell c = walker.At(0);
  // The head and the 0xFFFF cell fill words 0 to 11, and the 3 in word 11 adds three single words,
  // so 12 + 3 = 15. Rounding this up to a whole cell would skip the 0x8001 at word 15.
  ASSERT_EQ(c.next(), 15u);
  c = walker.Next(c);
  EXPECT_TRUE(c.is(PageOp::Baseline));
  EXPECT_FALSE(c.is(PageOp::PageEnd));
  EXPECT_EQ(c.arg(), 500);
  c = walker.Next(c);
  EXPECT_TRUE(c.is_character());
  EXPECT_EQ(c.position(), 120);
  EXPECT_EQ(c.code(), 0xB0A1);
  // The Baseline at word 15 takes two words, so the character starts at word 17, which is byte 34.
  EXPECT_EQ(c.byte_offset(), 34u);
  // A byte offset that falls on an odd word must lead to the same cell as the walk does.
  EXPECT_EQ(walker.AtByte(34).code(), 0xB0A1);
  c = walker.Next(c);
  EXPECT_EQ(c.op(), OpWord(PageOp::PageEnd));
  // 20 words of data: the PageEnd at 19 uses the zero word behind the data as its argument.
  EXPECT_EQ(c.arg(), 0);
  // The PageEnd covers words 19 and 20, so the next index is 21, one more than the word count of
  // 20, and that has to count as the end.
  EXPECT_TRUE(walker.Next(c).at_end());
}

TEST(CellWalker, OperandsAndPointsAreReadThroughTheCell) {
  PageMemory memory = Fragment({0x8006, 0, 0x8004 | 0x4000, 300, 0x4123, 310, 0x8015, 0,
                                0xC00A, 11, 0xC014, 22, 0x4000, 0});
  CellWalker walker(memory, 0, Stepping::kDrawing);
  // Operands are numbered from 1, the first cell after the command. x() drops the flag bits of w0:
  // 0x8004 | 0x4000 is 0xC004 and gives 4, and 0x4123 gives 0x123. w1 is taken whole.
  Cell rule = walker.At(0);
  EXPECT_EQ(rule.Operand(1).x(), 4);
  EXPECT_EQ(rule.Operand(1).w1, 300);
  EXPECT_EQ(rule.Operand(2).x(), 0x123);
  Cell poly = walker.Next(rule);
  // The rule ends after 6 words because 0x8015 is no trailer cell, so Next lands on the polyline.
  // Its run stops at 0x4000, which has only one of the two point bits, leaving two points.
  ASSERT_EQ(poly.point_count(), 2u);
  EXPECT_EQ(poly.Operand(2).x(), 20);
  EXPECT_EQ(poly.Operand(2).w1, 22);
}

// A 0x80CC cell behind a character is attached to it only for readers in kinds 4 and 7. Elsewhere
// attribute_words is 0 and both ways of stepping on lead to word 2.
TEST(CellWalker, CharacterAttributesInKinds4And7) {
  struct Case {
    PageFileKind kind;
    Stepping stepping;
    std::vector<uint16_t> words;
    uint16_t attribute_words;
    // Word index of the item after the character and its attribute: 2 + 4 = 6 for kind 4, where
    // the next character starts with 200.
    size_t next_after;
  };
  const std::vector<uint16_t> four = {100, 0xB0A1, 0x80CC, 4, 7, 2, 200, 0xB0A2};
  const std::vector<uint16_t> three = {100, 0xB0A1, 0x80CC, 3, 7, 200, 0xB0A2};
  const std::vector<Case> cases = {
      {4, Stepping::kReaders, four, 4, 6},
      {7, Stepping::kReaders, three, 3, 5},  // odd: the reader continues between cells
      {1, Stepping::kReaders, four, 0, 2},
      {6, Stepping::kReaders, four, 0, 2},
      {4, Stepping::kDrawing, four, 0, 2},
      {7, Stepping::kReaders, {100, 0xB0A1, 0x80CC, 0xFF}, 3, 5},  // bounded by the data end
  };
  for (const Case& c : cases) {
    PageMemory memory(WordBytes(c.words));
    Cell cell = CellWalker(memory, c.kind, c.stepping).At(0);
    ASSERT_TRUE(cell.is_character());
    // The attribute is never counted in words, so next() still leads to the 0x80CC cell. A caller
    // that wants to pass over it has to use next_after_attribute().
    EXPECT_EQ(cell.words, 2u);
    EXPECT_EQ(cell.attribute_words, c.attribute_words) << "kind " << c.kind;
    EXPECT_EQ(cell.next_after_attribute(), c.next_after) << "kind " << c.kind;
  }
  PageMemory memory(WordBytes(four));
  // The walker is a temporary that is gone before the cell is used below, so a Cell may depend on
  // the memory but not on the walker that made it.
  Cell cell = CellWalker(memory, 4, Stepping::kReaders).At(0);
  EXPECT_EQ(cell.AttributeCell().w0, 7);
  EXPECT_EQ(cell.AttributeCell().w1, 2);
}

// Commands whose counts run past the data end end the walk; nothing past the page memory is
// read (the sanitizer build and the fuzzer check the reads).
TEST(CellWalker, HostileCountsEndTheWalkAtTheDataEnd) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    bool truncated;
    size_t words_taken;  // when not truncated
  };
  // An item is truncated when its count needs cells that start past the data: 0x802B with n =
  // 0xFFF wants 4 + 2 * 4095 = 8194 words and has 6. Half a cell is still accepted, because the
  // zero word behind the data completes it: the box has 5 words and takes 6. Runs of flagged cells
  // simply stop at the data end and are not truncated.
  const std::vector<Case> cases = {
      {"rule cut off after one operand", {0x8006, 0, 1, 1}, true, 0},
      {"rule whose trailer runs out", {0x8006, 0, 1, 1, 2, 2, 0xFFFC}, true, 0},
      {"box with a half last cell", {0x8016, 0, 50, 60, 10}, false, 6},
      {"0x809A, n = 0xFFFF", {0x809A, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0, 0}, true, 0},
      {"0x809A, tail of 0xFFFF words",
       {0x809A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 1, 1}, true, 0},
      {"0x809A without its cell 4", {0x809A, 0}, true, 0},
      {"0x802B, 0xFFF cells", {0x802B, 0, 0x0FFF, 0, 0, 0}, true, 0},
      {"0x8014 run to the data end", {0x8014, 0, 0xC001, 0, 0xC002, 0}, false, 6},
      {"polyline run to the data end", {0x8015, 0, 0xC001, 0, 0xC002}, false, 6},
      {"0x800A cut off", {0x800A, 0, 0, 0}, true, 0},
      {"half character cell", {100}, false, 2},
  };
  for (const Case& c : cases) {
    // Copy the words into an exactly sized buffer so that the sanitizer sees any overread.
    PageMemory memory(WordBytes(c.words));
    for (Stepping stepping : {Stepping::kDrawing, Stepping::kReaders}) {
      CellWalker walker(memory, 1, stepping);
      Cell cell = walker.At(0);
      EXPECT_EQ(cell.truncated, c.truncated) << c.what;
      if (!c.truncated) {
        EXPECT_EQ(cell.words, c.words_taken) << c.what;
        EXPECT_TRUE(walker.Next(cell).at_end()) << c.what;
      } else {
        // The truncated cell itself reports the end, so a loop that tests at_end() never handles
        // an item with missing operands.
        EXPECT_TRUE(cell.at_end()) << c.what;
      }
    }
  }
}

TEST(CellWalker, EveryStartInAHostileFileStaysInBounds) {
  // A file of odd length full of command words with large counts, walked from every word
  // index in both steppings and all kinds: every item ends at or before the zero word
  // behind the data.
  std::vector<uint16_t> words = {0x809A, 0xFFFF, 0x802B, 0xFFFF, 0x8014, 0xC000, 0xFFFF,
                                 0xFFFF, 0xC000, 0x8006, 0x8015, 0xC0FF, 0xFFFF, 0x80CC,
                                 0xFFFF, 0x8016, 0xFFFF, 0x8065, 0x80F2, 0xFFFF, 0x809A};
  std::string bytes = WordBytes(words);
  // Half a word at the end, so that the last word has only one byte in the data.
  bytes.push_back('\x80');
  PageMemory memory(bytes);
  for (PageFileKind kind : kAllKinds) {
    for (Stepping stepping : {Stepping::kDrawing, Stepping::kReaders}) {
      CellWalker walker(memory, kind, stepping);
      // The starts go beyond the data on purpose. From word_count() + 1 on, At must report the end
      // at once, since even a one-word item there would break the limit checked below.
      for (size_t start = 0; start <= memory.word_count() + 2; ++start) {
        size_t steps = 0;
        for (Cell c = walker.At(start); !c.at_end(); c = walker.Next(c)) {
          // One past the word count is allowed because a two-word cell may begin at the last word.
          ASSERT_LE(c.next(), memory.word_count() + 1);
          ASSERT_LE(c.next_after_attribute(), memory.word_count() + 1);
          ASSERT_GT(c.words, 0u);
          // The data has 21 words and an odd byte, and each step moves on by at least one word, so
          // 100 is far out of reach unless Next stops advancing. The limit then fails the test
          // instead of letting it hang.
          ASSERT_LT(++steps, 100u);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvex
