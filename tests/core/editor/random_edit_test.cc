// Thousands of random edits of the block store and its paragraph table, compared after each
// with a plain std::string and a layout computed from it directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/text_layout.h"
#include "editor/text_store.h"

namespace quorvex {
namespace {

// Applies random edits to a TextStore and its TextLayout and repeats each on a std::string model,
// then compares the two. Layout computes paragraphs and display lines from the model from scratch,
// which gives the incremental table something independent to match. The Editing class holds both
// sides and one seeded generator; its Check compares them after the edits of the first two tests,
// while the third follows MovingOffset objects instead. In each edit the store changes first, then
// the model, and where a layout is under test it is told last.
bool Lead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool Trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// Paragraphs and display lines of a flat string; repairs 0x8D 0x0A at character starts in
// `text` as the editor does.
struct Reference {
  std::vector<CParagraph> paragraphs;
  std::vector<TextOffset> line_starts;
};

// Walks the text once, counting columns. An empty text still gives one paragraph with one line, so
// neither list is ever empty.
Reference Layout(std::string& text, int32_t wrap) {
  Reference ref;
  // The wrap width counts double-width characters: a wrap of 20 allows 40 columns.
  const int32_t max = 2 * wrap;
  const size_t n = text.size();
  size_t i = 0;
  int32_t first_line = 0;
  for (;;) {
    CParagraph p{static_cast<TextOffset>(i), first_line, 1};
    ref.line_starts.push_back(i);
    int32_t column = 0;
    bool more = false;
    while (i < n && text[i] != '\0') {
      unsigned char b = text[i];
      // A missing next byte reads as 0, so a lead byte at the very end is treated like one before
      // a NUL.
      const unsigned char next = i + 1 < n ? text[i + 1] : 0;
      // The repair changes the caller's string but not its length, so offsets stay valid. No pair
      // is lost, as 0x0A is not a trail byte. A 0x8D that is itself the trail of a pair is stepped
      // over and never gets here.
      if (b == 0x8D && next == '\n') text[i] = '\r', b = '\r';
      if (b == '\r') {
        // A lone CR ends a paragraph just as CR LF does, while a lone LF falls through and takes
        // one column like a letter.
        i += next == '\n' ? 2 : 1;
        more = true;
        break;
      }
      size_t len = 1;
      int32_t width = 1;
      if (b == '\t') {
        // A tab runs to the next multiple of 8: at column 5 it is 3 wide, at column 8 it is 8
        // wide.
        width = 8 - column % 8;
      } else if (b >= 0x80) {
        if (Lead(b) && Trail(next)) {
          len = 2, width = 2;
        } else if (!(Lead(b) && next == 0)) {
          // A high byte that begins no pair is one byte long but two columns wide. The exception
          // is a lead byte followed by 0, which keeps width 1.
          width = 2;
        }
      }
      // The character is not consumed here but measured again at column 0, where a tab has another
      // width. With 40 columns, a pair at column 39 would reach 41 and so moves down. Requiring
      // column > 0 lets an overwide character stand alone instead of looping forever.
      if (column > 0 && column + width > max) {
        ++p.m_nLineCount, column = 0;
        ref.line_starts.push_back(i);
        continue;
      }
      column += width;
      i += len;
      // A line that is exactly full opens the next one at once, even if nothing follows: with 8
      // columns, "abcdefgh" gives two lines, starting at 0 and 8.
      if (column >= max) {
        ++p.m_nLineCount, column = 0;
        ref.line_starts.push_back(i);
      }
    }
    ref.paragraphs.push_back(p);
    first_line += p.m_nLineCount;
    // Only a CR sets the flag, so a text ending in one gets a last empty paragraph, and a NUL or
    // the end of the text stops the layout.
    if (!more) return ref;
  }
}

// Every block but the last must be full, and the last must have room for the terminating NUL. A
// text that fills its blocks exactly therefore ends in an empty block.
void ExpectBlocksSound(const TextStore& store) {
  for (CTextBlock* b = store.FirstBlock(); b; b = b->m_pNext) {
    if (b->m_pNext) {
      ASSERT_EQ(b->m_nUsed, TEXT_BLOCK_SIZE);
    } else {
      ASSERT_LT(b->m_nUsed, TEXT_BLOCK_SIZE);
      ASSERT_EQ(b->m_pData[b->m_nUsed], '\0');
    }
  }
}

class Editing {
 public:
  explicit Editing(uint32_t seed) : rng_(seed), layout_(store_) {}

  void Load(std::string text, int32_t wrap) {
    model_ = std::move(text);
    ASSERT_TRUE(store_.Assign(model_).ok());
    layout_.SetWrapWidth(wrap);
    ASSERT_TRUE(layout_.BuildParagraphTable().ok());
  }

  // The store, the table and some display lines against the model.
  void Check(int step) {
    // The reference has to come first, because Layout repairs the model and the store is expected
    // to hold the repaired bytes already.
    const Reference ref = Layout(model_, layout_.wrap_width());
    ASSERT_TRUE(store_.Text() == model_) << "step " << step;
    ExpectBlocksSound(store_);
    ASSERT_EQ(layout_.ParagraphCount(), static_cast<int32_t>(ref.paragraphs.size())) << "step " << step;
    ASSERT_TRUE(layout_.Paragraphs() == ref.paragraphs) << "step " << step;
    ASSERT_EQ(layout_.GetLineCount(), static_cast<int32_t>(ref.line_starts.size()));
    for (int k = 0; k < 3; ++k) {
      const int32_t line = Pick(ref.line_starts.size() - 1);
      ASSERT_EQ(layout_.LineStartPos(line).Absolute(), ref.line_starts[line]) << "step " << step;
      const TextOffset at = Pick(model_.size());
      const auto it = std::upper_bound(ref.line_starts.begin(), ref.line_starts.end(), at);
      ASSERT_EQ(layout_.LineOfPos(store_.PosAt(at)), it - ref.line_starts.begin() - 1)
          << "step " << step << " offset " << at;
    }
  }

  // The upper bound is included, so Pick(1) is a coin toss and Pick(99) a percentage. Callers
  // passing size() - 1 need a container that is not empty, or the subtraction wraps.
  size_t Pick(size_t max_inclusive) {
    return std::uniform_int_distribution<size_t>(0, max_inclusive)(rng_);
  }
  std::mt19937& rng() { return rng_; }
  std::string& model() { return model_; }
  TextStore& store() { return store_; }
  TextLayout& layout() { return layout_; }

 private:
  std::mt19937 rng_;
  std::string model_;
  // The store must be declared before the layout, which is constructed from it.
  TextStore store_;
  TextLayout layout_;
};

// Any bytes but NUL at any place: lone CRs and LFs, split pairs, stray 0x8D 0x0A, bytes that
// begin no pair.
std::string RandomBytes(Editing& e, size_t length) {
  static const unsigned char kBytes[] = {'a', 'b', ' ', '\t', '\r', '\n', '\r', 0x8D, 0x80,
                                         0xFF, 0xB0, 0xA1, 0xD6, 0xD0, 0x41, 0x7F};
  std::string s;
  for (size_t i = 0; i < length; ++i) {
    // About one round in three adds a two-byte pair, so the result has between length and twice
    // length bytes.
    if (e.Pick(2) == 0) {
      s += static_cast<char>(0xB0 + e.Pick(0x47));
      s += static_cast<char>(0xA1 + e.Pick(0x5D));
    } else {
      s += static_cast<char>(kBytes[e.Pick(sizeof kBytes - 1)]);
    }
  }
  return s;
}

// Nine edits in ten are 1 to 13 long. The two larger ranges may also give 0, so empty edits occur
// too.
size_t EditLength(Editing& e) {
  const size_t roll = e.Pick(99);
  if (roll < 2) return e.Pick(TEXT_BLOCK_SIZE);  // a block's worth now and then
  if (roll < 10) return e.Pick(600);
  return 1 + e.Pick(12);
}

TEST(EditorRandomEdits, AnyEditKeepsStoreAndTableInStep) {
  Editing e(20261219);
  e.Load(RandomBytes(e, 70000), 20);
  const int32_t widths[] = {4, 7, 20, 40, 128};
  for (int step = 0; step < 3000; ++step) {
    std::string& model = e.model();
    TextStore& store = e.store();
    const size_t roll = e.Pick(99);
    if (roll < 2) {
      e.layout().SetWrapWidth(widths[e.Pick(4)]);
      ASSERT_TRUE(e.layout().BuildParagraphTable().ok());
    } else if (roll < 4) {
      // A NUL ends the text for the layout; taking it out again lays out the rest.
      const size_t at = e.Pick(model.size());
      ASSERT_TRUE(store.OpenGap(store.PosAt(at), 1));
      store.CopyIn(store.PosAt(at), std::string(1, '\0'));
      model.insert(at, 1, '\0');
      ASSERT_TRUE(e.layout().ReflowEdit(at, 0, 1).ok());
      // This extra check sees the layout while it is cut short by the NUL; the one at the end of
      // the step sees it restored.
      e.Check(step);
      ASSERT_TRUE(store.CloseGap(store.PosAt(at), 1));
      model.erase(at, 1);
      ASSERT_TRUE(e.layout().ReflowEdit(at, 1, 0).ok());
    } else if (roll < 52 || model.size() < 1000) {
      const size_t at = e.Pick(model.size());
      std::string bytes = RandomBytes(e, EditLength(e));
      // Pairs can double the requested length, so the insertion is cut back to one block's size,
      // possibly in the middle of a pair.
      bytes.resize(std::min<size_t>(bytes.size(), TEXT_BLOCK_SIZE));
      ASSERT_TRUE(store.OpenGap(store.PosAt(at), bytes.size()));
      store.CopyIn(store.PosAt(at), bytes);
      model.insert(at, bytes);
      ASSERT_TRUE(e.layout().ReflowEdit(at, 0, bytes.size()).ok());
    } else {
      // Limiting n to the text size keeps the unsigned subtraction on the next line from wrapping.
      const size_t n = std::min(EditLength(e), model.size());
      const size_t at = e.Pick(model.size() - n);
      ASSERT_TRUE(store.CloseGap(store.PosAt(at), n));
      model.erase(at, n);
      ASSERT_TRUE(e.layout().ReflowEdit(at, n, 0).ok());
    }
    e.Check(step);
    // A fatal assertion inside Check returns only from Check, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

// Character starts of a text made of one-byte characters, valid pairs and CR LF only.
std::vector<size_t> Boundaries(const std::string& text) {
  std::vector<size_t> b;
  size_t i = 0;
  while (i < text.size()) {
    b.push_back(i);
    const unsigned char c = text[i];
    i += (c >= 0x80 || c == '\r') ? 2 : 1;
  }
  // The end of the text counts as a boundary, so edits can happen there and an empty text still
  // yields one entry.
  b.push_back(text.size());
  return b;
}

// Text as typing and pasting make it: whole characters, CR LF line ends.
std::string RandomChars(Editing& e, size_t chars) {
  std::string s;
  for (size_t i = 0; i < chars; ++i) {
    // Of 30 equally likely rolls, one gives a line end, one a tab, 14 a pair and 14 a letter.
    const size_t roll = e.Pick(29);
    if (roll == 0) {
      s += "\r\n";
    } else if (roll == 1) {
      s += '\t';
    } else if (roll < 16) {
      s += static_cast<char>(0xB0 + e.Pick(0x47));
      s += static_cast<char>(0xA1 + e.Pick(0x5D));
    } else {
      s += static_cast<char>('a' + e.Pick(25));
    }
  }
  return s;
}

TEST(EditorRandomEdits, WholeCharacterEditsThroughFollowingParagraphs) {
  Editing e(7);
  e.Load(RandomChars(e, 40000), 16);
  for (int step = 0; step < 3000; ++step) {
    std::string& model = e.model();
    TextStore& store = e.store();
    TextLayout& layout = e.layout();
    const std::vector<size_t> bounds = Boundaries(model);
    const size_t from = e.Pick(bounds.size() - 1);
    const size_t at = bounds[from];
    // The paragraph is looked up before the edit, while the offset still refers to the old table.
    const int32_t index = layout.ParagraphIndexOf(store.PosAt(at));
    if (e.Pick(1) == 0 || model.size() < 1000) {
      const std::string chars = RandomChars(e, EditLength(e) / 2 + 1);
      // Half a block of characters plus one can be all pairs and come to two bytes more than a
      // block; such a step is skipped.
      if (chars.size() > static_cast<size_t>(TEXT_BLOCK_SIZE)) continue;
      ASSERT_TRUE(store.OpenGap(store.PosAt(at), chars.size()));
      store.CopyIn(store.PosAt(at), chars);
      model.insert(at, chars);
      ASSERT_TRUE(layout.InitFollowPara(index, TextLayout::CountLineEnds(chars), chars.size()).ok());
    } else {
      const size_t to = std::min(bounds.size() - 1, from + 1 + e.Pick(EditLength(e)));
      const size_t n = bounds[to] - at;
      if (n > static_cast<size_t>(TEXT_BLOCK_SIZE)) continue;
      // The line ends about to vanish must be counted while both positions still exist. The count
      // is then passed as a negative change, like the byte count.
      const int32_t merged = layout.ParagraphDistance(store.PosAt(at), store.PosAt(bounds[to]));
      ASSERT_TRUE(store.CloseGap(store.PosAt(at), n));
      model.erase(at, n);
      ASSERT_TRUE(layout.InitFollowPara(index, -merged, -static_cast<TextOffset>(n)).ok());
    }
    e.Check(step);
    if (HasFatalFailure()) return;
  }
}

TEST(EditorRandomEdits, MovingOffsetsFollowTheirBytes) {
  Editing e(99);
  e.Load(RandomChars(e, 30000), 40);
  TextStore& store = e.store();
  struct Tracked {
    std::unique_ptr<MovingOffset> offset;
    TextOffset model;
    InsertBehavior behavior;
  };
  std::vector<Tracked> tracked;
  for (int i = 0; i < 20; ++i) {
    const TextOffset at = e.Pick(e.model().size());
    const InsertBehavior b = i % 2 ? InsertBehavior::kStay : InsertBehavior::kMoveBehind;
    tracked.push_back({std::make_unique<MovingOffset>(store, at, b), at, b});
  }
  for (int step = 0; step < 2000; ++step) {
    const TextOffset length = store.GetTextLength();
    if (e.Pick(1) == 0) {
      const TextOffset at = e.Pick(length);
      const TextOffset n = 1 + e.Pick(40);
      ASSERT_TRUE(store.OpenGap(store.PosAt(at), n));
      for (Tracked& t : tracked) {
        // An offset exactly at the insertion point moves only if it is kMoveBehind; one further on
        // moves either way.
        if (t.model > at || (t.model == at && t.behavior == InsertBehavior::kMoveBehind)) t.model += n;
      }
    } else {
      const TextOffset n = std::min<TextOffset>(length, 1 + e.Pick(40));
      const TextOffset at = e.Pick(length - n);
      const std::string before = store.Text();
      ASSERT_TRUE(store.CloseGap(store.PosAt(at), n));
      for (Tracked& t : tracked) {
        const TextOffset old = t.model;
        // Offsets inside the removed range fall back to its start. Removing 5 bytes at 10 takes 12
        // to 10, 15 to 10 and 20 to 15.
        t.model = old >= at + n ? old - n : std::min(old, at);
        // A byte that survived is still the byte the offset names.
        if ((old < at || old >= at + n) && old < length) {
          ASSERT_EQ(*t.offset->pos().GetPtr(), before[old]);
        }
      }
    }
    for (const Tracked& t : tracked) {
      ASSERT_EQ(t.offset->offset(), t.model) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace quorvex
