/*
 * Decodes one item of the page stream at a time: At reads the two words at an index, has
 * CommandWords work out how many words a command owns, and returns a cell whose next() leads to
 * the following item. The counts depend on the op, the page kind and the stepping, and some on
 * words read further on. Nothing is remembered between calls, so walks can start anywhere, but an
 * index inside an item decodes operands as cells.
 */
#include "page/cell_walker.h"

namespace quorvex {

// The 0 given past the end equals no trailer mark and lacks the 0xC000 bits, so trailer and run
// scans stop there.
uint16_t CellWalker::LookAhead(size_t index) const {
  return index < end_index() ? memory_->Word(index) : 0;
}

// 0xFFFF, then 0xC000, then 0xC001, then 0xFFFC (two cells); each step optional.
uint64_t CellWalker::LongTrailer(size_t from) const {
  uint64_t extra = ShortTrailer(from);
  if (LookAhead(from + extra) == 0xFFFC) extra += 4;
  return extra;
}

// The tests run once in fixed order: 0xFFFF then 0xC001 gives 4 words, but 0xC001 then 0xC000
// gives 2, leaving the 0xC000 cell outside.
uint64_t CellWalker::ShortTrailer(size_t from) const {
  uint64_t extra = 0;
  if (LookAhead(from + extra) == 0xFFFF) extra += 2;
  if (LookAhead(from + extra) == 0xC000) extra += 2;
  if (LookAhead(from + extra) == 0xC001) extra += 2;
  return extra;
}

uint64_t CellWalker::CommandWords(size_t i, uint16_t op, uint16_t arg) const {
  const bool k56 = IsKind5Or6(kind_);
  const bool readers = stepping_ == Stepping::kReaders;
  if (IsRuleOp(op)) return 6 + LongTrailer(i + 6);
  switch (op) {
    case 0x800A: return 14;
    case 0x800B: return 12;
    case 0x800C: case 0x8028: case 0x8046: return 6 + ShortTrailer(i + 6);
    case 0x8013: case 0x803B: case 0x808F: return 10;
    case 0x8014: case 0x8048: {
      uint64_t words = 2;
      while ((LookAhead(i + words) & 0xC000) == 0xC000) words += 2;
      return words;
    }
    case 0x8015: {  // Polyline: the point cells, up to a non-point cell or 0xFFFF (not taken)
      uint64_t words = 2;
      for (;;) {
        uint16_t w = LookAhead(i + words);
        if (!IsPointCell(w) || w == 0xFFFF) break;
        words += 2;
      }
      return words;
    }
    case 0x8016: case 0x8017: return LookAhead(i + 6) == 0xFFFF ? 8 : 6;
    case 0x801A: case 0x8050: case 0x8051:
    case 0xC001: case 0xC002: case 0xC003: case 0xC004: return 4;
    case 0x8020: case 0x8060: case 0x8061: case 0x8260: case 0x8261: case 0x8265: case 0x8267:
      return 6;
    case 0x802B: return 4 + 2 * static_cast<uint64_t>(memory_->Word(i + 2) & 0xFFF);
    case 0x802C: case 0x8062: case 0x8262: return 8;
    case 0x8042: return 4;
    case 0x8063: return k56 ? 4 : 2;
    case 0x8263: return (readers && !k56) ? 2 : 4;
    case 0x8065:
      if (readers) return IsReaderRotationArg(arg) ? 2 : 6;
      return k56 ? 6 : 2;
    case 0x8066: case 0x8266: return 14;
    case 0x8067: return k56 ? 6 : 2;
    case 0x809A: {
      if (readers) return memory_->Word(i + 8) != 0 ? 22 : 18;
      // 5 + n cells (n = cell 4 w1); then a 0xFFFF cell and the words its w1 counts, or 4 cells.
      uint64_t words = 2 * (5 + static_cast<uint64_t>(memory_->Word(i + 9)));
      // With n = 3 the fixed part is 16 words; a 0xFFFF cell whose w1 is 5 makes 16 + 2 + 5 = 23,
      // an odd step.
      if (LookAhead(i + words) == 0xFFFF) return words + 2 + memory_->Word(i + words + 1);
      return words + 8;
    }
    case 0x80F2: return (readers && k56) ? 10 : 2;
    default: return 2;
  }
}

Cell CellWalker::At(size_t index) const {
  Cell cell;
  cell.memory = memory_;
  cell.index = index;
  const size_t end = end_index();
  if (index >= end) return cell;
  cell.w0 = memory_->Word(index);
  cell.w1 = memory_->Word(index + 1);
  uint64_t words = 2;
  if (IsCommandWord(cell.w0)) words = CommandWords(index, cell.w0, cell.w1);
  // The item may use the zero word behind the data (a final half cell), nothing further.
  if (static_cast<uint64_t>(index) + words > static_cast<uint64_t>(end) + 1) {
    // Type stays kEnd and words stays 0, so Next on this cell returns the same end again.
    cell.truncated = true;
    return cell;
  }
  cell.type = IsCommandWord(cell.w0) ? CellType::kCommand : CellType::kCharacter;
  cell.words = static_cast<size_t>(words);
  if (cell.is_character() && stepping_ == Stepping::kReaders && (kind_ == 4 || kind_ == 7) &&
      LookAhead(index + 2) == 0x80CC) {
    uint64_t n = memory_->Word(index + 3) & 0xFF;
    // The match at index + 2 proves that cell lies before the end, so this subtraction cannot
    // wrap.
    uint64_t room = static_cast<uint64_t>(end) + 1 - (index + 2);
    cell.attribute_words = static_cast<uint16_t>(n < room ? n : room);
  }
  return cell;
}

}  // namespace quorvex
