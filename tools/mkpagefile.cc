// mkpagefile: writes a page file of any kind from a page description or from plain UTF-8 text.
//
//   mkpagefile [--kind N] [--text] [--source OUT.fbd] IN OUT
//
// IN is a page description (docs/formats/page-description.md) or, with --text, UTF-8 text in
// which every non-empty line is a paragraph and a line holding only a form feed starts a new
// page. --kind overrides the description's kind. --source also writes the source text the
// pages were set from: GBK, CR LF, one line per paragraph, heading or contents line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "page/page_op.h"
#include "page/type_size.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::BookStyle;
using testing::BookWriter;
using testing::PageBuilder;

struct Line {
  int number;
  std::string directive;
  std::string rest;  // everything after the directive and one blank
};

bool ParseInt(const std::string& s, long* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// One run of a description over a fresh builder. Run twice: the first run finds the printed
// page of every label, the second writes contents lines with them.
class Interpreter {
 public:
  Interpreter(std::optional<PageFileKind> kind_override, const std::map<std::string, int>* labels)
      : kind_override_(kind_override), known_labels_(labels) {}

  bool Run(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      line_ = line.number;
      if (!Do(line)) return false;
    }
    EnsureBuilder();
    if (!ended_) {
      if (book_) {
        book_->Finish();
      } else {
        builder_->PageEnd();
        builder_->DataEnd();
      }
    }
    return true;
  }

  testing::BuiltPageFile Build() const { return builder_->Build(); }
  const std::map<std::string, int>& labels() const { return labels_; }
  const std::string& source_text() const { return source_; }

 private:
  bool Error(const std::string& what) {
    std::fprintf(stderr, "mkpagefile: line %d: %s\n", line_, what.c_str());
    return false;
  }

  void EnsureBuilder() {
    if (builder_) return;
    PageFileKind kind = kind_override_ ? *kind_override_ : kind_;
    builder_ = std::make_unique<PageBuilder>(kind, width_, height_);
    builder_->SetOrigin(origin_x_, origin_y_).SetHeaderNoise(noise_).SetAsciiCodes(ascii_);
  }
  BookWriter* Book() {
    EnsureBuilder();
    if (!book_) book_ = std::make_unique<BookWriter>(builder_.get(), style_);
    return book_.get();
  }
  void AddSource(const std::string& text) {
    source_ += text;
    source_ += "\n";
  }

  bool Ints(const std::string& rest, size_t min, size_t max, std::vector<long>* out) {
    out->clear();
    for (const std::string& w : Split(rest)) {
      long v;
      if (!ParseInt(w, &v)) return Error("not a number: " + w);
      out->push_back(v);
    }
    if (out->size() < min || out->size() > max) return Error("wrong number of values");
    return true;
  }

  bool SetupOnly(const std::string& what) {
    if (builder_) return Error(what + " must come before the first page content");
    return true;
  }

  // "<text> | <label>" or "<text> | =<page>": the text with leaders and the page number at
  // the right margin.
  bool Contents(const std::string& rest) {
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
    if (!gbk::FromUtf8(text, &gbk).ok()) return Error("text has no GBK form");
    int half = 0;
    for (size_t i = 0; i < gbk.size(); i += gbk::CharLength(gbk, i)) half += gbk::CharLength(gbk, i);
    int room = 2 * style_.columns - half - static_cast<int>(number.size());
    std::string line = text;
    for (int i = 0; i + 2 <= room; i += 2) line += "…";
    if (room % 2) line += " ";
    line += number;
    AddSource(line);
    Status s = Book()->Line(line);
    return s.ok() || Error(s.message());
  }

  bool Do(const Line& l) {
    const std::string& d = l.directive;
    const std::string& r = l.rest;
    std::vector<long> v;
    // --- setup
    if (d == "kind") {
      if (!SetupOnly(d) || !Ints(r, 1, 1, &v)) return false;
      if (!(v[0] >= 0 && v[0] <= 7) && v[0] != 0xFF) return Error("kind must be 0-7 or 255");
      kind_ = static_cast<PageFileKind>(v[0]);
      return true;
    }
    if (d == "page-size") {
      if (!SetupOnly(d) || !Ints(r, 2, 2, &v)) return false;
      width_ = static_cast<int>(v[0]);
      height_ = static_cast<int>(v[1]);
      return true;
    }
    if (d == "origin") {
      if (!SetupOnly(d) || !Ints(r, 2, 2, &v)) return false;
      origin_x_ = static_cast<int>(v[0]);
      origin_y_ = static_cast<int>(v[1]);
      return true;
    }
    if (d == "header-noise") { noise_ = true; return SetupOnly(d); }
    if (d == "ascii") {
      if (r == "fullwidth") ascii_ = testing::AsciiCodes::kFullWidth;
      else if (r == "onebyte") ascii_ = testing::AsciiCodes::kOneByte;
      else return Error("ascii takes fullwidth or onebyte");
      return SetupOnly(d);
    }
    if (d == "margins") {
      if (!SetupOnly(d) || !Ints(r, 2, 2, &v)) return false;
      style_.left = static_cast<int>(v[0]);
      style_.top = static_cast<int>(v[1]);
      return true;
    }
    if (d == "columns") { if (!SetupOnly(d) || !Ints(r, 1, 1, &v)) return false; style_.columns = static_cast<int>(v[0]); return true; }
    if (d == "lines") { if (!SetupOnly(d) || !Ints(r, 1, 1, &v)) return false; style_.lines = static_cast<int>(v[0]); return true; }
    if (d == "line-gap") { if (!SetupOnly(d) || !Ints(r, 1, 1, &v)) return false; style_.line_gap = static_cast<int>(v[0]); return true; }
    if (d == "first-page") { if (!SetupOnly(d) || !Ints(r, 1, 1, &v)) return false; style_.first_printed_page = static_cast<int>(v[0]); return true; }
    if (d == "body-size") {
      if (!SetupOnly(d) || !Ints(r, 2, 3, &v)) return false;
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
      std::vector<std::string> w = Split(r);
      long wi, hi, font;
      if (w.size() < 4 || !ParseInt(w[0], &wi) || !ParseInt(w[1], &hi) || !ParseInt(w[2], &font)) {
        return Error(d + " takes WI HI FONT TEXT");
      }
      size_t at = r.find(w[3], r.find(w[2]) + w[2].size());
      std::string text = r.substr(at);
      AddSource(text);
      Status s = Book()->Line(text, d == "heading", static_cast<int>(wi), static_cast<int>(hi), static_cast<int>(font));
      return s.ok() || Error(s.message());
    }
    if (d == "contents") return Contents(r);
    if (d == "label") {
      if (r.empty()) return Error("label needs a name");
      Book();
      labels_[r] = style_.first_printed_page + book_->pages_started() - 1;
      return true;
    }
    if (d == "blank") { Book()->BlankLine(); return true; }
    if (d == "newpage") { Book()->NewPage(); return true; }
    if (d == "figure") {  // figure LINES: a framed picture area of LINES body lines
      if (!Ints(r, 1, 1, &v)) return false;
      BookWriter* book = Book();
      int body = TypeSize(style_.height_index) + style_.line_gap;
      int lines = static_cast<int>(v[0]);
      if (book->lines_left() < lines + 1) book->NewPage();
      int top = book->next_line_position();
      int width = style_.columns * TypeSize(style_.width_index);
      builder_->Box(0x8016, width * 2 / 3, lines * body - style_.line_gap, style_.left + width / 6, top, false);
      builder_->Polyline({{style_.left + width / 6 + 40, top + lines * body - 80},
                          {style_.left + width / 3, top + 100},
                          {style_.left + width / 2, top + lines * body / 2},
                          {style_.left + width * 5 / 6 - 40, top + 60}},
                         true);
      for (int i = 0; i < lines; ++i) book->BlankLine();
      return true;
    }
    if (d == "table-rule") {  // a full-width rule on the next line position
      BookWriter* book = Book();
      int y = book->next_line_position() - style_.line_gap / 2;
      int width = style_.columns * TypeSize(style_.width_index);
      builder_->Rule(0x8006, style_.left, y, style_.left + width, y, 1);
      return true;
    }
    // --- cells at explicit places
    EnsureBuilder();
    PageBuilder& b = *builder_;
    if (d == "baseline") { if (!Ints(r, 1, 1, &v)) return false; b.Baseline(static_cast<int>(v[0])); return true; }
    if (d == "font") {
      if (!Ints(r, 3, 3, &v)) return false;
      b.FontAndSizes(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
      return true;
    }
    if (d == "size-pair") { if (!Ints(r, 2, 2, &v)) return false; b.SizePair(static_cast<int>(v[0]), static_cast<int>(v[1])); return true; }
    if (d == "text") {
      size_t sp = r.find(' ');
      long x;
      if (sp == std::string::npos || !ParseInt(r.substr(0, sp), &x)) return Error("text takes X TEXT");
      Status s = b.Text(static_cast<int>(x), r.substr(sp + 1));
      return s.ok() || Error(s.message());
    }
    if (d == "char") {
      if (!Ints(r, 2, 2, &v)) return false;
      b.Char(static_cast<int>(v[0]), static_cast<uint16_t>(v[1]));
      return true;
    }
    if (d == "cell") { if (!Ints(r, 2, 2, &v)) return false; b.Raw(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1])); return true; }
    if (d == "word") { if (!Ints(r, 1, 1, &v)) return false; b.RawWord(static_cast<uint16_t>(v[0])); return true; }
    if (d == "rule") {
      if (!Ints(r, 5, 6, &v)) return false;
      if (!IsRuleOp(static_cast<uint16_t>(v[0]))) return Error("not a rule command");
      b.Rule(static_cast<uint16_t>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
             static_cast<int>(v[3]), static_cast<int>(v[4]), v.size() > 5 ? static_cast<unsigned>(v[5]) : 0);
      return true;
    }
    if (d == "box") {
      if (!Ints(r, 5, 6, &v)) return false;
      if (!IsBoxOp(static_cast<uint16_t>(v[0]))) return Error("not a box command");
      b.Box(static_cast<uint16_t>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
            static_cast<int>(v[3]), static_cast<int>(v[4]), v.size() > 5 && v[5] != 0);
      return true;
    }
    if (d == "polyline") {
      std::vector<std::string> w = Split(r);
      bool ffff = !w.empty() && w[0] == "ffff";
      std::vector<PageBuilder::Point> points;
      for (size_t i = ffff ? 1 : 0; i < w.size(); ++i) {
        size_t comma = w[i].find(',');
        long x, y;
        if (comma == std::string::npos || !ParseInt(w[i].substr(0, comma), &x) ||
            !ParseInt(w[i].substr(comma + 1), &y)) {
          return Error("polyline points are X,Y");
        }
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
    if (d == "rotation") { if (!Ints(r, 1, 1, &v)) return false; b.Rotation(static_cast<int>(v[0])); return true; }
    if (d == "reader-rotation") { if (!Ints(r, 1, 1, &v)) return false; b.ReaderRotation(static_cast<int>(v[0])); return true; }
    if (d == "skip-region") { b.SkipRegion(); return true; }
    if (d == "line-break") { b.LineBreak(); return true; }
    if (d == "block") { if (!Ints(r, 1, 1, &v)) return false; b.BlockMarker(static_cast<uint16_t>(v[0])); return true; }
    if (d == "attribute") {
      if (!Ints(r, 3, 3, &v)) return false;
      b.Attr80CC(static_cast<int>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]));
      return true;
    }
    if (d == "cmd") {
      if (!Ints(r, 1, 2, &v)) return false;
      b.FixedCommand(static_cast<uint16_t>(v[0]), v.size() > 1 ? static_cast<uint16_t>(v[1]) : 0);
      return true;
    }
    if (d == "cmd809a") {
      if (!Ints(r, 2, 3, &v)) return false;
      b.Cmd809A(static_cast<int>(v[0]), static_cast<int>(v[1]), v.size() > 2 ? static_cast<uint16_t>(v[2]) : 0);
      return true;
    }
    if (d == "cmd802b") { if (!Ints(r, 1, 1, &v)) return false; b.Cmd802B(static_cast<int>(v[0])); return true; }
    if (d == "cmd8014") { if (!Ints(r, 1, 1, &v)) return false; b.Cmd8014(static_cast<int>(v[0])); return true; }
    if (d == "printed") { if (!Ints(r, 1, 1, &v)) return false; b.PrintedPage(static_cast<int>(v[0])); return true; }
    if (d == "pageend") { b.PageEnd(); return true; }
    if (d == "dataend") { b.DataEnd(); ended_ = true; return true; }
    if (d == "end") {
      if (book_) book_->Finish();
      else { b.PageEnd(); b.DataEnd(); }
      ended_ = true;
      return true;
    }
    if (d == "no-end") { ended_ = true; return true; }
    if (d == "truncate") { if (!Ints(r, 1, 1, &v)) return false; b.TruncateTo(static_cast<size_t>(v[0])); return true; }
    return Error("unknown directive " + d);
  }

  std::optional<PageFileKind> kind_override_;
  const std::map<std::string, int>* known_labels_;
  std::map<std::string, int> labels_;
  int line_ = 0;
  PageFileKind kind_ = 0;
  int width_ = 4000, height_ = 5600, origin_x_ = 0, origin_y_ = 0;
  bool noise_ = false;
  testing::AsciiCodes ascii_ = testing::AsciiCodes::kFullWidth;
  BookStyle style_;
  std::unique_ptr<PageBuilder> builder_;
  std::unique_ptr<BookWriter> book_;
  bool ended_ = false;
  std::string source_;
};

std::vector<Line> ReadDescription(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') continue;
    size_t sp = raw.find_first_of(" \t", start);
    Line line{number, raw.substr(start, sp == std::string::npos ? std::string::npos : sp - start), ""};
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

int Usage() {
  std::fprintf(stderr, "usage: mkpagefile [--kind N] [--text] [--source OUT.fbd] IN OUT\n");
  return 2;
}

int Main(int argc, char** argv) {
  std::optional<PageFileKind> kind;
  bool plain = false;
  std::string source_out;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--kind" && i + 1 < argc) {
      long v;
      if (!ParseInt(argv[++i], &v) || ((v < 0 || v > 7) && v != 0xFF)) return Usage();
      kind = static_cast<PageFileKind>(v);
    } else if (a == "--text") {
      plain = true;
    } else if (a == "--source" && i + 1 < argc) {
      source_out = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Usage();
  std::string input;
  Status s = ReadFileToString(files[0], &input);
  if (!s.ok()) {
    std::fprintf(stderr, "mkpagefile: %s\n", s.message().c_str());
    return 1;
  }
  std::vector<Line> lines = plain ? FromPlainText(input) : ReadDescription(input);

  Interpreter first(kind, nullptr);
  if (!first.Run(lines)) return 1;
  Interpreter second(kind, &first.labels());
  if (!second.Run(lines)) return 1;
  testing::BuiltPageFile built = second.Build();
  s = WriteFileAtomically(files[1], built.bytes);
  if (!s.ok()) {
    std::fprintf(stderr, "mkpagefile: %s\n", s.message().c_str());
    return 1;
  }
  if (!source_out.empty()) {
    std::string gbk;
    s = gbk::FromUtf8(second.source_text(), &gbk);
    if (!s.ok()) {
      std::fprintf(stderr, "mkpagefile: source text: %s\n", s.message().c_str());
      return 1;
    }
    std::string crlf;
    for (char c : gbk) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    s = WriteFileAtomically(source_out, crlf);
    if (!s.ok()) {
      std::fprintf(stderr, "mkpagefile: %s\n", s.message().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) { return quorvex::Main(argc, argv); }
