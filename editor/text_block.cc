/*
 * Does position arithmetic on the block chain. Advance and Retreat follow the links block by
 * block, while Distance and IsBefore compute from m_nIndex without walking, so the indexes must
 * match the chain order.
 */
#include "editor/text_block.h"

namespace quorvex {

TextOffset CTextPos::Distance(CTextPos other) const {
  if (!m_pBlock) return 0;
  if (!other.m_pBlock) return Absolute();
  return Absolute() - other.Absolute();
}

bool CTextPos::IsBefore(CTextPos other) const {
  if (!m_pBlock || !other.m_pBlock) return false;
  if (m_pBlock == other.m_pBlock) return m_nOffset < other.m_nOffset;
  return m_pBlock->m_nIndex < other.m_pBlock->m_nIndex;
}

CTextPos CTextPos::Advance(TextOffset n) const {
  if (n < 0) return Retreat(-n);
  if (!m_pBlock) return {};
  CTextBlock* block = m_pBlock;
  TextOffset offset = m_nOffset + n;
  // Offset 31990 plus 20 gives 32010, which becomes offset 10 of the next block.
  while (offset >= TEXT_BLOCK_SIZE) {
    block = block->m_pNext;
    if (!block) return {};
    offset -= TEXT_BLOCK_SIZE;
  }
  return {block, static_cast<int32_t>(offset)};
}

CTextPos CTextPos::Retreat(TextOffset n) const {
  if (n < 0) return Advance(-n);
  if (!m_pBlock) return {};
  CTextBlock* block = m_pBlock;
  TextOffset offset = m_nOffset - n;
  // Offset 5 minus 10 gives -5, which becomes 31995 in the previous block.
  while (offset < 0) {
    block = block->m_pPrev;
    if (!block) return {};
    offset += TEXT_BLOCK_SIZE;
  }
  return {block, static_cast<int32_t>(offset)};
}

}  // namespace quorvex
