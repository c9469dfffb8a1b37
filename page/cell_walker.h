// The one walker of the page stream. Every walk over page cells (page table, drawing,
// printing, caret, text readers, checker, text export, merge, split) steps through this.
//
// The stream is a sequence of 4-byte cells of two little-endian words, w0 then w1:
//  - a character cell has w0 < 0x8000: w0 is the position along the line (left edge of the
//    box; top edge in a vertical run), w1 the code (>= 0x100: two-byte code, lead byte high;
//    below: a one-byte code);
//  - a command cell has w0 >= 0x8000: w0 is the PageOp (page_op.h), w1 its argument. Many
//    commands own operand cells behind them, which are never read as cells of their own.
// The walker tells how many words each command occupies (its cell count x 2), in one of two
// steppings:
//  - Stepping::kDrawing: the counts of the drawing, printing, caret walks and the page-table
//    scan; several depend on the kind (0x8063, 0x8065, 0x8067 occupy more in kinds 5 and 6);
//  - Stepping::kReaders: the text readers' counts (text reader, text export): 0x8263 is 1 cell
//    outside kinds 5 and 6, 0x8065 is 1 cell when its argument bits 15-9 are 22 and 3 cells
//    otherwise, 0x809A is 9 cells (11 when its cell 4 w0 is not 0), 0x80F2 is 5 cells in
//    kinds 5 and 6, and a character directly followed by 0x80CC in kinds 4 and 7 reports the
//    attribute words behind it (Cell::attribute_words).
//
// Positions are word indexes into the page memory (byte offset = 2 x index). 0x809A's
// drawing form ends with a tail counted in words, so a walk can continue at an odd word index,
// between cells; the walker keeps word positions and never re-aligns.
//
// Bounds: the data end is word index memory.word_count() (L / 2). A walk ends at the data
// end, and also at a command whose cells would run past it: At() then returns a Cell with
// type kEnd and truncated = true. An item may use the one zero word that follows the data
// (the last cell of a file of 4k + 2 bytes is a half cell whose w1 is that zero word), never
// more. Look-aheads (trailers, point and run cells) stop at the data end. No count read from
// the file can make a walker read outside the page memory.
//
// Typical loop:
//   CellWalker walker(memory, kind, Stepping::kDrawing);
//   for (Cell c = walker.At(entry.start); !c.at_end() && c.index < entry.end; c = walker.Next(c)) {
//     if (c.is_character()) { ... c.position(), c.code() ... }
//     else if (c.is(PageOp::Baseline)) { ... c.arg() ... }
//     else if (IsRuleOp(c.op())) { auto a = c.Operand(1), b = c.Operand(2); ... }
//   }
#pragma once

#include <cstddef>
#include <cstdint>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "page/page_op.h"

namespace quorvex {

enum class Stepping : uint8_t { kDrawing, kReaders };

enum class CellType : uint8_t {
  kCharacter,  // w0 < 0x8000
  kCommand,    // w0 >= 0x8000
  kEnd,        // the walk is over: at or past the data end, or a command cut off by it
};

// The two words of a cell.
struct CellWords {
  uint16_t w0 = 0;
  uint16_t w1 = 0;
  // Operand coordinate: w0 bits 13-0.
  uint16_t x() const { return OperandCoordinate(w0); }
  bool is_point() const { return IsPointCell(w0); }
};

// One decoded item of the stream: a character cell, or a command with all its operand cells.
// Cheap to copy; it refers to the page memory, which must outlive it.
struct Cell {
  CellType type = CellType::kEnd;
  size_t index = 0;   // word index of cell 0 (the character or command cell)
  uint16_t w0 = 0;    // position (character) or op (command); at kEnd the words found there
  uint16_t w1 = 0;    // code (character) or argument (command)
  size_t words = 0;   // words the item occupies: 2 for a character, cells x 2 (+ tail words
                      // of 0x809A) for a command; 0 at kEnd
  bool truncated = false;  // kEnd because this command's cells run past the data end
  // Readers' stepping, kinds 4 and 7 only: a character cell directly followed by an 0x80CC
  // cell reports that cell's argument bits 7-0 here: the words of the character attribute,
  // the 0x80CC cell included, bounded by the data end. A reader that takes the character as
  // text continues at next_after_attribute(); otherwise the 0x80CC cell is met as a
  // one-cell command. 0 in every other case.
  uint16_t attribute_words = 0;
  const PageMemory* memory = nullptr;

  bool at_end() const { return type == CellType::kEnd; }
  bool is_character() const { return type == CellType::kCharacter; }
  bool is_command() const { return type == CellType::kCommand; }
  // True for the command `op` (for Rule and Box see IsRuleOp / IsBoxOp on op()).
  bool is(PageOp command) const { return is_command() && w0 == OpWord(command); }
  uint16_t op() const { return w0; }
  uint16_t arg() const { return w1; }
  uint16_t position() const { return w0; }
  uint16_t code() const { return w1; }
  size_t byte_offset() const { return 2 * index; }
  // Word index of the item after this one.
  size_t next() const { return index + words; }
  size_t next_after_attribute() const { return index + 2 + attribute_words; }
  // Operand cell k (cell 0 is the command cell itself); k must be below words / 2 + 1.
  CellWords Operand(size_t k) const {
    if (!memory) return {};
    return {memory->Word(index + 2 * k), memory->Word(index + 2 * k + 1)};
  }
  // The attribute's second cell (group number in w0, index in the group in w1) when
  // attribute_words is 4.
  CellWords AttributeCell() const { return attribute_words >= 4 ? Operand(2) : CellWords{}; }
  // Polyline: the number of point cells (0 when cell 1 is not a point cell).
  size_t point_count() const { return words >= 2 ? (words - 2) / 2 : 0; }
};

class CellWalker {
 public:
  // `memory` must outlive the walker and the cells it returns.
  CellWalker(const PageMemory& memory, PageFileKind kind, Stepping stepping)
      : memory_(&memory), kind_(kind), stepping_(stepping) {}

  // The item at word index `index`; kEnd at or past the data end, or when the item's cells
  // run past it.
  Cell At(size_t index) const;
  Cell Next(const Cell& cell) const { return At(cell.next()); }
  // The item at a byte offset, for walkers that keep byte offsets (the text readers). An odd
  // offset is taken as the word that holds it.
  Cell AtByte(size_t byte_offset) const { return At(byte_offset / 2); }

  // The data end as a word index (L / 2).
  size_t end_index() const { return memory_->word_count(); }
  const PageMemory& memory() const { return *memory_; }
  PageFileKind kind() const { return kind_; }
  Stepping stepping() const { return stepping_; }

 private:
  // Words occupied by the command at `index` (w0 = op, w1 = arg). Wide enough that no count
  // from the file can overflow it.
  uint64_t CommandWords(size_t index, uint16_t op, uint16_t arg) const;
  uint64_t LongTrailer(size_t from) const;
  uint64_t ShortTrailer(size_t from) const;
  uint16_t LookAhead(size_t index) const;  // w0 of a following cell; 0 past the data end

  const PageMemory* memory_;
  PageFileKind kind_;
  Stepping stepping_;
};

}  // namespace quorvex
