/*
 * Stores the text as a chain of fixed-size blocks in which only the last may be partly filled, so
 * an absolute offset finds its block by division. An edit first gets what memory it needs, then
 * tells the source marks and moving offsets about the shift, and only then moves bytes. Inserting
 * takes two calls: OpenGap makes room and CopyIn fills it. Every change raises the change count,
 * which tells TextView when its cached string is stale. A MovingOffset registers with its store,
 * which adjusts it on each gap opened or closed.
 */
#include "editor/text_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "editor/editor_messages.h"
#include "platform/gbk.h"

namespace quorvex {

TextStore::TextStore() = default;

TextStore::~TextStore() {
  // A MovingOffset may outlive the store; with a null store its pos() returns no position and its
  // destructor skips unregistering.
  for (MovingOffset* m : moving_) m->store_ = nullptr;
}

std::unique_ptr<CTextBlock> TextStore::NewBlock() {
  std::unique_ptr<CTextBlock> block(new (std::nothrow) CTextBlock);
  if (!block) return nullptr;
  block->m_pData.reset(new (std::nothrow) char[TEXT_BLOCK_SIZE]);
  if (!block->m_pData) return nullptr;
  block->m_pData[0] = '\0';
  return block;
}

// Callers reserve room in blocks_ beforehand, so the push_back cannot fail after the neighbour's
// pointer has been changed.
void TextStore::Link(std::unique_ptr<CTextBlock> block) {
  ++change_count_;
  CTextBlock* last = LastBlock();
  block->m_pPrev = last;
  block->m_pNext = nullptr;
  block->m_nIndex = BlockCount();
  if (last) last->m_pNext = block.get();
  blocks_.push_back(std::move(block));
}

bool TextStore::AppendBlock() {
  std::unique_ptr<CTextBlock> block = NewBlock();
  if (!block) return false;
  try {
    blocks_.reserve(blocks_.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  Link(std::move(block));
  return true;
}

Status TextStore::AllocText(TextOffset length) {
  if (length < 0) length = 0;
  // The extra block holds the terminating NUL: a length of exactly 2 × TEXT_BLOCK_SIZE gives 3
  // blocks, the third empty.
  const TextOffset count = length / TEXT_BLOCK_SIZE + 1;
  std::vector<std::unique_ptr<CTextBlock>> fresh;
  try {
    blocks_.reserve(blocks_.size() + count);
    fresh.reserve(count);
  } catch (const std::bad_alloc&) {
    return Status::Error(std::string(editor_messages::kOutOfMemory));
  }
  for (TextOffset i = 0; i < count; ++i) {
    std::unique_ptr<CTextBlock> block = NewBlock();
    if (!block) return Status::Error(std::string(editor_messages::kOutOfMemory));
    fresh.push_back(std::move(block));
  }
  // Linking starts only once every block exists, so a failure above frees the new ones and leaves
  // the chain unchanged.
  for (auto& block : fresh) Link(std::move(block));
  return Status::Ok();
}

void TextStore::FreeBlocks(CTextBlock* block) {
  ++change_count_;
  if (!block) return;
  const int32_t keep = block->m_nIndex;
  // A block that is not the one held at its own index is ignored, so a block of another store
  // frees nothing here.
  if (keep >= BlockCount() || blocks_[keep].get() != block) return;
  // Last block first, as the chain is released from its tail.
  while (BlockCount() > keep) blocks_.pop_back();
  if (CTextBlock* last = LastBlock()) last->m_pNext = nullptr;
}

void TextStore::FreeText() {
  blocks_.clear();
  ++change_count_;
}

Status TextStore::Assign(std::string_view bytes) {
  // The new chain is built in a temporary store, so running out of memory leaves the old text in
  // place. After the swap the temporary owns the old blocks and frees them on return.
  TextStore fresh;
  Status status = fresh.AllocText(static_cast<TextOffset>(bytes.size()));
  if (!status.ok()) return status;
  blocks_.swap(fresh.blocks_);
  TextOffset done = 0;
  for (auto& block : blocks_) {
    const TextOffset chunk =
        std::min<TextOffset>(TEXT_BLOCK_SIZE, static_cast<TextOffset>(bytes.size()) - done);
    if (chunk > 0) std::memcpy(block->m_pData.get(), bytes.data() + done, chunk);
    done += chunk;
  }
  SetLength(static_cast<TextOffset>(bytes.size()));
  const TextOffset length = GetTextLength();
  for (MovingOffset* m : moving_) m->offset_ = std::clamp<TextOffset>(m->offset_, 0, length);
  return Status::Ok();
}

std::string TextStore::Text() const {
  std::string text;
  text.reserve(GetTextLength());
  for (const auto& block : blocks_) text.append(block->m_pData.get(), block->m_nUsed);
  return text;
}

std::string_view TextStore::TextView() const {
  // The count starts at 0 and view_change_ at UINT64_MAX, so the first call always builds the
  // string.
  if (view_change_ != change_count_) {
    view_ = Text();
    view_change_ = change_count_;
  }
  return view_;
}

TextOffset TextStore::GetTextLength() const {
  if (blocks_.empty()) return 0;
  return TextOffset{BlockCount() - 1} * TEXT_BLOCK_SIZE + blocks_.back()->m_nUsed;
}

CTextPos TextStore::PosAt(TextOffset offset) const {
  // The offset equal to the length is accepted: it is the position of the closing NUL.
  if (blocks_.empty() || offset < 0 || offset > GetTextLength()) return {};
  return {blocks_[offset / TEXT_BLOCK_SIZE].get(), static_cast<int32_t>(offset % TEXT_BLOCK_SIZE)};
}

// The chain must already have exactly length / TEXT_BLOCK_SIZE + 1 blocks, because the NUL goes
// into the last block, behind the bytes counted there.
void TextStore::SetLength(TextOffset length) {
  ++change_count_;
  const TextOffset needed = length / TEXT_BLOCK_SIZE + 1;
  for (TextOffset i = 0; i < BlockCount(); ++i) {
    blocks_[i]->m_nUsed = i + 1 < needed ? TEXT_BLOCK_SIZE
                          : i + 1 == needed ? static_cast<int32_t>(length % TEXT_BLOCK_SIZE)
                                            : 0;
  }
  CTextBlock* last = LastBlock();
  last->m_pData[last->m_nUsed] = '\0';
}

void TextStore::MoveBytes(TextOffset src, TextOffset dst, TextOffset len) {
  ++change_count_;
  if (len <= 0 || src == dst) return;
  // Moving towards the end starts with the last bytes, since a forward copy would overwrite source
  // bytes not yet read.
  if (dst > src) {
    // Backward from the end, each chunk lying inside one source and one destination block.
    TextOffset s_end = src + len, d_end = dst + len;
    while (len > 0) {
      // Bytes between the block's start and s_end. Subtracting 1 first makes an end on a block
      // boundary count as a full block instead of 0, which would stall the loop.
      const TextOffset s_room = (s_end - 1) % TEXT_BLOCK_SIZE + 1;
      const TextOffset d_room = (d_end - 1) % TEXT_BLOCK_SIZE + 1;
      const TextOffset chunk = std::min({len, s_room, d_room});
      std::memmove(BytePtr(d_end - chunk), BytePtr(s_end - chunk), chunk);
      s_end -= chunk;
      d_end -= chunk;
      len -= chunk;
    }
  } else {
    while (len > 0) {
      const TextOffset s_room = TEXT_BLOCK_SIZE - src % TEXT_BLOCK_SIZE;
      const TextOffset d_room = TEXT_BLOCK_SIZE - dst % TEXT_BLOCK_SIZE;
      const TextOffset chunk = std::min({len, s_room, d_room});
      std::memmove(BytePtr(dst), BytePtr(src), chunk);
      src += chunk;
      dst += chunk;
      len -= chunk;
    }
  }
}

void TextStore::ShiftPositions(TextOffset at, TextOffset delta) {
  marks_->ShiftSourceMarks(at, delta);
  for (MovingOffset* m : moving_) m->Shift(at, delta);
}

bool TextStore::OpenGap(CTextPos pos, TextOffset n) {
  if (n == 0) return true;
  if (n < 0 || n > TEXT_BLOCK_SIZE || pos.IsNone()) return false;
  const TextOffset at = pos.Absolute();
  const TextOffset length = GetTextLength();
  if (at > length) return false;
  // Room first, so that a failure leaves marks and positions untouched; linked only after the
  // marks were told, so that they see the text as it was.
  std::unique_ptr<CTextBlock> spare;
  // As n is at most TEXT_BLOCK_SIZE, one spare block is enough. A text of TEXT_BLOCK_SIZE - 1
  // bytes growing by 1 needs 2 blocks, the second holding only the NUL.
  if ((length + n) / TEXT_BLOCK_SIZE + 1 > BlockCount()) {
    spare = NewBlock();
    if (!spare) return false;
    try {
      blocks_.reserve(blocks_.size() + 1);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  ShiftPositions(at, n);
  if (spare) Link(std::move(spare));
  // The new length comes before the move; its NUL lands at length + n, behind both the old bytes
  // and their destination.
  SetLength(length + n);
  MoveBytes(at, at + n, length - at);
  MarkModified();
  return true;
}

bool TextStore::CloseGap(CTextPos pos, TextOffset n) {
  if (n == 0) return true;
  if (n < 0 || n > TEXT_BLOCK_SIZE || pos.IsNone()) return false;
  const TextOffset at = pos.Absolute();
  const TextOffset length = GetTextLength();
  if (at + n > length) return false;
  ShiftPositions(at, -n);
  // The tail must move before the surplus blocks are dropped, because its bytes may still lie in
  // them.
  MoveBytes(at + n, at, length - at - n);
  const TextOffset needed = (length - n) / TEXT_BLOCK_SIZE + 1;
  while (BlockCount() > needed) blocks_.pop_back();
  // The former successor may just have been freed, so the link to it is cut.
  LastBlock()->m_pNext = nullptr;
  SetLength(length - n);
  MarkModified();
  return true;
}

void TextStore::CopyIn(CTextPos pos, std::string_view bytes) {
  ++change_count_;
  if (pos.IsNone()) return;
  TextOffset at = pos.Absolute();
  // Bytes that would run past the current end are dropped; the text never grows here.
  const TextOffset end = std::min<TextOffset>(GetTextLength(), at + bytes.size());
  const char* from = bytes.data();
  while (at < end) {
    const TextOffset chunk = std::min(end - at, TEXT_BLOCK_SIZE - at % TEXT_BLOCK_SIZE);
    std::memcpy(BytePtr(at), from, chunk);
    from += chunk;
    at += chunk;
  }
}

std::string TextStore::CopyOut(CTextPos pos, TextOffset count) const {
  std::string out;
  if (pos.IsNone() || count <= 0) return out;
  TextOffset at = pos.Absolute();
  const TextOffset end = std::min(GetTextLength(), at + count);
  if (end > at) out.reserve(end - at);
  while (at < end) {
    const TextOffset chunk = std::min(end - at, TEXT_BLOCK_SIZE - at % TEXT_BLOCK_SIZE);
    out.append(BytePtr(at), chunk);
    at += chunk;
  }
  return out;
}

Status TextStore::GetTextRange(CTextPos from, CTextPos to, std::string* out) const {
  out->clear();
  if (from.IsNone() || to.IsNone()) return Status::Ok();
  const TextOffset n = to.Distance(from);
  // A range running backwards gives a count that is not positive, passes this test and comes out
  // of CopyOut empty.
  if (n > kMaxTextRange) return Status::Error(std::string(editor_messages::kRangeTooLong));
  *out = CopyOut(from, n);
  return Status::Ok();
}

void TextStore::SetSourceMarkShifter(SourceMarkShifter* shifter) {
  // marks_ is never null, so ShiftPositions calls it without a check.
  marks_ = shifter ? shifter : &no_marks_;
}

// --- MovingOffset ----------------------------------------------------------------------

MovingOffset::MovingOffset(TextStore& store, TextOffset offset, InsertBehavior behavior)
    : store_(&store), offset_(offset), behavior_(behavior) {
  // The store keeps this object's address until the destructor removes it.
  store.moving_.push_back(this);
}

MovingOffset::~MovingOffset() {
  if (!store_) return;
  auto& list = store_->moving_;
  list.erase(std::find(list.begin(), list.end(), this));
}

CTextPos MovingOffset::pos() const { return store_ ? store_->PosAt(offset_) : CTextPos{}; }

void MovingOffset::Shift(TextOffset at, TextOffset delta) {
  if (delta > 0) {
    // An offset exactly at the insertion point moves only with kMoveBehind; otherwise it stays in
    // front of the inserted bytes.
    if (offset_ > at || (offset_ == at && behavior_ == InsertBehavior::kMoveBehind)) {
      offset_ += delta;
    }
  } else if (delta < 0) {
    // With at = 10 and delta = -4, bytes 10 to 13 vanish: offset 14 becomes 10, 12 falls back to
    // 10, and 10 or less stays.
    if (offset_ >= at - delta) {
      offset_ += delta;
    } else if (offset_ > at) {
      offset_ = at;
    }
  }
}

}  // namespace quorvex
