/*
 * Writes page files in memory cell by cell while keeping a separate account of the pages and
 * characters they should yield. Cells reach body_ through Put and RawWord; calls that change line,
 * size, rotation or page also update the state that Char turns into expected boxes, so the order
 * of calls decides what is recorded. After the first DataEnd, cells are still written but no
 * longer recorded. Build puts the header in front, applies the cut and trims the account to match.
 * A second class lays out running text on top of this, tracking its own line position and page
 * number.
 */
#include "tests/support/page_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "page/page_op.h"
#include "page/type_size.h"
#include "platform/coding.h"
#include "platform/gbk.h"

namespace quorvex::testing {

std::string WordBytes(const std::vector<uint16_t>& words) {
  std::string out;
  out.reserve(2 * words.size());
  for (uint16_t w : words) PutU16(&out, w);
  return out;
}

namespace {
constexpr uint16_t kFillerW0 = 0x4000;  // operand filler: a "character" far right, code 0

size_t HeaderWords(PageFileKind kind) {
  if (kind == 0) return 8;
  if (kind == 5) return 6;
  return 32;
}

// Closing punctuation that a line must not start with; it stays on the line before.
bool NoLineStart(uint16_t code) {
  // In full-width mode an ASCII comma becomes 0xA3AC and is caught here; as the one-byte code 0x2C
  // it is not, and may start a line.
  switch (code) {
    case 0xA3AC: case 0xA1A3: case 0xA1A2: case 0xA3BB: case 0xA3BA: case 0xA3BF: case 0xA3A1:
    case 0xA1B1: case 0xA1AF: case 0xA3A9: case 0xA1B7: case 0xA1B5: case 0xA1B3: case 0xA1BB:
    case 0xA1BF: case 0xA1B9: case 0xA1BD: case 0xA3DD: case 0xA3FD: case 0xA1AD:
      return true;
    default:
      return false;
  }
}

// `wide` alone sets the advance. An ASCII letter written with a full-width code still has `wide`
// false and takes half a width.
struct GbkChar {
  uint16_t code;  // 0 for an ASCII space
  bool wide;
  std::string utf8;
};

// Converts the whole text before any cell is written, so a character without a GBK form fails with
// nothing half done. `out` is appended to, not cleared.
Status SplitText(std::string_view utf8, AsciiCodes ascii, std::vector<GbkChar>* out) {
  std::string gbk;
  Status s = gbk::FromUtf8(utf8, &gbk);
  if (!s.ok()) return s;
  for (size_t i = 0; i < gbk.size();) {
    size_t n = gbk::CharLength(gbk, i);
    auto b0 = static_cast<unsigned char>(gbk[i]);
    GbkChar c;
    if (n == 2) {
      c.code = static_cast<uint16_t>(b0 << 8 | static_cast<unsigned char>(gbk[i + 1]));
      c.wide = true;
    } else if (b0 == ' ') {
      c.code = 0;
      c.wide = false;
    } else {
      // In full-width mode 'A' (0x41) becomes 0xA3C1. A byte outside '!' to '~' keeps its one-byte
      // value.
      c.code = (ascii == AsciiCodes::kFullWidth && b0 >= 0x21 && b0 <= 0x7E)
                   ? static_cast<uint16_t>(0xA380 + b0)
                   : b0;
      c.wide = false;
    }
    c.utf8 = gbk::ToUtf8(gbk.substr(i, n));
    out->push_back(std::move(c));
    i += n;
  }
  return Status::Ok();
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "PageBuilder: %s\n", what);
  std::abort();
}
}  // namespace

PageBuilder::PageBuilder(PageFileKind kind, int page_width, int page_height)
    : kind_(kind), page_width_(page_width), page_height_(page_height),
      extension_(KindExtension(kind)), header_words_(HeaderWords(kind)) {
  if (kind == kNotAPageFile) extension_ = ".dat";
  // Page 0 starts at word 6 in both short-header kinds. In kind 0, whose header has 8 words, its
  // range thus takes in the fourth header cell.
  size_t first = (kind == 0 || kind == 5) ? 6 : 32;
  pages_.push_back({static_cast<int32_t>(first), -1, -1});
}

PageBuilder& PageBuilder::SetOrigin(int x, int y) {
  origin_x_ = x;
  origin_y_ = y;
  return *this;
}
PageBuilder& PageBuilder::SetHeaderNoise(bool on) {
  header_noise_ = on;
  return *this;
}
PageBuilder& PageBuilder::SetMagic(uint16_t word0) {
  magic_ = word0;
  return *this;
}
PageBuilder& PageBuilder::SetExtension(std::string extension) {
  extension_ = std::move(extension);
  return *this;
}
PageBuilder& PageBuilder::SetAsciiCodes(AsciiCodes mode) {
  ascii_ = mode;
  return *this;
}
PageBuilder& PageBuilder::SetFaultSink(std::string* sink) {
  fault_sink_ = sink;
  return *this;
}

void PageBuilder::Fault(const std::string& what, bool fatal) {
  if (fault_sink_) {
    // Only an empty sink is written, so the first fault stays, and text already in the sink keeps
    // new ones out.
    if (fault_sink_->empty()) *fault_sink_ = what;
    return;
  }
  if (fatal) Fail(what.c_str());
}

uint16_t PageBuilder::Fit(int value, int max, const char* what) {
  if (value < 0 || value > max) {
    Fault(std::string(what) + " " + std::to_string(value) + " is outside 0.." + std::to_string(max), false);
  }
  // Since max is all one bits, the mask drops the high bits rather than clamping: 16385 with max
  // 0x3FFF gives 1.
  return static_cast<uint16_t>(value & max);
}

PageBuilder& PageBuilder::TruncateTo(size_t bytes) {
  truncate_to_ = bytes;
  return *this;
}

// The index is taken before appending, as it has to point at the new cell. A kind-5 header is
// three 0x8003 cells and a kind-0 header four, hence the check on the first word.
size_t PageBuilder::Put(uint16_t w0, uint16_t w1) {
  size_t at = next_index();
  if (kind_ == 5 && body_.empty() && w0 == kShortHeaderWord) {
    Fault("the first cell of a kind-5 body must not start with 0x8003 (it would read as kind 0)", true);
  }
  body_.push_back(w0);
  body_.push_back(w1);
  return at;
}

size_t PageBuilder::Raw(uint16_t w0, uint16_t w1) { return Put(w0, w1); }

size_t PageBuilder::RawWord(uint16_t w) {
  size_t at = next_index();
  if (kind_ == 5 && body_.empty() && w == kShortHeaderWord) {
    Fault("the first cell of a kind-5 body must not start with 0x8003 (it would read as kind 0)", true);
  }
  body_.push_back(w);
  return at;
}

size_t PageBuilder::Command(uint16_t op, uint16_t arg,
                            const std::vector<std::pair<uint16_t, uint16_t>>& operands) {
  size_t at = Put(op, arg);
  for (const auto& [w0, w1] : operands) Put(w0, w1);
  return at;
}

// While a reader rotation is in force the first size is the height. CharWidth and CharHeight do
// not come through here, so they are never swapped.
void PageBuilder::SetReaderSizes(int first, int second) {
  if (reader_rotated_) {
    reader_h_ = first;
    reader_w_ = second;
  } else {
    reader_w_ = first;
    reader_h_ = second;
  }
}

size_t PageBuilder::Baseline(int y) {
  line_ = y;
  return Put(OpWord(PageOp::Baseline), Fit(y, 0xFFFF, "line position"));
}

// Sizes are masked to 5 bits both in the argument and for the expected boxes, so the two agree:
// font 1 with indexes 5 and 5 gives 0x04A5, and an index of 33 counts as 1.
size_t PageBuilder::FontAndSizes(int font, int wi, int hi) {
  uint16_t arg = static_cast<uint16_t>((font & 0x3F) << 10 | (wi & 0x1F) << 5 | (hi & 0x1F));
  SetReaderSizes(TypeSize(wi & 0x1F), TypeSize(hi & 0x1F));
  SetDrawingSizes(TypeSize(wi & 0x1F), TypeSize(hi & 0x1F));
  return Put(OpWord(PageOp::FontAndSizes), arg);
}

// Both widths are derived from the packed argument, as readers and drawing take different bits of
// it. A width index of 37 (0x25) reaches the readers as 5.
size_t PageBuilder::SizePair(int wi, int hi) {
  uint16_t arg = static_cast<uint16_t>((wi & 0xFF) << 8 | (hi & 0xFF));
  SetReaderSizes(TypeSize(SizePairWidthIndexForReaders(arg)), TypeSize(SizePairHeightIndex(arg)));
  SetDrawingSizes(TypeSize(SizePairWidthIndexForDrawing(arg)), TypeSize(SizePairHeightIndex(arg)));
  return Put(OpWord(PageOp::SizePair), arg);
}

size_t PageBuilder::FontAndExplicitSize(int font, int w, int h, bool in_units) {
  uint16_t arg = static_cast<uint16_t>((in_units ? 0x8000 : 0) | (font & 0xFF));
  int sw = in_units ? w : TypeSize(w);
  int sh = in_units ? h : TypeSize(h);
  SetReaderSizes(sw, sh);
  SetDrawingSizes(sw, sh);
  return Command(OpWord(PageOp::FontAndExplicitSize), arg,
                 {{static_cast<uint16_t>(w), static_cast<uint16_t>(h)}});
}

size_t PageBuilder::FontNumber(int font) { return Put(OpWord(PageOp::FontNumber), static_cast<uint16_t>(font)); }
size_t PageBuilder::Font801D(uint16_t arg) { return Put(0x801D, arg); }

// Readers and drawing scale the argument differently, so one call gives two widths: 100 becomes
// 257 for the readers and 255 for the drawing.
size_t PageBuilder::CharWidth(uint16_t arg) {
  reader_w_ = CharSizeForReaders(arg);
  draw_w_ = CharSizeForDrawing(arg);
  return Put(OpWord(PageOp::CharWidth), arg);
}

size_t PageBuilder::CharHeight(uint16_t arg) {
  reader_h_ = CharSizeForReaders(arg);
  draw_h_ = CharSizeForDrawing(arg);
  return Put(OpWord(PageOp::CharHeight), arg);
}

size_t PageBuilder::Rotation(int angle) {
  return Put(OpWord(PageOp::Rotation), static_cast<uint16_t>(angle & 0x1FF));
}

// An angle of 90 gives 0x2C5A. The sizes in force are not swapped here; the rotation shows with
// the next size command that goes through SetReaderSizes.
size_t PageBuilder::ReaderRotation(int angle) {
  uint16_t arg = static_cast<uint16_t>(22 << 9 | (angle & 0x1FF));
  reader_rotated_ = ReaderRotated(arg);
  return Put(OpWord(PageOp::Rotation), arg);
}

size_t PageBuilder::Cmd8065(uint16_t arg) {
  bool reader_form = IsReaderRotationArg(arg);
  if (reader_form) reader_rotated_ = ReaderRotated(arg);
  // Drawing: 3 cells in kinds 5 and 6, else 1; readers: 1 for the rotation form, else 3.
  int drawing = IsKind5Or6(kind_) ? 3 : 1;
  // The longer count is written, so neither side takes a following cell for an operand; the side
  // that counts fewer meets the fillers as characters with code 0. Kind 1 needs no filler with the
  // rotation form and two without it.
  int readers = reader_form ? 1 : 3;
  size_t at = Put(0x8065, arg);
  for (int i = 1; i < std::max(drawing, readers); ++i) Put(kFillerW0, 0);
  return at;
}

size_t PageBuilder::VerticalOn() {
  vertical_ = true;
  return Put(OpWord(PageOp::VerticalOn), 0);
}

size_t PageBuilder::VerticalOff() {
  vertical_ = false;
  return Put(OpWord(PageOp::VerticalOff), 0);
}

// Records the character under the line, sizes, origin and page in force now, so these must be set
// first. SetOrigin in particular belongs before any character: Build writes the last origin given
// into the header, while boxes recorded earlier keep the old one.
size_t PageBuilder::Char(int x, uint16_t code, std::string utf8) {
  if (x < 0 || x >= 0x8000) Fault("character position " + std::to_string(x) + " is outside 0..32767", true);
  size_t at = Put(static_cast<uint16_t>(x), code);
  if (data_ended_) return at;
  OracleChar c;
  c.offset = 2 * at;
  c.code = code;
  c.page = page_index_;
  c.position = static_cast<uint16_t>(x);
  c.line = static_cast<uint16_t>(line_);
  c.vertical = vertical_;
  auto place = [&](bool with_origin, int w, int h) {
    int ox = with_origin ? origin_x_ : 0, oy = with_origin ? origin_y_ : 0;
    OracleBox box;
    box.left = (vertical_ ? line_ : x) - ox;
    box.top = (vertical_ ? x : line_) - oy;
    box.width = w;
    box.height = h;
    return box;
  };
  c.reader_box = place(ReadersUseOrigin(kind_), reader_w_, reader_h_);
  c.drawing_box = place(DrawingUsesOrigin(kind_), draw_w_, draw_h_);
  c.utf8 = std::move(utf8);
  chars_.push_back(std::move(c));
  return at;
}

size_t PageBuilder::Codes(int x0, int dx, std::initializer_list<uint16_t> codes) {
  size_t first = next_index();
  int x = x0;
  for (uint16_t code : codes) {
    Char(x, code);
    x += dx;
  }
  return first;
}

Status PageBuilder::Text(int x, std::string_view utf8, int* x_end) {
  std::vector<GbkChar> chars;
  Status s = SplitText(utf8, ascii_, &chars);
  if (!s.ok()) return s;
  for (GbkChar& c : chars) {
    int advance = c.wide ? reader_w_ : reader_w_ / 2;
    if (c.code != 0) Char(x, c.code, std::move(c.utf8));
    x += advance;
  }
  if (x_end) *x_end = x;
  return Status::Ok();
}

Status PageBuilder::TextLine(int x, int y, std::string_view utf8, int* x_end) {
  // This cell stays in the body even if the text then fails to convert.
  Baseline(y);
  return Text(x, utf8, x_end);
}

size_t PageBuilder::PageEnd() {
  size_t at = Put(OpWord(PageOp::PageEnd), 0);
  if (!data_ended_) {
    pages_.back().end = static_cast<int32_t>(at);
    pages_.push_back({static_cast<int32_t>(at + 2), -1, -1});
    ++page_index_;
  }
  return at;
}

size_t PageBuilder::DataEnd() {
  size_t at = Put(OpWord(PageOp::DataEnd), 0);
  if (!data_ended_) {
    // Directly behind a PageEnd the DataEnd opens no page of its own.
    if (pages_.size() > 1 && pages_.back().start == static_cast<int32_t>(at) &&
        pages_[pages_.size() - 2].end == static_cast<int32_t>(at) - 2) {
      // With a PageEnd at word 40, the page opened at 42 is dropped when the DataEnd lands on 42.
      // It is kept aside because a cut that removes the DataEnd brings it back in Build.
      dropped_page_ = pages_.back();
      pages_.pop_back();
      --page_index_;
    } else {
      pages_.back().end = static_cast<int32_t>(at);
    }
    data_ended_ = true;
    data_end_index_ = static_cast<int32_t>(at);
  }
  return at;
}

size_t PageBuilder::PrintedPage(int number) {
  size_t at = Put(OpWord(PageOp::PrintedPageNumber), Fit(number, 0xFFFF, "printed page number"));
  if (!data_ended_) printed_.push_back({pages_.size() - 1, static_cast<int32_t>(at), number});
  return at;
}

size_t PageBuilder::LineBreak() { return FixedCommand(OpWord(PageOp::LineBreak)); }
size_t PageBuilder::SkipRegion() { return Put(OpWord(PageOp::SkipRegion), 0); }

size_t PageBuilder::BlockMarker(uint16_t op) {
  size_t at = Put(op, 0);
  if (op == 0x80F2 && IsKind5Or6(kind_)) {
    for (int i = 0; i < 4; ++i) Put(kFillerW0, 0);
  }
  return at;
}

size_t PageBuilder::Para80D0() { return Put(0x80D0, 0); }

size_t PageBuilder::Attr80CC(int n, uint16_t group, uint16_t index) {
  size_t at = Put(0x80CC, static_cast<uint16_t>(n & 0xFF));
  std::vector<uint16_t> rest;
  // Words 0 and 1 are the command cell. With n = 5 group, index and one zero follow; with n of 2
  // or less nothing does.
  for (int i = 2; i < (n & 0xFF); ++i) rest.push_back(i == 2 ? group : i == 3 ? index : 0);
  for (uint16_t w : rest) RawWord(w);
  return at;
}

namespace {
void PutTrailer(PageBuilder* b, unsigned trailers, bool long_form) {
  if (trailers & 1) b->Raw(0xFFFF, 0);
  if (trailers & 2) b->Raw(0xC000, 0);
  if (trailers & 4) b->Raw(0xC001, 0);
  if (long_form && (trailers & 8)) {
    b->Raw(0xFFFC, 0);
    b->Raw(kFillerW0, 0);
  }
}
}  // namespace

size_t PageBuilder::Rule(uint16_t op, int x1, int y1, int x2, int y2, unsigned trailers) {
  // A wrong op aborts even with a fault sink set, since Fail is called directly; Box does the
  // same.
  if (!IsRuleOp(op)) Fail("Rule needs one of 0x8006-0x8008, 0x8010-0x8012");
  size_t at = Command(op, 0, {{static_cast<uint16_t>(0x4000 | Fit(x1, 0x3FFF, "rule x")), Fit(y1, 0xFFFF, "rule y")},
                              {static_cast<uint16_t>(0x4000 | Fit(x2, 0x3FFF, "rule x")), Fit(y2, 0xFFFF, "rule y")}});
  PutTrailer(this, trailers, true);
  return at;
}

size_t PageBuilder::ShortTrailerCommand(uint16_t op, unsigned trailers) {
  size_t at = Command(op, 0, {{kFillerW0, 0}, {kFillerW0, 0}});
  PutTrailer(this, trailers & 7, false);
  return at;
}

size_t PageBuilder::Box(uint16_t op, int width, int height, int left, int top, bool ffff) {
  if (!IsBoxOp(op)) Fail("Box needs 0x8016 or 0x8017");
  size_t at = Command(op, 0, {{static_cast<uint16_t>(0x4000 | Fit(width, 0x3FFF, "box width")), Fit(height, 0xFFFF, "box height")},
                              {static_cast<uint16_t>(0x4000 | Fit(left, 0x3FFF, "box left")), Fit(top, 0xFFFF, "box top")}});
  if (ffff) Raw(0xFFFF, 0);
  return at;
}

size_t PageBuilder::Polyline(const std::vector<Point>& points, bool ffff_terminator) {
  size_t at = Put(OpWord(PageOp::Polyline), 0);
  for (const Point& p : points) {
    uint16_t w0 = static_cast<uint16_t>(0xC000 | Fit(p.x, 0x3FFF, "polyline x"));
    if (w0 == 0xFFFF) w0 = 0xFFFE;  // 0xFFFF would end the points
    Put(w0, Fit(p.y, 0xFFFF, "polyline y"));
  }
  if (ffff_terminator) Raw(0xFFFF, 0);
  return at;
}

// With n = 2 and a tail of 3 this writes eight cells and three single words, 19 words in all. An
// odd tail therefore leaves the next cell at an odd distance from this one.
size_t PageBuilder::Cmd809A(int n, int tail_words, uint16_t cell4_w0) {
  size_t at = Put(0x809A, 0);
  for (int i = 1; i < 4; ++i) Put(kFillerW0, 0);
  Put(cell4_w0, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) Put(kFillerW0, 0);
  if (tail_words >= 0) {
    Put(0xFFFF, static_cast<uint16_t>(tail_words));
    for (int i = 0; i < tail_words; ++i) RawWord(0x7F7F);
  } else {
    for (int i = 0; i < 4; ++i) Put(kFillerW0, 0);
  }
  return at;
}

size_t PageBuilder::Cmd802B(int k) {
  size_t at = Put(0x802B, 0);
  Put(static_cast<uint16_t>(k & 0xFFF), 0);
  for (int i = 0; i < k; ++i) Put(kFillerW0, 0);
  return at;
}

size_t PageBuilder::Cmd8014(int k, uint16_t op) {
  size_t at = Put(op, 0);
  for (int i = 0; i < k; ++i) Put(static_cast<uint16_t>(0xC000 | i), 0);
  return at;
}

// `cells` includes the command cell, so 0x800A gets six fillers. For 0x8063 and 0x8067 the count
// depends on the kind: outside kinds 5 and 6 they get none.
size_t PageBuilder::FixedCommand(uint16_t op, uint16_t arg) {
  bool k56 = IsKind5Or6(kind_);
  int cells = 1;
  switch (op) {
    case 0x800A: case 0x8066: case 0x8266: cells = 7; break;
    case 0x800B: cells = 6; break;
    case 0x8013: case 0x803B: case 0x808F: cells = 5; break;
    case 0x802C: case 0x8062: case 0x8262: cells = 4; break;
    case 0x8020: case 0x8060: case 0x8061: case 0x8260: case 0x8261: case 0x8265: case 0x8267:
      cells = 3; break;
    case 0x801A: case 0x8050: case 0x8051: case 0xC001: case 0xC002: case 0xC003: case 0xC004:
    case 0x8263: case 0x8042:
      cells = 2; break;
    case 0x8063: cells = k56 ? 2 : 1; break;
    case 0x8067: cells = k56 ? 3 : 1; break;
    default: break;
  }
  size_t at = Put(op, arg);
  for (int i = 1; i < cells; ++i) Put(kFillerW0, 0);
  return at;
}

BuiltPageFile PageBuilder::Build() const {
  BuiltPageFile out;
  out.kind = kind_;
  out.extension = extension_;
  out.page_width = page_width_;
  out.page_height = page_height_;

  std::vector<uint16_t> words(header_words_, 0);
  if (kind_ == 0 || kind_ == 5) {
    for (size_t i = 0; i < header_words_; i += 2) words[i] = kShortHeaderWord;
    words[1] = static_cast<uint16_t>(page_width_);
    words[3] = static_cast<uint16_t>(page_height_);
  } else {
    if (header_noise_) {
      // The fixed seed gives the same noise on each run. The real fields are written afterwards
      // and must stay after this block, or the noise would overwrite them.
      uint32_t seed = 0x2545F491u;
      for (size_t i = 1; i < header_words_; ++i) {
        seed = seed * 1103515245u + 12345u;
        words[i] = static_cast<uint16_t>(seed >> 16);
      }
      for (size_t i : {2u, 4u, 10u, 16u, 30u}) words[i] = 0x8004;
    }
    words[0] = kind_ == 6 ? kKind6Magic : kind_ == kNotAPageFile ? magic_ : kLongHeaderMagic;
    words[6] = static_cast<uint16_t>(origin_x_);
    words[7] = static_cast<uint16_t>(origin_y_);
    words[8] = static_cast<uint16_t>(page_width_);
    words[9] = static_cast<uint16_t>(page_height_);
  }
  words.insert(words.end(), body_.begin(), body_.end());
  out.bytes = WordBytes(words);
  if (truncate_to_ < out.bytes.size()) out.bytes.resize(truncate_to_);

  // The page table as a scan of the (possibly cut) data finds it: a PageEnd or DataEnd cell
  // counts when it starts inside the data; starts are bounded by the data end.
  const int32_t count = static_cast<int32_t>(out.bytes.size() / 2);
  std::vector<PageTableEntry> pages = pages_;
  // Without its DataEnd the data ends behind a PageEnd, which leaves the dropped page open. If
  // that PageEnd is cut too, the loop below stops before reaching this entry.
  if (dropped_page_ && data_end_index_ >= count) pages.push_back(*dropped_page_);
  for (const PrintedEvent& e : printed_) {
    // Events run in writing order, so the last number cell of a page wins.
    if (e.index >= count || e.page >= pages.size()) continue;
    // A cut through the argument leaves what the cut kept, then the zero word behind the data.
    int number = e.number;
    if (e.index + 1 >= count) {
      size_t at = 2 * static_cast<size_t>(e.index) + 2;
      // Words are little-endian, so a cut after the first argument byte keeps the low one: 300
      // (0x012C) becomes 44, or 0 if neither byte is left.
      number = at < out.bytes.size() ? static_cast<unsigned char>(out.bytes[at]) : 0;
    }
    pages[e.page].printed_page = number;
  }
  for (PageTableEntry entry : pages) {
    entry.start = std::min(entry.start, count);
    bool closed = entry.end >= 0 && entry.end < count;
    if (!closed) entry.end = count;
    out.page_table.push_back(entry);
    // An open page runs to the end of the data, so pages recorded behind it are gone.
    if (!closed) break;
  }
  out.page_table.push_back(kPageTableTerminator);
  for (const OracleChar& c : chars_) {
    if (c.offset / 2 < static_cast<size_t>(count)) out.chars.push_back(c);
  }
  return out;
}

// --- BookWriter

BookWriter::BookWriter(PageBuilder* builder, BookStyle style)
    : b_(builder), style_(style), y_(style.top), printed_(style.first_printed_page) {
  b_->PrintedPage(printed_);
}

// With the default style a body line takes 162 units and the bottom is at 5260; at position 724,
// (5260 - 724) / 162 gives 28 lines. A tall line may pass the bottom, hence the floor of 0.
int BookWriter::lines_left() const {
  int body = LineAdvance(TypeSize(style_.height_index));
  int bottom = style_.top + style_.lines * body;
  return std::max(0, (bottom - y_) / body);
}

void BookWriter::EnsureRoom(int height) {
  int bottom = style_.top + style_.lines * LineAdvance(TypeSize(style_.height_index));
  // The gap under the last line does not have to fit. A page still at its top is never left, so a
  // line taller than the page is written there instead of leaving an empty page behind.
  if (y_ + height > bottom && y_ > style_.top) NewPage();
}

void BookWriter::NewPage() {
  b_->PageEnd();
  ++pages_;
  ++printed_;
  y_ = style_.top;
  b_->PrintedPage(printed_);
}

// May move past the bottom; the EnsureRoom of the next line then turns the page.
void BookWriter::BlankLine() { y_ += LineAdvance(TypeSize(style_.height_index)); }

// Nothing may come between the two cells, or the DataEnd would close an extra page of its own.
void BookWriter::Finish() {
  b_->PageEnd();
  b_->DataEnd();
}

// Writes the cells itself, as the wrap has to be decided character by character. An empty text
// takes no height, and one that fails to convert leaves page and position as they were.
Status BookWriter::Paragraph(std::string_view utf8, int indent) {
  std::vector<GbkChar> chars;
  Status s = SplitText(utf8, b_->ascii_codes(), &chars);
  if (!s.ok()) return s;
  const int w = TypeSize(style_.width_index);
  const int h = TypeSize(style_.height_index);
  const int limit = style_.left + style_.columns * w;
  size_t i = 0;
  bool first = true;
  while (i < chars.size()) {
    EnsureRoom(h);
    b_->Baseline(y_);
    b_->FontAndSizes(style_.font, style_.width_index, style_.height_index);
    int x = style_.left + (first ? indent * w : 0);
    first = false;
    // Lets the first character of a line through whatever its width, so even a very narrow measure
    // makes progress.
    bool any = false;
    while (i < chars.size()) {
      const GbkChar& c = chars[i];
      int advance = c.wide ? w : w / 2;
      // A closing mark never starts a line: it hangs at the end of this one.
      if (any && x + advance > limit && !NoLineStart(c.code)) break;
      if (c.code != 0) b_->Char(x, c.code, c.utf8);
      x += advance;
      any = true;
      ++i;
    }
    y_ += LineAdvance(h);
  }
  return Status::Ok();
}

// Unlike a paragraph, an empty text still writes its line commands and uses up a line.
Status BookWriter::Line(std::string_view utf8, bool centred, int width_index, int height_index,
                        int font) {
  if (width_index < 0) width_index = style_.width_index;
  if (height_index < 0) height_index = style_.height_index;
  if (font < 0) font = style_.font;
  std::vector<GbkChar> chars;
  Status s = SplitText(utf8, b_->ascii_codes(), &chars);
  if (!s.ok()) return s;
  const int w = TypeSize(width_index);
  const int h = TypeSize(height_index);
  int width = 0;
  for (const GbkChar& c : chars) width += c.wide ? w : w / 2;
  // Measured in body characters whatever size this line has, so headings centre over the body
  // text. Four wide characters at 108 take 432 of 3456 and start at 400 + 1512.
  const int measure = style_.columns * TypeSize(style_.width_index);
  EnsureRoom(h);
  b_->Baseline(y_);
  b_->FontAndSizes(font, width_index, height_index);
  int x = style_.left + (centred && width < measure ? (measure - width) / 2 : 0);
  for (const GbkChar& c : chars) {
    int advance = c.wide ? w : w / 2;
    // The line may run one character width past the measure; the rest is dropped and the status is
    // still Ok.
    if (x + advance > style_.left + measure + w) break;
    if (c.code != 0) b_->Char(x, c.code, c.utf8);
    x += advance;
  }
  y_ += LineAdvance(h);
  return Status::Ok();
}

}  // namespace quorvex::testing
