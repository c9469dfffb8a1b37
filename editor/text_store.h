// The source-text store: the whole text (GBK, CR LF or lone CR ending a paragraph) in a chain
// of blocks, its character access, and the edit primitives that open and close room in it.
//
// Invariants while a text is held (every operation keeps them):
//  - the blocks form one chain; every block but the last holds exactly TEXT_BLOCK_SIZE bytes;
//  - the last block holds 0 to TEXT_BLOCK_SIZE - 1 bytes and a NUL directly behind them, which
//    is the end of the text (so a text of k × TEXT_BLOCK_SIZE bytes has an empty last block);
//  - a NUL byte ends the text for every reader, wherever it stands; the bytes behind it are
//    still held and counted, so nothing is lost.
// Only the user-interface thread uses a store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/moving_offset.h"
#include "editor/source_mark_shifter.h"
#include "editor/text_block.h"
#include "platform/gbk.h"
#include "platform/status.h"

namespace quorvex {

// Bytes copied out of the text at once (a selection, a paragraph's text).
inline constexpr TextOffset kMaxTextRange = 64000;

// One character as the editor sees it.
struct TextChar {
  // 0 at the end of the text; a one-byte character's byte; a pair with its first byte in the
  // low 8 bits and its second in the high 8 bits; a byte >= 0x80 that begins no valid pair
  // with all 8 high bits set (0xFF00 | byte). A non-zero high byte means two columns wide.
  uint16_t code = 0;
  int32_t bytes = 0;    // 0 at the end, else 1 or 2 (CR LF counts as one character of 1 byte here)
  int32_t columns = 0;  // 1 or 2; a TAB is 1 here, the layout widens it
};

class TextStore {
 public:
  TextStore();
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // --- allocation -----------------------------------------------------------------------
  // Appends an empty block behind the last one (or as the first). False, with nothing changed,
  // when memory cannot be had.
  bool AppendBlock();
  // Appends length / TEXT_BLOCK_SIZE + 1 empty blocks for a text to be filled. All or nothing:
  // fails with editor_messages::kOutOfMemory and leaves the chain as it was.
  Status AllocText(TextOffset length);
  // Frees `block` and every block behind it; the block before it becomes the last one.
  void FreeBlocks(CTextBlock* block);
  // Frees the whole chain: the store then holds no text.
  void FreeText();
  // Replaces the whole text by `bytes` (kept exactly, NULs and lone CRs included). Moving
  // offsets are clamped into the new text. Fails with kOutOfMemory and keeps the old text.
  Status Assign(std::string_view bytes);
  // Every byte of the text, NULs included.
  std::string Text() const;
  // The same as one string, kept until the text changes (the find and the locate read it);
  // valid until the next change.
  std::string_view TextView() const;

  bool HasText() const { return !blocks_.empty(); }
  int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }
  CTextBlock* FirstBlock() const { return blocks_.empty() ? nullptr : blocks_.front().get(); }
  CTextBlock* LastBlock() const { return blocks_.empty() ? nullptr : blocks_.back().get(); }
  CTextBlock* BlockAt(int32_t index) const { return blocks_[index].get(); }

  // (block count - 1) × TEXT_BLOCK_SIZE + bytes of the last block; 0 without a text.
  TextOffset GetTextLength() const;
  CTextPos Begin() const { return PosAt(0); }
  // The position of the NUL behind the last block's bytes.
  CTextPos End() const { return PosAt(GetTextLength()); }
  // Absolute offset to position: no position when the offset lies outside 0..length.
  CTextPos PosAt(TextOffset offset) const;

  // --- character access -----------------------------------------------------------------
  // One byte on: at the end of the text (a NUL) the same position; at a block's last byte the
  // next block's first.
  CTextPos NextBytePos(CTextPos pos) const;
  TextChar CharAt(CTextPos pos) const;
  uint16_t GetCharAt(CTextPos pos) const { return CharAt(pos).code; }
  // The next character's position: at the end the same position; CR LF is one step of two
  // bytes (also across a block end), a lone CR one byte, any other character its own length
  // (a byte that begins no valid pair is one byte). Sets m_bSteppedOverLineEnd when the step
  // passed a CR and clears it otherwise.
  CTextPos NextCharPos(CTextPos pos);
  bool m_bSteppedOverLineEnd = false;
  // NextCharPos without touching m_bSteppedOverLineEnd.
  CTextPos StepChar(CTextPos pos) const;

  // --- modified flag --------------------------------------------------------------------
  bool IsModified() const { return m_bModified; }
  void ClearModified() { m_bModified = false; }
  // While printing, edits made by laying the text out again do not mark the text modified.
  void set_printing(bool printing) { printing_ = printing; }

  // --- edit primitives ------------------------------------------------------------------
  // Moves every byte from `pos` to the end of the text n bytes on; the n bytes at `pos` keep
  // their old values until CopyIn writes them. n = 0 succeeds at once; false, with nothing
  // changed, when n < 0, n > TEXT_BLOCK_SIZE, `pos` is no position of the text, or a needed
  // block cannot be had.
  bool OpenGap(CTextPos pos, TextOffset n);
  // Removes the n bytes at `pos` by moving the rest of the text back. n = 0 succeeds; false,
  // with nothing changed, when n < 0, n > TEXT_BLOCK_SIZE or the bytes run past the text.
  bool CloseGap(CTextPos pos, TextOffset n);
  // Writes `bytes` from `pos` on across block ends, never past the end of the text.
  void CopyIn(CTextPos pos, std::string_view bytes);
  // Reads up to `count` bytes from `pos` on across block ends (fewer at the end of the text).
  std::string CopyOut(CTextPos pos, TextOffset count) const;
  // The bytes from `from` up to `to` (empty when `to` is not after `from`). More than
  // kMaxTextRange bytes fails with editor_messages::kRangeTooLong and delivers an empty text.
  Status GetTextRange(CTextPos from, CTextPos to, std::string* out) const;

  // Overwrites one byte in place without marking the text modified (the layout's repair of
  // stray line ends). `pos` must be a byte of the text.
  void PatchByte(CTextPos pos, char byte) {
    *pos.GetPtr() = byte;
    ++change_count_;
  }

  // Grows with every change of the bytes or the blocks: a reader may keep what it derived from
  // the text while the count stays.
  uint64_t change_count() const { return change_count_; }

  // The document's source-side marks; nullptr restores the no-op. Not owned.
  void SetSourceMarkShifter(SourceMarkShifter* shifter);

 private:
  friend class MovingOffset;

  char* BytePtr(TextOffset offset) const {
    return blocks_[offset / TEXT_BLOCK_SIZE]->m_pData.get() + offset % TEXT_BLOCK_SIZE;
  }
  // memmove across blocks: `len` bytes from `src` to `dst`, overlapping allowed.
  void MoveBytes(TextOffset src, TextOffset dst, TextOffset len);
  // Sets each block's byte count for a text of `length` bytes and writes the NUL.
  void SetLength(TextOffset length);
  // The one shift routine: marks and every moving offset, before an edit's bytes move.
  void ShiftPositions(TextOffset at, TextOffset delta);
  static std::unique_ptr<CTextBlock> NewBlock();
  void Link(std::unique_ptr<CTextBlock> block);
  void MarkModified() {
    if (!printing_) m_bModified = true;
  }

  // The byte at `pos`, or 0 at and past the end of the text.
  static unsigned char ByteAt(CTextPos pos) {
    const CTextBlock* b = pos.m_pBlock;
    if (!b || pos.m_nOffset >= b->m_nUsed) return 0;
    return static_cast<unsigned char>(b->m_pData[pos.m_nOffset]);
  }
  // The byte after `pos`, across a block end; 0 at the end.
  static unsigned char ByteAfter(CTextPos pos) {
    if (pos.m_nOffset + 1 < TEXT_BLOCK_SIZE) return ByteAt({pos.m_pBlock, pos.m_nOffset + 1});
    return pos.m_pBlock->m_pNext ? ByteAt({pos.m_pBlock->m_pNext, 0}) : 0;
  }

  std::vector<std::unique_ptr<CTextBlock>> blocks_;
  std::vector<MovingOffset*> moving_;
  NoSourceMarks no_marks_;
  SourceMarkShifter* marks_ = &no_marks_;
  bool m_bModified = false;
  bool printing_ = false;
  uint64_t change_count_ = 0;
  mutable std::string view_;
  mutable uint64_t view_change_ = UINT64_MAX;
};

// Character access is inline: the layout calls it once per character of the text.

inline CTextPos TextStore::NextBytePos(CTextPos pos) const {
  if (ByteAt(pos) == 0) return pos;
  if (pos.m_nOffset + 1 < TEXT_BLOCK_SIZE) return {pos.m_pBlock, pos.m_nOffset + 1};
  return pos.m_pBlock->m_pNext ? CTextPos{pos.m_pBlock->m_pNext, 0} : pos;
}

inline TextChar TextStore::CharAt(CTextPos pos) const {
  const unsigned char first = ByteAt(pos);
  if (first == 0) return {};
  if (first < 0x80) return {first, 1, 1};
  const unsigned char second = ByteAfter(pos);
  if (gbk::IsLead(first)) {
    if (gbk::IsTrail(second)) return {static_cast<uint16_t>(first | (second << 8)), 2, 2};
    if (second == 0) return {first, 1, 1};  // a lead byte at the end stands alone
  }
  // 0x80, 0xFF, or a lead byte without a valid trail: one byte, measured as a wide character
  // (it is drawn as a full-width replacement glyph).
  return {static_cast<uint16_t>(0xFF00 | first), 1, 2};
}

inline CTextPos TextStore::StepChar(CTextPos pos) const {
  const TextChar c = CharAt(pos);
  if (c.bytes == 0) return pos;
  CTextPos next = NextBytePos(pos);
  if (c.bytes == 2 || (c.code == '\r' && ByteAt(next) == '\n')) next = NextBytePos(next);
  return next;
}

inline CTextPos TextStore::NextCharPos(CTextPos pos) {
  m_bSteppedOverLineEnd = ByteAt(pos) == '\r';
  return StepChar(pos);
}

}  // namespace quorvex
