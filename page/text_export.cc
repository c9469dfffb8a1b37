/*
 * Turns a page file into plain GBK text. ExportText reads the file, ExportPageText makes one
 * ExportWalk, and Run steps through the cells once: characters go to OnCharacter, commands that
 * change the type state are taken by ApplyTypeCommand, and the rest reach OnCommand, which returns
 * the cell to go on with. The block table is built before the walk, so a command can ask for a
 * block that lies further on, and the written flag keeps a block from coming out twice. Columns,
 * spacing and the last line's geometry, carried from cell to cell, decide where spaces and breaks
 * go.
 */
#include "page/text_export.h"

#include <algorithm>

#include "page/cell_walker.h"
#include "page/code_map.h"
#include "page/page_file_loader.h"
#include "page/page_op.h"
#include "page/text_reader.h"
#include "page/text_reader_cells.h"
#include "page/text_reader_spacing.h"
#include "platform/file_io.h"

namespace quorvex {
namespace {

constexpr uint16_t kBaseline = OpWord(PageOp::Baseline);
constexpr uint16_t kPageEnd = OpWord(PageOp::PageEnd);
constexpr uint16_t kSkipRegion = OpWord(PageOp::SkipRegion);
constexpr uint16_t kLineBreak = OpWord(PageOp::LineBreak);
constexpr char kLineEnd[] = "\r\n";
constexpr char kParagraphIndent[] = "    ";

// Bytes of a block name: the low bytes of the eight words behind an 0x80F2 cell.
constexpr size_t kBlockNameBytes = 8;

size_t HeaderIndex(PageFileKind kind) { return static_cast<size_t>(std::max(0, GetHeaderSize(kind))) / 2; }

// The name an 0x80F2 cell gives: the low bytes of the eight words behind it, up to the first NUL
// or the data end.
std::string BlockName(const CellWalker& walker, const Cell& c) {
  std::string name;
  for (size_t k = 0; k < kBlockNameBytes; ++k) {
    // The cell itself takes two words, so name byte k sits at index + 2 + k: for a cell at word
    // 100 the name fills words 102 to 109.
    const size_t at = c.index + 2 + k;
    if (at >= walker.end_index()) break;
    const char b = static_cast<char>(walker.memory().Word(at) & 0xFF);
    if (b == '\0') break;
    name.push_back(b);
  }
  return name;
}

// The item after the closing command `op` of the region that `c` opens: the data end when it
// has none.
Cell StepOver(const CellWalker& walker, const Cell& c, uint16_t op) {
  const Cell close = FindCommand(walker, c, op);
  return close.at_end() ? close : walker.Next(close);
}

void AppendFolded(uint16_t gb, std::string* out, int* width) {
  bool one_byte;
  const uint16_t folded = Folded(gb, &one_byte);
  if (one_byte) {
    out->push_back(static_cast<char>(folded & 0xFF));
    *width = 1;
  } else {
    out->push_back(static_cast<char>(LeadByte(folded)));
    out->push_back(static_cast<char>(TrailByte(folded)));
    *width = 2;
  }
}

// The export walk over a whole page memory.
class ExportWalk {
 public:
  // Kind 6 starts with text shut off, so no character of the running text is written before an
  // 0x80F2 lets it through.
  ExportWalk(const PageMemory& memory, PageFileKind kind, int32_t origin_x, int32_t origin_y)
      : walker_(memory, kind, Stepping::kReaders), kind_(kind), origin_x_(origin_x), origin_y_(origin_y),
        spacing_(kind), text_allowed_(kind != 6) {}

  std::string Run(int* characters);

 private:
  // Two separate switches: the markers 0x80F2 and 0x80F3 turn text_allowed_, and 0x80FF turns
  // text_suppressed_. Neither can undo the other.
  bool TextCanGo() const { return text_allowed_ && !text_suppressed_; }
  void LineEnd() {
    out_ += kLineEnd;
    column_ = 0;
    // A new line starts fresh, as a new segment does: no spaces from the character before.
    spacing_ = CharSpacing(kind_);
  }
  void ParagraphBreak() {
    LineEnd();
    out_ += kParagraphIndent;
    column_ = 4;
  }
  // With both lines gone the next Baseline has nothing to compare with, so geometry alone starts
  // no paragraph there.
  void ForgetLine() {
    prev_line_ = LineGeometry{};
    page_end_line_ = LineGeometry{};
  }
  // Leaves a line end pending instead of writing it, so a marker that no character follows adds no
  // blank line.
  void ClearCounters() {
    column_ = 0;
    block_chars_ = 0;
    counters_cleared_ = true;
  }
  // Writes the first block not written yet that `match` accepts, and marks it written (each
  // block comes out once); its characters.
  template <typename Match>
  int WriteFirst(Match match) {
    for (ExportBlock& b : blocks_) {
      if (b.written || !match(b)) continue;
      const int n = WriteBlock(b, walker_.memory(), kind_, &out_);
      characters_ += n;
      b.written = true;
      return n;
    }
    return 0;
  }

  void OnCharacter(const Cell& c, uint16_t gb);
  void OnBaseline(const Cell& c);
  // Returns the item to go on with.
  Cell OnCommand(const Cell& c);

  CellWalker walker_;
  PageFileKind kind_;
  int32_t origin_x_, origin_y_;
  std::vector<ExportBlock> blocks_;
  std::string out_;
  int characters_ = 0;
  TypeState type_;
  int32_t line_pos_ = 0;
  CharSpacing spacing_;
  int column_ = 0;
  int page_ = 1;
  LineGeometry prev_line_;
  // The last line of the page before, while the page after has no line yet: a page break is no
  // paragraph break of its own, so the first line of a page is compared with it.
  LineGeometry page_end_line_;
  uint16_t last_gb_ = 0;  // the last character written
  bool text_allowed_;
  bool text_suppressed_ = false;
  // Set by 0x80F4 and kept for the rest of the walk: later Baselines update line_pos_ but add no
  // space or paragraph.
  bool lines_closed_ = false;
  std::string block_name_;
  int block_chars_ = 0;           // characters written since the last block marker
  bool counters_cleared_ = false;  // a block marker cleared the counters: CR LF before the next character
};

std::string ExportWalk::Run(int* characters) {
  blocks_ = BuildBlockTable(walker_.memory(), kind_);
  Cell c = walker_.At(HeaderIndex(kind_));
  while (!c.at_end()) {
    if (c.is_character()) {
      const uint16_t gb = TextCodeOf(c, kind_);
      const Cell after = gb ? AfterText(walker_, c) : walker_.Next(c);
      if (gb) OnCharacter(c, gb);
      c = after;
      continue;
    }
    if (ApplyTypeCommand(c, kind_, &type_)) {
      c = walker_.Next(c);
      continue;
    }
    c = OnCommand(c);
  }
  // Blocks that nothing asked for follow in the order found. Their characters count too, so a file
  // whose only text is in blocks is not taken as empty.
  for (ExportBlock& b : blocks_) {
    if (b.written) continue;
    characters_ += WriteBlock(b, walker_.memory(), kind_, &out_);
    b.written = true;
  }
  if (characters) *characters = characters_;
  return std::move(out_);
}

void ExportWalk::OnCharacter(const Cell& c, uint16_t gb) {
  // A character held back leaves no trace: spacing, last_gb_ and the pending line end stay as they
  // were for the next one that goes out.
  if (!TextCanGo()) return;
  if (counters_cleared_) {
    LineEnd();
    counters_cleared_ = false;
  }
  // The spaces are asked for before Took records this character, since they depend on the one
  // before it. From column 4, two spaces and a two-byte character lead to column 8.
  const CharPlacement place = PlacementOf(c, gb, type_, line_pos_);
  const SpacesBefore spaces = spacing_.Before(place);
  out_.append(static_cast<size_t>(spaces.count()), ' ');
  column_ += spaces.count();
  int width = 0;
  AppendFolded(gb, &out_, &width);
  column_ += width;
  spacing_.Took(place);
  last_gb_ = gb;
  ++block_chars_;
  ++characters_;
}

void ExportWalk::OnBaseline(const Cell& c) {
  line_pos_ = c.arg();
  if (lines_closed_ || !TextCanGo()) return;
  const bool pattern = LinePatternFollows(walker_, c);
  // A line that ended in a Latin character gets a space, or its last word would run into the first
  // word of the next line.
  if (pattern && last_gb_ != 0 && IsLatinTextCode(last_gb_)) {
    out_.push_back(' ');
    ++column_;
  }
  const LineGeometry line = ScanLineGeometry(walker_, c, type_, origin_x_, origin_y_, false);
  bool breaks = false;
  if (line.exists() && prev_line_.exists()) {
    breaks = LineBreaksFrom(prev_line_, line);
  } else if (line.exists() && page_end_line_.exists()) {
    // The last line of the page before, as if it stood one and a half lines above.
    LineGeometry above = page_end_line_;
    // For line_y 1000 and height 100 the old line is put at 850, since its own position belongs to
    // another page.
    above.line_y = line.line_y - line.height * 3 / 2;
    breaks = LineBreaksFrom(above, line);
  }
  if (last_gb_ == 0xA1AD && pattern) breaks = true;
  // No break before the first character, or the file would open with an empty paragraph.
  if (breaks && characters_ > 0) ParagraphBreak();
  if (line.exists()) {
    prev_line_ = line;
    page_end_line_ = LineGeometry{};
  }
}

Cell ExportWalk::OnCommand(const Cell& c) {
  Cell next = walker_.Next(c);
  const bool k56 = IsKind5Or6(kind_);
  switch (c.op()) {
    case kBaseline:
      OnBaseline(c);
      break;
    case kPageEnd:
      ++page_;
      column_ = 0;
      // A page without lines keeps the line from the page before it, so the comparison reaches
      // over empty pages.
      if (prev_line_.exists()) page_end_line_ = prev_line_;
      prev_line_ = LineGeometry{};
      break;
    case kLineBreak:
      if (TextCanGo()) LineEnd();
      column_ = 0;
      ForgetLine();
      break;
    case kSkipRegion:
      // The region comes out at the end, as a block; the walk goes on at its PageEnd.
      next = FindCommand(walker_, c, kPageEnd);
      break;
    case 0x80D0:
      if ((kind_ == 4 || kind_ == 7) && column_ > 0) {
        out_ += "  ";
        column_ = 2;
        ForgetLine();
      }
      break;
    case 0x80F2:
      if (k56) {
        block_name_ = BlockName(walker_, c);
        if (kind_ == 5) {
          text_allowed_ = true;
        } else {
          const Cell a = next;
          // In kind 6, an 0x80F2, 0x80F6 and 0x80F8 in direct succession open an out-of-line
          // block; its text stays out of the running text and comes from the block table instead.
          text_allowed_ = !(IsCommandCell(a, 0x80F6) && IsCommandCell(walker_.Next(a), 0x80F8));
        }
      } else {
        text_allowed_ = true;
      }
      ClearCounters();
      break;
    case 0x80F3:
      if (text_allowed_) {
        LineEnd();
        if (k56) text_allowed_ = false;
      }
      break;
    case 0x80F4:
      if (text_allowed_ && column_ > 0) {
        if (kind_ != 6) ParagraphBreak();
        else LineEnd();
      }
      lines_closed_ = true;
      break;
    case 0x80F5:
      if (text_allowed_) {
        // The named block is fetched only when no character was written since the last marker;
        // otherwise the text already stands in the flow.
        if (kind_ == 6 && block_chars_ == 0) {
          // The block of this name, once: it does not come out again at the end.
          const std::string name = block_name_;
          WriteFirst([&name](const ExportBlock& b) { return b.name == name; });
        }
        if (block_chars_ > 0) LineEnd();
        column_ = 0;
      }
      break;
    case 0x80F6:
      if (text_allowed_) ClearCounters();
      break;
    case 0x80F9:
      // Argument 0 asks for no block. Number and name must both match; two requests for number 3
      // under the same name give the first such block, then the second.
      if (c.arg() != 0) {
        if (block_chars_ > 0) LineEnd();
        const int32_t number = c.arg();
        const std::string name = block_name_;
        WriteFirst([&](const ExportBlock& b) { return b.number == number && b.name == name; });
        column_ = 0;
      }
      break;
    case 0x80FF:
      if (k56) text_suppressed_ = c.arg() == 0;
      break;
    case 0x8101:
      // BuildBlockTable skips the same region, so the walk and the table agree on which blocks
      // exist.
      if (kind_ == 6) next = StepOver(walker_, c, 0x8106);
      break;
    case 0x8063:
    case 0x8263:
      if (!k56) spacing_.ForgetNumbered();
      break;
    default:
      break;
  }
  return next;
}

}  // namespace

// Keeps one open block at a time. Its stepping must match Run's, AfterText for characters
// included, or the two could disagree on where cells begin.
std::vector<ExportBlock> BuildBlockTable(const PageMemory& memory, PageFileKind kind) {
  std::vector<ExportBlock> blocks;
  CellWalker walker(memory, kind, Stepping::kReaders);
  std::string name;
  bool open = false;
  bool open_is_skip = false;
  ExportBlock current;
  for (Cell c = walker.At(HeaderIndex(kind)); !c.at_end();) {
    if (c.is_character()) {
      c = TextCodeOf(c, kind) ? AfterText(walker, c) : walker.Next(c);
      continue;
    }
    Cell next = walker.Next(c);
    const uint16_t op = c.op();
    const auto close = [&] {
      current.end = CellOffset(c);
      current.name = name;
      blocks.push_back(current);
      // The name is cleared after use, so a block without its own 0x80F2 does not inherit the last
      // one's.
      name.clear();
      open = false;
    };
    if (op == kSkipRegion) {
      open = true;
      open_is_skip = true;
      current = ExportBlock{1, CellOffset(c), 0, {}, false};
    } else if (op == 0x80F2) {
      name = BlockName(walker, c);
    } else if (op == 0x80F8) {
      open = true;
      open_is_skip = false;
      current = ExportBlock{c.arg(), CellOffset(c), 0, {}, false};
    } else if ((op == 0x80F3 || op == 0x80F5) && open && !open_is_skip) {
      close();
    } else if (op == kPageEnd && open && open_is_skip) {
      close();
    } else if (op == 0x8101 && kind == 6) {
      next = StepOver(walker, c, 0x8106);
    }
    c = next;
  }
  return blocks;
}

// Commands are stepped over, so no spacing or paragraph rule applies inside a block. Three
// characters come out as CR LF, the three, CR LF, and 3 is returned. Setting `written` is left to
// the caller.
int WriteBlock(const ExportBlock& block, const PageMemory& memory, PageFileKind kind, std::string* out) {
  CellWalker walker(memory, kind, Stepping::kReaders);
  int written = 0;
  for (Cell c = walker.AtByte(static_cast<size_t>(std::max(0, block.start)));
       !c.at_end() && CellOffset(c) < block.end;) {
    const uint16_t gb = TextCodeOf(c, kind);
    if (gb == 0) {
      c = walker.Next(c);
      continue;
    }
    if (written == 0) *out += kLineEnd;
    int width = 0;
    AppendFolded(gb, out, &width);
    ++written;
    c = AfterText(walker, c);
  }
  if (written > 0) *out += kLineEnd;
  return written;
}

std::string ExportPageText(const PageMemory& memory, PageFileKind kind, int32_t origin_x, int32_t origin_y,
                           int* characters) {
  if (characters) *characters = 0;
  if (GetHeaderSize(kind) <= 0) return {};
  ExportWalk walk(memory, kind, origin_x, origin_y);
  return walk.Run(characters);
}

ExportOriginWords ExportOrigin(const PageMemory& memory) {
  const uint16_t w0 = memory.Word(0);
  if (w0 != kKind6Magic && w0 != kLongHeaderMagic) return {};
  return {memory.origin_x(), memory.origin_y()};
}

std::string TextPathFor(const std::string& page_path) {
  const size_t slash = page_path.rfind('/');
  const size_t dot = page_path.rfind('.');
  // The dot must lie in the file name and not start it: "d.x/page" gives "d.x/page.txt", "d/.page"
  // gives "d/.page.txt" and "d/page.abc" gives "d/page.txt".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? page_path.substr(0, dot) : page_path) + ".txt";
}

ExportResult CPageTextReader::ExportText(const std::string& page_path, const std::string& text_path) {
  ExportResult result;
  kind_ = GetFileKind(page_path);
  origin_x_ = origin_y_ = 0;
  data_size_ = 0;
  std::string bytes;
  if (const Status read = ReadPageFileBytes(page_path, &bytes); !read.ok()) {
    result.outcome = ExportOutcome::kUnreadable;
    result.status = read;
    return result;
  }
  // Checked after the read, so a file that cannot be read is reported as unreadable even when its
  // kind is unknown too.
  if (kind_ == kNotAPageFile) {
    result.outcome = ExportOutcome::kNoKind;
    result.status = Status::Error("not a page file of a known kind: " + page_path);
    return result;
  }
  const PageMemory memory(std::move(bytes));
  data_size_ = static_cast<int64_t>(memory.data_size());
  const ExportOriginWords origin = ExportOrigin(memory);
  origin_x_ = origin.x;
  origin_y_ = origin.y;
  const std::string text = ExportPageText(memory, kind_, origin_x_, origin_y_, &result.characters);
  // Returns ahead of the write, so an existing text file is not replaced by an empty one.
  if (result.characters == 0) {
    result.outcome = ExportOutcome::kEmptyText;
    result.status = Status::Error("no text to export in " + page_path);
    return result;
  }
  if (const Status write = WriteFileAtomically(text_path, text); !write.ok()) {
    result.outcome = ExportOutcome::kWriteFailed;
    result.status = write;
    return result;
  }
  result.outcome = ExportOutcome::kWritten;
  return result;
}

}  // namespace quorvex
