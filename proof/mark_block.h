// A mark block: a header and whole MarkRecords, the form in which a document keeps its marks
// and in which the .chk file stores them (docs/formats/chk-file.md).
//
// In memory a block is a value; "no block at all" is std::nullopt (an absent results block
// deletes the .chk on save), which is a different state from a block of no records (saved as a
// 16-byte file). The record count is records.size(); errors and suspects are the header's
// counters, kept by the operations as each one says (see mark_block_ops.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proof/mark_record.h"

namespace quorvex {

constexpr std::array<char, 4> kMarkBlockTag = {'F', '#', 'a', 'b'};
constexpr uint16_t kMarkBlockVersion = 250;
constexpr size_t kMarkBlockHeaderSize = 16;

struct MarkBlockHeader {
  std::array<char, 4> tag = kMarkBlockTag;  // written by every rebuild, never tested on reading
  uint16_t version = kMarkBlockVersion;
  uint16_t startPage = kNoPrintedPage;      // printed page number of the first page, for reports
  uint16_t errors = 0;                      // records of class Error
  uint16_t suspects = 0;                    // the other records (see the operations)
  bool operator==(const MarkBlockHeader&) const = default;
};

struct MarkBlock {
  MarkBlockHeader header;
  std::vector<MarkRecord> records;

  int32_t count() const { return static_cast<int32_t>(records.size()); }
  bool operator==(const MarkBlock&) const = default;
};

using OptionalMarkBlock = std::optional<MarkBlock>;

// A fresh block of no records: tag, version 250, start page 0x70FF, counters 0.
MarkBlock NewMarkBlock();

// Sets errors to the records of class Error and suspects to all other records (each
// saturating at 65535, the field's limit).
void RecountMarks(MarkBlock& block);

// The block's bytes: the 16-byte header and its records (16 + count x 1276 bytes).
std::string EncodeMarkBlock(const MarkBlock& block);
// The same bytes in pieces, in order: the header, then one piece per record, each handed to
// `sink` as it is encoded, so that a large block is written without its whole image in memory.
// A sink that returns false stops the encoding; the result says whether every piece was taken.
bool EncodeMarkBlockPieces(const MarkBlock& block, const std::function<bool(std::string_view)>& sink);

// Reads a block from outside bytes (a .chk file). Only the version word decides whether the
// bytes are a block: below 250, or bytes too short to hold a header, give std::nullopt. The tag
// is not tested. The count is cut to the whole records present (a negative count is 0); when it
// had to be cut, errors and suspects are counted afresh from the records kept.
OptionalMarkBlock DecodeMarkBlock(std::string_view bytes);

}  // namespace quorvex
