// The page memory: a page file loaded whole, as every walker of the page stream reads it.
//
// Positions are byte offsets or word indexes (byte offset / 2). The memory holds the file's
// L bytes followed by zero padding. The padding guarantees that one zero word follows the data
// (the "L + 2" of the format, which the text readers call the data size) and that a 4-byte cell
// read at any offset up to L + 2 stays inside the block. Word reads compose bytes one by one,
// so odd word indexes and odd byte offsets are fine, and reads past the block give 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

class PageMemory {
 public:
  // Zero padding kept behind the data: the format's two bytes, plus room for a full cell.
  static constexpr size_t kPadding = 8;

  PageMemory();
  // Takes the file's bytes.
  explicit PageMemory(std::string file_bytes);

  // L, the file's length in bytes (`m_nFileLength`).
  size_t file_length() const { return file_length_; }
  // L + 2: the allocated size as the format defines it, the text readers' data size.
  size_t data_size() const { return file_length_ + 2; }
  // L / 2 (rounded down): the number of whole words of data, where the page-table scan ends.
  size_t word_count() const { return file_length_ / 2; }

  // The bytes: L of data, then kPadding zeros. Valid for data_size() + 6 bytes.
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }
  std::string_view bytes() const { return std::string_view(bytes_.data(), file_length_); }

  // The little-endian word at byte 2 * index; 0 past the padded block.
  uint16_t Word(size_t index) const { return WordAtByte(2 * index); }
  // The little-endian word at any byte offset (also odd ones); 0 past the padded block.
  uint16_t WordAtByte(size_t offset) const {
    if (offset >= bytes_.size() || bytes_.size() - offset < 2) return 0;
    const unsigned char* p = data() + offset;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }

  // Header form, decided by word 0 alone: 0x8003 gives the short form (kinds 0 and 5, and a
  // file that merely starts like them); anything else the 64-byte form.
  bool has_short_header() const { return Word(0) == 0x8003; }
  // Page size in page units: words 1 and 3 (short form) or words 8 and 9; 0 where the file is
  // too short to hold them.
  int page_width() const { return Word(has_short_header() ? 1 : 8); }
  int page_height() const { return Word(has_short_header() ? 3 : 9); }
  // Word index of the first cell of the page stream: 6 for the short form, 32 otherwise. (The
  // text readers start at GetHeaderSize(kind) bytes instead; for kind 0 the fourth header cell
  // is then met as a one-cell no-op.)
  size_t first_cell_word() const { return has_short_header() ? 6 : 32; }
  // Header origin (words 6 and 7) in page units. Whether a walker subtracts it depends on the
  // kind: see DrawingUsesOrigin / ReadersUseOrigin in page_file.h.
  int origin_x() const { return Word(6); }
  int origin_y() const { return Word(7); }

 private:
  std::string bytes_;  // file bytes + kPadding zeros
  size_t file_length_ = 0;
};

// 1 + the number of cells, counted from the very start of the memory (header included) in
// steps of two words, whose first word is 0x8004 (PageEnd). `word_count` is bounded by the
// data held. The page table uses it only as a first reservation: it grows when a misaligned
// walk meets more pages (see page_table.h).
int CountPageEndWords(const PageMemory& memory, size_t word_count);

}  // namespace quorvex
