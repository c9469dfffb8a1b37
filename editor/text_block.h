// Blocks of the source-text store and positions in them.
//
// The text is a chain of blocks of TEXT_BLOCK_SIZE bytes; a CTextPos names one byte as
// {block, offset}. A CTextPos is a handle for the moment of use: it holds a raw block pointer
// and is valid only until the next edit of the store (an edit can free the block it names).
// Anything that must survive an edit keeps a TextOffset (absolute byte offset) or a
// MovingOffset (moving_offset.h) and turns it into a CTextPos when it reads the text.
#pragma once

#include <cstdint>
#include <memory>

namespace quorvex {

// Bytes in every block but the last. The last block holds 0 to TEXT_BLOCK_SIZE - 1 bytes and a
// NUL behind them, so it is never full.
inline constexpr int32_t TEXT_BLOCK_SIZE = 32000;

// Absolute byte offset from the text's first byte: blocks before × TEXT_BLOCK_SIZE + offset.
using TextOffset = int64_t;

struct CTextBlock {
  std::unique_ptr<char[]> m_pData;  // TEXT_BLOCK_SIZE bytes, owned
  CTextBlock* m_pPrev = nullptr;    // none for the first block
  CTextBlock* m_pNext = nullptr;    // none for the last block
  int32_t m_nUsed = 0;              // bytes of text in the block
  int32_t m_nIndex = 0;             // blocks before this one in the chain
};

// A text position. {nullptr, 0} is "no position": the stepping operations return it at the
// end of the text and the layout returns it when there is no next line or paragraph.
// Every operation is pure and safe on no position.
struct CTextPos {
  CTextBlock* m_pBlock = nullptr;
  int32_t m_nOffset = 0;  // 0 to TEXT_BLOCK_SIZE - 1

  bool IsNone() const { return m_pBlock == nullptr; }
  // Address of the byte; nullptr for no position.
  char* GetPtr() const { return m_pBlock ? m_pBlock->m_pData.get() + m_nOffset : nullptr; }
  // This minus other, in bytes. 0 when this is no position; the absolute offset of this when
  // other is no position.
  TextOffset Distance(CTextPos other) const;
  // True when this lies before other in the chain; false when this is no position.
  bool IsBefore(CTextPos other) const;
  // n bytes on (n < 0: back); no position when that runs off the chain. Does not check the
  // last block's byte count: callers do not step past the end of the text.
  CTextPos Advance(TextOffset n) const;
  CTextPos Retreat(TextOffset n) const;
  // Absolute byte offset; -1 for no position.
  TextOffset Absolute() const {
    return m_pBlock ? TextOffset{m_pBlock->m_nIndex} * TEXT_BLOCK_SIZE + m_nOffset : -1;
  }

  friend bool operator==(CTextPos a, CTextPos b) {
    return a.m_pBlock == b.m_pBlock && a.m_nOffset == b.m_nOffset;
  }
};

}  // namespace quorvex
