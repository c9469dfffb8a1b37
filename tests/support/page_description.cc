/*
 * Turns a line-by-line page description, or plain text, into a built page file plus the UTF-8
 * source text that belongs to it. The input is first cut into numbered directive lines; plain text
 * becomes the same kind of lines, so one interpreter serves both. The interpreter runs the list
 * twice on separate objects, because a contents line may name a label that is set further down.
 * Book directives go through a BookWriter and cell directives go straight to the PageBuilder, and
 * both write into the same builder. Setup directives have to come first, since the builder is
 * created from them at the first content. The first failure stops the work and carries its line
 * number.
 */
#include "tests/support/page_description.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "page/page_op.h"
#include "page/type_size.h"
#include "platform/gbk.h"

namespace quorvex::testing {
namespace {

// One directive, ready to run. The number is the line's place in the input counted from 1, skipped
// lines included, so that an error points at the right line.
struct Line {
  int number;
  std::string directive;
  std::string rest;  // everything after the directive and one blank
};

// Accepts a word only if all of it is one number that fits a long. Base 0 lets the prefix choose
// the base: "0x1F" gives 31, "31" gives 31 and "010" gives 8. On failure *out keeps its old value.
bool ParseInt(const std::string& s, long* out) {
  if (s.empty()) return false;
  // strtol reports overflow only through errno and doesn't clear it on success, so a stale value
  // would reject a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

// Runs of blanks count as one separator, so no word is empty. Text whose inner blanks matter has
// to be taken from the original string instead.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// A number of a directive and the values its cell word can hold.
struct Field {
  const char* name;
  long min, max;
};
constexpr long kWord = 0xFFFF;
// The limit leaves the top bit of the word clear, unlike kLineY, which takes the full word.
constexpr Field kCharX{"character position", 0, 0x7FFF};
constexpr Field kLineY{"line position", 0, kWord};
constexpr Field kFontNumber{"font", 0, 63};
constexpr Field kWidthIndex{"width index", 0, 31};
constexpr Field kHeightIndex{"height index", 0, 31};
constexpr Field kGraphicX{"x", 0, 0x3FFF};
constexpr Field kGraphicY{"y", 0, kWord};
Field WordField(const char* name) { return {name, 0, kWord}; }

// One run of a description over a fresh builder. Run twice: the first run finds the printed
// page of every label, the second writes contents lines with them.
class Interpreter {
 public:
  Interpreter(std::optional<PageFileKind> kind_override, const std::map<std::string, int>* labels)
      : kind_override_(kind_override), known_labels_(labels) {}

  // Stops at the first line that fails. Do has already filled error_ when it returns false. A
  // value the builder could not fit shows up in fault_ instead, and checking that after each line
  // ties it to the line that caused it.
  bool Run(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      line_ = line.number;
      if (!Do(line)) return false;
      if (!fault_.empty()) return Error(fault_);
    }
    // A description with no content has created no builder yet, and both the closing below and
    // Build() need one.
    EnsureBuilder();
    // Closes the file unless a directive has already dealt with the ending. With book text the
    // BookWriter does it, otherwise the builder is closed directly.
    if (!ended_) {
      if (book_) {
        book_->Finish();
      } else {
        builder_->PageEnd();
        builder_->DataEnd();
      }
    }
    // Closing can raise a fault too. It is reported under the number of the last line run.
    return fault_.empty() || Error(fault_);
  }

  // Call only after Run has returned true: a run that failed in the setup part has left builder_
  // null.
  BuiltPageFile Build() const { return builder_->Build(); }
  const std::string& error() const { return error_; }
  const std::map<std::string, int>& labels() const { return labels_; }
  const std::string& source_text() const { return source_; }

 private:
  // Returns false so that callers can write "return Error(...)" or "ok || Error(...)".
  bool Error(const std::string& what) {
    error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  // Creates the builder at the first content and freezes the setup, as SetupOnly refuses once
  // builder_ is set. The caller's kind wins over the one in the description. The builder gets a
  // pointer to fault_, which Run polls.
  void EnsureBuilder() {
    if (builder_) return;
    PageFileKind kind = kind_override_ ? *kind_override_ : kind_;
    builder_ = std::make_unique<PageBuilder>(kind, width_, height_);
    builder_->SetOrigin(origin_x_, origin_y_).SetHeaderNoise(noise_).SetAsciiCodes(ascii_).SetFaultSink(&fault_);
  }
  // Creates the book writer on first use. A description made of cell directives alone never gets
  // one, and book_ being null is how the closing code tells the two cases apart.
  BookWriter* Book() {
    EnsureBuilder();
    if (!book_) book_ = std::make_unique<BookWriter>(builder_.get(), style_);
    return book_.get();
  }
  void AddSource(const std::string& text) {
    source_ += text;
    source_ += "\n";
  }

  // The numbers of `rest`: at least `required`, at most one per field, each within its field.
  bool Ints(const std::string& rest, size_t required, std::initializer_list<Field> fields, std::vector<long>* out) {
    out->clear();
    for (const std::string& w : Split(rest)) {
      long v;
      if (!ParseInt(w, &v)) return Error("not a number: " + w);
      out->push_back(v);
    }
    if (out->size() < required || out->size() > fields.size()) return Error("wrong number of values");
    for (size_t i = 0; i < out->size(); ++i) {
      if (!InField(fields.begin()[i], (*out)[i])) return false;
    }
    return true;
  }

  bool InField(const Field& f, long v) {
    if (v >= f.min && v <= f.max) return true;
    return Error(std::string(f.name) + " " + std::to_string(v) + " is outside " + std::to_string(f.min) + ".." +
                 std::to_string(f.max));
  }

  // An existing builder has already taken the setup values, so a later change would not reach it.
  bool SetupOnly(const std::string& what) {
    if (builder_) return Error(what + " must come before the first page content");
    return true;
  }

  // "<text> | <label>" or "<text> | =<page>": the text with leaders and the page number at
  // the right margin.
  bool Contents(const std::string& rest) {
    // The last bar separates the target, so the text itself may contain bars.
    size_t bar = rest.rfind('|');
    if (bar == std::string::npos) return Error("contents line needs '| label'");
    std::string text = rest.substr(0, bar);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::string target = rest.substr(bar + 1);
    while (!target.empty() && target.front() == ' ') target.erase(0, 1);
    int page = 0;
    if (!target.empty() && target[0] == '=') {
      long v;
      if (!ParseInt(target.substr(1), &v)) return Error("bad page number " + target);
      page = static_cast<int>(v);
    } else if (known_labels_) {
      auto it = known_labels_->find(target);
      if (it == known_labels_->end()) return Error("unknown label " + target);
      page = it->second;
    }
    std::string number = std::to_string(page);
    // Width in half columns: wide characters 2, one-byte 1; leaders "…" are wide.
    std::string gbk;
    // The text is converted just to be measured; the line is still passed on as UTF-8.
    if (!gbk::FromUtf8(text, &gbk).ok()) return Error("text has no GBK form");
    int half = 0;
    for (size_t i = 0; i < gbk.size(); i += gbk::CharLength(gbk, i)) half += gbk::CharLength(gbk, i);
    // Room left in half columns. With 20 columns, a text of 10 half columns and page 7, room is 40
    // - 10 - 1 = 29: 14 leaders take 28 and one blank the last. For page 12 room is 28, so 14
    // leaders fill it exactly and the total is 40 again.
    int room = 2 * style_.columns - half - static_cast<int>(number.size());
    std::string line = text;
    for (int i = 0; i + 2 <= room; i += 2) line += "…";
    if (room % 2) line += " ";
    line += number;
    AddSource(line);
    Status s = Book()->Line(line);
    return s.ok() || Error(s.message());
  }

  // Runs one directive. The order of the groups matters: setup directives return before anything
  // creates the builder, book directives create builder and book, and the rest need just the
  // builder. A false return means that error_ is set.
  bool Do(const Line& l) {
    const std::string& d = l.directive;
    const std::string& r = l.rest;
    std::vector<long> v;
    // --- setup
    if (d == "kind") {
      if (!SetupOnly(d) || !Ints(r, 1, {{"kind", 0, 0xFF}}, &v)) return false;
      // The range check lets all of 0 to 255 through, so values such as 8 are refused here. This
      // holds even when the caller overrides the kind.
      if (!(v[0] >= 0 && v[0] <= 7) && v[0] != 0xFF) return Error("kind must be 0-7 or 255");
      kind_ = static_cast<PageFileKind>(v[0]);
      return true;
    }
    if (d == "page-size") {
      if (!SetupOnly(d) || !Ints(r, 2, {WordField("page width"), WordField("page height")}, &v)) return false;
      width_ = static_cast<int>(v[0]);
      height_ = static_cast<int>(v[1]);
      return true;
    }
    if (d == "origin") {
      if (!SetupOnly(d) || !Ints(r, 2, {WordField("origin x"), WordField("origin y")}, &v)) return false;
      origin_x_ = static_cast<int>(v[0]);
      origin_y_ = static_cast<int>(v[1]);
      return true;
    }
    // Setting the flag before the check does no harm, because a false return ends the run.
    if (d == "header-noise") { noise_ = true; return SetupOnly(d); }
    if (d == "ascii") {
      if (r == "fullwidth") ascii_ = AsciiCodes::kFullWidth;
      else if (r == "onebyte") ascii_ = AsciiCodes::kOneByte;
      else return Error("ascii takes fullwidth or onebyte");
      return SetupOnly(d);
    }
    if (d == "margins") {
      if (!SetupOnly(d) || !Ints(r, 2, {{"left margin", 0, 0x7FFF}, {"top margin", 0, kWord}}, &v)) return false;
      style_.left = static_cast<int>(v[0]);
      style_.top = static_cast<int>(v[1]);
      return true;
    }
    // Columns are counted in full-width characters; Contents reckons with two half columns for
    // each.
    if (d == "columns") { if (!SetupOnly(d) || !Ints(r, 1, {{"columns", 1, 0x7FFF}}, &v)) return false; style_.columns = static_cast<int>(v[0]); return true; }
    if (d == "lines") { if (!SetupOnly(d) || !Ints(r, 1, {{"lines", 1, kWord}}, &v)) return false; style_.lines = static_cast<int>(v[0]); return true; }
    if (d == "line-gap") { if (!SetupOnly(d) || !Ints(r, 1, {{"line gap", 0, kWord}}, &v)) return false; style_.line_gap = static_cast<int>(v[0]); return true; }
    if (d == "first-page") { if (!SetupOnly(d) || !Ints(r, 1, {WordField("first page")}, &v)) return false; style_.first_printed_page = static_cast<int>(v[0]); return true; }
    if (d == "body-size") {
      if (!SetupOnly(d) || !Ints(r, 2, {kWidthIndex, kHeightIndex, kFontNumber}, &v)) return false;
      style_.width_index = static_cast<int>(v[0]);
      style_.height_index = static_cast<int>(v[1]);
      if (v.size() > 2) style_.font = static_cast<int>(v[2]);
      return true;
    }
    // --- book text
    if (d == "para") {
      AddSource(r);
      Status s = Book()->Paragraph(r);
      return s.ok() || Error(s.message());
    }
    if (d == "source") {  // the source text of the line before differs from its page text
      // Drops the last source line. The search starts before the final newline: in "a\nb\n" it
      // starts at index 2 and finds the newline at 1, so "a\n" stays and the new text follows.
      // With the single line "a\n" nothing is found and the source is emptied.
      size_t cut = source_.rfind('\n', source_.size() >= 2 ? source_.size() - 2 : 0);
      source_.resize(cut == std::string::npos ? 0 : cut + 1);
      AddSource(r);
      return true;
    }
    if (d == "line" || d == "center") {
      AddSource(r);
      Status s = Book()->Line(r, d == "center");
      return s.ok() || Error(s.message());
    }
    if (d == "heading" || d == "subheading") {  // WI HI FONT TEXT: centred, or from the left margin
      // Ints can't be used here because words of text follow the numbers. At least four words are
      // needed, so a heading without text is refused.
      std::vector<std::string> w = Split(r);
      long wi, hi, font;
      if (w.size() < 4 || !ParseInt(w[0], &wi) || !ParseInt(w[1], &hi) || !ParseInt(w[2], &font)) {
        return Error(d + " takes WI HI FONT TEXT");
      }
      if (!InField(kWidthIndex, wi) || !InField(kHeightIndex, hi) || !InField(kFontNumber, font)) return false;
      size_t at = r.find(w[3], r.find(w[2]) + w[2].size());
      std::string text = r.substr(at);
      AddSource(text);
      // The sizes and the font are passed for this line alone; style_ keeps the body values.
      Status s = Book()->Line(text, d == "heading", static_cast<int>(wi), static_cast<int>(hi), static_cast<int>(font));
      return s.ok() || Error(s.message());
    }
    if (d == "contents") return Contents(r);
    if (d == "label") {
      if (r.empty()) return Error("label needs a name");
      // Called for its effect: book_ is used directly on the next line and would be null if the
      // label came before any book text.
      Book();
      // With 5 as the first printed page and 3 pages started, the label gets 5 + 3 - 1 = 7. A name
      // used twice keeps the later page.
      labels_[r] = style_.first_printed_page + book_->pages_started() - 1;
      return true;
    }
    if (d == "blank") { Book()->BlankLine(); return true; }
    if (d == "newpage") { Book()->NewPage(); return true; }
    if (d == "figure") {  // figure LINES: a framed picture area of LINES body lines
      if (!Ints(r, 1, {{"figure lines", 1, 1000}}, &v)) return false;
      BookWriter* book = Book();
      int body = TypeSize(style_.height_index) + style_.line_gap;
      int lines = static_cast<int>(v[0]);
      // Asks for one line more than the figure itself, so a figure of 10 lines moves to a new page
      // when only 10 are left.
      if (book->lines_left() < lines + 1) book->NewPage();
      int top = book->next_line_position();
      int width = style_.columns * TypeSize(style_.width_index);
      // The box is two thirds of the text width, centred: for a width of 3000 it starts 500 from
      // the left margin and is 2000 wide. The last line's gap is taken off its height.
      builder_->Box(0x8016, width * 2 / 3, lines * body - style_.line_gap, style_.left + width / 6, top, false);
      // The curve's x values run from 40 inside the left edge of the box to 40 inside the right
      // one, as width / 6 plus two thirds of the width is width * 5 / 6.
      builder_->Polyline({{style_.left + width / 6 + 40, top + lines * body - 80},
                          {style_.left + width / 3, top + 100},
                          {style_.left + width / 2, top + lines * body / 2},
                          {style_.left + width * 5 / 6 - 40, top + 60}},
                         true);
      // Drawing goes past the book writer, which knows nothing of the space used. The blank lines
      // reserve it, so the text that follows lands below the figure.
      for (int i = 0; i < lines; ++i) book->BlankLine();
      return true;
    }
    if (d == "table-rule") {  // a full-width rule on the next line position
      BookWriter* book = Book();
      // Puts the rule in the middle of the gap above the next line: with a gap of 40 and a next
      // position of 1000 it is drawn at 980. No line is used up.
      int y = book->next_line_position() - style_.line_gap / 2;
      int width = style_.columns * TypeSize(style_.width_index);
      builder_->Rule(0x8006, style_.left, y, style_.left + width, y, 1);
      return true;
    }
    // --- cells at explicit places
    EnsureBuilder();
    PageBuilder& b = *builder_;
    if (d == "baseline") { if (!Ints(r, 1, {kLineY}, &v)) return false; b.Baseline(static_cast<int>(v[0])); return true; }
    if (d == "font") {
      // The font comes first here, while body-size and the headings take it last.
      if (!Ints(r, 3, {kFontNumber, kWidthIndex, kHeightIndex}, &v)) return false;
      b.FontAndSizes(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
      return true;
    }
    if (d == "size-pair") { if (!Ints(r, 2, {{"width index", 0, 255}, {"height index", 0, 255}}, &v)) return false; b.SizePair(static_cast<int>(v[0]), static_cast<int>(v[1])); return true; }
    if (d == "text") {
      // Only the first blank separates, so "text 100 a  b" sets "a  b" at 100 with both inner
      // blanks kept.
      size_t sp = r.find(' ');
      long x;
      if (sp == std::string::npos || !ParseInt(r.substr(0, sp), &x)) return Error("text takes X TEXT");
      if (!InField(kCharX, x)) return false;
      Status s = b.Text(static_cast<int>(x), r.substr(sp + 1));
      return s.ok() || Error(s.message());
    }
    if (d == "char") {
      if (!Ints(r, 2, {kCharX, WordField("code")}, &v)) return false;
      b.Char(static_cast<int>(v[0]), static_cast<uint16_t>(v[1]));
      return true;
    }
    if (d == "cell") { if (!Ints(r, 2, {WordField("first word"), WordField("second word")}, &v)) return false; b.Raw(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1])); return true; }
    if (d == "word") { if (!Ints(r, 1, {WordField("word")}, &v)) return false; b.RawWord(static_cast<uint16_t>(v[0])); return true; }
    if (d == "rule") {
      if (!Ints(r, 5, {WordField("command"), kGraphicX, kGraphicY, kGraphicX, kGraphicY, {"trailers", 0, 15}}, &v)) return false;
      // Ints has only made sure that the command fits a word; this keeps other commands from being
      // written with a rule's layout.
      if (!IsRuleOp(static_cast<uint16_t>(v[0]))) return Error("not a rule command");
      b.Rule(static_cast<uint16_t>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
             static_cast<int>(v[3]), static_cast<int>(v[4]), v.size() > 5 ? static_cast<unsigned>(v[5]) : 0);
      return true;
    }
    if (d == "box") {
      if (!Ints(r, 5, {WordField("command"), {"width", 0, 0x3FFF}, {"height", 0, kWord}, kGraphicX, kGraphicY, {"ffff", 0, 1}}, &v)) return false;
      if (!IsBoxOp(static_cast<uint16_t>(v[0]))) return Error("not a box command");
      b.Box(static_cast<uint16_t>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
            static_cast<int>(v[3]), static_cast<int>(v[4]), v.size() > 5 && v[5] != 0);
      return true;
    }
    if (d == "polyline") {
      std::vector<std::string> w = Split(r);
      // An optional leading word "ffff" sets the flag, and the points start after it: "ffff 10,20
      // 30,40" gives the flag and two points.
      bool ffff = !w.empty() && w[0] == "ffff";
      std::vector<PageBuilder::Point> points;
      for (size_t i = ffff ? 1 : 0; i < w.size(); ++i) {
        size_t comma = w[i].find(',');
        long x, y;
        if (comma == std::string::npos || !ParseInt(w[i].substr(0, comma), &x) ||
            !ParseInt(w[i].substr(comma + 1), &y)) {
          return Error("polyline points are X,Y");
        }
        // Coordinates are not held against a Field here. Whatever the builder reports about them
        // in fault_ is picked up by Run after this line.
        points.push_back({static_cast<int>(x), static_cast<int>(y)});
      }
      b.Polyline(points, ffff);
      return true;
    }
    if (d == "vertical") {
      if (r == "on") b.VerticalOn();
      else if (r == "off") b.VerticalOff();
      else return Error("vertical takes on or off");
      return true;
    }
    if (d == "rotation") { if (!Ints(r, 1, {{"angle", 0, 0x1FF}}, &v)) return false; b.Rotation(static_cast<int>(v[0])); return true; }
    if (d == "reader-rotation") { if (!Ints(r, 1, {{"angle", 0, 0x1FF}}, &v)) return false; b.ReaderRotation(static_cast<int>(v[0])); return true; }
    if (d == "skip-region") { b.SkipRegion(); return true; }
    if (d == "line-break") { b.LineBreak(); return true; }
    if (d == "block") {
      if (!Ints(r, 1, {WordField("command")}, &v)) return false;
      if (!((v[0] >= 0x80F0 && v[0] <= 0x80FF) || (v[0] >= 0x8101 && v[0] <= 0x8106))) {
        return Error("not a block marker (0x80F0-0x80FF, 0x8101-0x8106)");
      }
      b.BlockMarker(static_cast<uint16_t>(v[0])); return true; }
    if (d == "attribute") {
      if (!Ints(r, 3, {{"words", 0, 255}, WordField("group"), WordField("index")}, &v)) return false;
      b.Attr80CC(static_cast<int>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]));
      return true;
    }
    if (d == "cmd") {
      if (!Ints(r, 1, {WordField("command"), WordField("argument")}, &v)) return false;
      b.FixedCommand(static_cast<uint16_t>(v[0]), v.size() > 1 ? static_cast<uint16_t>(v[1]) : 0);
      return true;
    }
    if (d == "cmd809a") {
      // The tail is the only field that may be negative: -1 is accepted and handed to the builder
      // as it is.
      if (!Ints(r, 2, {WordField("cells"), {"tail", -1, kWord}, WordField("cell 4 word")}, &v)) return false;
      b.Cmd809A(static_cast<int>(v[0]), static_cast<int>(v[1]), v.size() > 2 ? static_cast<uint16_t>(v[2]) : 0);
      return true;
    }
    if (d == "cmd802b") { if (!Ints(r, 1, {{"cells", 0, 0xFFF}}, &v)) return false; b.Cmd802B(static_cast<int>(v[0])); return true; }
    if (d == "cmd8014") { if (!Ints(r, 1, {{"cells", 0, 0x3FFF}}, &v)) return false; b.Cmd8014(static_cast<int>(v[0])); return true; }
    if (d == "printed") { if (!Ints(r, 1, {WordField("printed page")}, &v)) return false; b.PrintedPage(static_cast<int>(v[0])); return true; }
    // Leaves ended_ unset, so Run still does its own closing after the last line. The dataend
    // directive sets it and so prevents that.
    if (d == "pageend") { b.PageEnd(); return true; }
    if (d == "dataend") { b.DataEnd(); ended_ = true; return true; }
    // Closes at this point instead of after the last line. Directives that follow still run and
    // write behind the ending.
    if (d == "end") {
      if (book_) book_->Finish();
      else { b.PageEnd(); b.DataEnd(); }
      ended_ = true;
      return true;
    }
    // Writes nothing; it only keeps Run from adding the ending, which gives a file that stops
    // after its last cell.
    if (d == "no-end") { ended_ = true; return true; }
    if (d == "truncate") { if (!Ints(r, 1, {{"bytes", 0, 0x7FFFFFFF}}, &v)) return false; b.TruncateTo(static_cast<size_t>(v[0])); return true; }
    return Error("unknown directive " + d);
  }

  std::optional<PageFileKind> kind_override_;
  // Null in the first run. In the second it points into the first interpreter, which has to
  // outlive this one.
  const std::map<std::string, int>* known_labels_;
  // Filled by this run for the next one; Contents reads known_labels_ and not this map.
  std::map<std::string, int> labels_;
  int line_ = 0;
  PageFileKind kind_ = 0;
  int width_ = 4000, height_ = 5600, origin_x_ = 0, origin_y_ = 0;
  bool noise_ = false;
  AsciiCodes ascii_ = AsciiCodes::kFullWidth;
  BookStyle style_;
  // Null until the first content, which is also what marks the setup part as still open.
  std::unique_ptr<PageBuilder> builder_;
  // Holds a pointer to the builder. Being declared after builder_, it is destroyed before it; keep
  // this order.
  std::unique_ptr<BookWriter> book_;
  // Set once the description has taken care of its own ending. It doesn't stop later directives.
  bool ended_ = false;
  std::string source_;
  std::string error_;
  std::string fault_;  // the builder's first value that did not fit its cell
};

// Splits off the directive and leaves the rest uninterpreted, since each directive reads its rest
// in its own way. Blank lines and lines whose first visible character is '#' are skipped but still
// counted.
std::vector<Line> ReadDescription(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // getline removes only the "\n", so a file with CRLF line ends would otherwise keep a "\r" at
    // the end of each text.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') continue;
    size_t sp = raw.find_first_of(" \t", start);
    Line line{number, raw.substr(start, sp == std::string::npos ? std::string::npos : sp - start), ""};
    // Removes exactly one blank. Further blanks belong to the text, so "para  x" sets " x".
    if (sp != std::string::npos) line.rest = raw.substr(sp + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Plain text: each non-empty line a paragraph, a form feed a new page.
std::vector<Line> FromPlainText(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Only a form feed alone on its line starts a new page; one inside a line stays part of the
    // paragraph.
    if (raw == "\f") {
      lines.push_back({number, "newpage", ""});
      continue;
    }
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    lines.push_back({number, "para", raw.substr(start)});
  }
  return lines;
}

}  // namespace

Status BuildPageDescription(std::string_view input, const PageDescriptionOptions& options, DescribedPageFile* out) {
  const std::string text(input);
  std::vector<Line> lines = options.plain_text ? FromPlainText(text) : ReadDescription(text);
  // The first run serves only to collect labels; its pages and source text are thrown away.
  Interpreter first(options.kind, nullptr);
  if (!first.Run(lines)) return Status::Error(first.error());
  // Starts from a fresh state with the same lines and the same kind, so that pages break as they
  // did when the labels were collected.
  Interpreter second(options.kind, &first.labels());
  if (!second.Run(lines)) return Status::Error(second.error());
  // *out is first touched here, after both runs have succeeded, so a failure leaves the caller's
  // object as it was.
  out->file = second.Build();
  out->source_utf8 = second.source_text();
  return Status::Ok();
}

}  // namespace quorvex::testing
