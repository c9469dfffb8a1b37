/*
 * Converts a mark block to its stored bytes and back. Both encoding forms share one piecewise
 * encoder, so their layouts cannot drift apart. Decoding reads the header at fixed offsets, limits
 * the stated record count to what the bytes hold, and recounts the counters when the two disagree.
 */
#include "proof/mark_block.h"

#include <algorithm>
#include <cstring>

#include "platform/coding.h"

namespace quorvex {

MarkBlock NewMarkBlock() { return MarkBlock(); }

void RecountMarks(MarkBlock& block) {
  uint32_t errors = 0, others = 0;
  for (const MarkRecord& r : block.records) (r.IsError() ? errors : others)++;
  // Clamped while still 32 bits wide: narrowed directly, 65536 would be stored as 0.
  block.header.errors = static_cast<uint16_t>(std::min<uint32_t>(errors, 0xFFFF));
  block.header.suspects = static_cast<uint16_t>(std::min<uint32_t>(others, 0xFFFF));
}

bool EncodeMarkBlockPieces(const MarkBlock& block, const std::function<bool(std::string_view)>& sink) {
  std::string piece;
  piece.reserve(MarkRecord::kEncodedSize);
  piece.append(block.header.tag.data(), block.header.tag.size());
  PutU16(&piece, block.header.version);
  PutU16(&piece, block.header.startPage);
  PutI32(&piece, block.count());
  PutU16(&piece, block.header.errors);
  PutU16(&piece, block.header.suspects);
  if (!sink(piece)) return false;
  for (const MarkRecord& r : block.records) {
    // One buffer serves every piece, so the view given to a sink holds good only during that call.
    piece.clear();
    EncodeMarkRecord(r, &piece);
    if (!sink(piece)) return false;
  }
  return true;
}

std::string EncodeMarkBlock(const MarkBlock& block) {
  std::string out;
  out.reserve(kMarkBlockHeaderSize + block.records.size() * MarkRecord::kEncodedSize);
  EncodeMarkBlockPieces(block, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

OptionalMarkBlock DecodeMarkBlock(std::string_view bytes) {
  if (bytes.size() < kMarkBlockHeaderSize) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  MarkBlock block;
  std::memcpy(block.header.tag.data(), b, 4);
  block.header.version = DecodeU16(b + 4);
  if (block.header.version < kMarkBlockVersion) return std::nullopt;
  block.header.startPage = DecodeU16(b + 6);
  const int32_t stated = DecodeI32(b + 8);
  block.header.errors = DecodeU16(b + 12);
  block.header.suspects = DecodeU16(b + 14);

  // Integer division drops a partial record at the end: 2668 bytes less the 16-byte header leave
  // 2652, which gives 2 whole records of 1276.
  const size_t present = (bytes.size() - kMarkBlockHeaderSize) / MarkRecord::kEncodedSize;
  // The sign is tested before the cast, since a negative count cast to size_t would be huge and
  // select every record present.
  const size_t count = stated <= 0 ? 0 : std::min(static_cast<size_t>(stated), present);
  block.records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    block.records.push_back(
        DecodeMarkRecord(b + kMarkBlockHeaderSize + i * MarkRecord::kEncodedSize));
  }
  if (stated < 0 || static_cast<size_t>(stated) != count) RecountMarks(block);
  return block;
}

}  // namespace quorvex
