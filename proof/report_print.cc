/*
 * Lays a report out as positioned characters and lines, then replays the result on a print sink.
 * The layout only measures through the sink, so the pages exist before a sheet is started and the
 * same pages serve every copy. Row hands its runs to Run, which calls NextLine and Marks; they
 * share the cursor, the byte counter and the last entry of pages_, which is the sheet being
 * filled. Vertical positions stay in page units until a text or mark is stored, so rounding does
 * not add up from line to line.
 */
#include "proof/report_print.h"

#include <algorithm>
#include <cstdint>

#include "page/type_size.h"
#include "platform/gbk.h"

namespace quorvex {
namespace {

constexpr int kTitleHeight = 300;   // page units
constexpr int kFirstRowTop = 300;   // y before the first row's advance
constexpr int kRowLeft = 200;       // x of a row's first line
constexpr int kMinLinePixels = 2;   // thinnest line mark

// The casts keep the low byte of each shift: 0xFF00FF gives 255, 0, 255.
Color SinkColour(ReportColour colour) {
  const uint32_t rgb = ReportColourRgb(colour);
  return Rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// The body faces are fixed pitch (a full-width character is two byte cells wide); the title's
// Kai face is drawn in its own proportions.
TextStyle PrintFont(Typeface face, int height_units, int dpi) {
  TextStyle style;
  style.face = face;
  style.fixed_pitch = face != Typeface::Kai;
  style.height = PrintUnitsToDevice(height_units, dpi);
  style.average_width = PrintUnitsToDevice(height_units / 2, dpi);
  return style;
}

// Both separators count; a path that ends in one gives an empty name.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The layout of one copy, sheet by sheet.
class ReportLayout {
 public:
  // Request and sink are held by reference and must outlive the layout. A resolution of 0 or less
  // is raised to 1.
  ReportLayout(const ReportPrintRequest& r, ReportPrintSink& sink)
      : r_(r), sink_(sink), dpi_(std::max(1, sink.dpi())),
        m_(MakeReportPrintMetrics(r.size_index, r.printable_width)) {}

  // The pages are moved out at the end, so a layout object serves a single Run. The first sheet
  // must exist before Title, which writes to pages_.back().
  std::vector<PrintedPage> Run() {
    pages_.emplace_back();
    Title();
    // Row advances before it draws: with an advance of 100 the first row stands at 400.
    y_ = kFirstRowTop;
    for (const ReportRow& row : r_.text->rows) Row(row);
    return std::move(pages_);
  }

 private:
  int Dev(int v) const { return PrintUnitsToDevice(v, dpi_); }

  void Title() {
    const TextStyle style = PrintFont(Typeface::Kai, kTitleHeight, dpi_);
    int width = 0;
    for (size_t i = 0; i < r_.title.size();) {
      // At least one byte is taken, so the loop moves on even if the length comes back as 0.
      const size_t n = std::max<size_t>(1, gbk::CharLengthLoose(r_.title, i));
      width += sink_.CharWidth(std::string_view(r_.title).substr(i, n), style);
      i += n;
    }
    // A title wider than the paper starts at 0 instead of a negative x.
    const int x = std::max(0, (Dev(r_.paper_width) - width) / 2);
    // Centred across the title's box (0, 0, W, 400), at its top.
    pages_.back().texts.push_back({Point{x, 0}, r_.title, style});
  }

  // Moves down one line; a line that would start below H - A goes to the top of a new sheet.
  void NextLine() {
    y_ += m_.advance;
    // The comparison is strict: with H = 1000 and A = 100 a line at 900 stays and one at 901
    // moves.
    if (y_ > r_.paper_height - m_.advance) {
      pages_.emplace_back();
      y_ = 0;
    }
  }

  // Advances even for a row without runs. The counter is reset here and not in Run, because the
  // runs of a row share its lines.
  void Row(const ReportRow& row) {
    NextLine();
    x_ = Dev(kRowLeft);
    counter_ = 0;
    for (const ReportRun& run : row.runs) Run(run);
  }

  void Run(const ReportRun& run) {
    if (run.text.empty()) return;
    TextStyle style = PrintFont(run.face == ReportFace::kHei ? Typeface::Hei : Typeface::Song, m_.size, dpi_);
    if (r_.color) style.color = SinkColour(run.colour);
    // A colour print gets an empty list, so the Marks calls below add nothing.
    const std::vector<ReportLineMark> marks =
        r_.color ? std::vector<ReportLineMark>{} : ReportLineMarks(run.colour, r_.variant, m_.size);
    int piece_left = x_;
    bool piece_open = false;
    const std::string_view text = run.text;
    for (size_t i = 0; i < text.size();) {
      const size_t n = std::max<size_t>(1, gbk::CharLengthLoose(text, i));
      const std::string_view ch = text.substr(i, n);
      i += n;
      const int w = sink_.CharWidth(ch, style);
      pages_.back().texts.push_back({Point{x_, Dev(y_)}, std::string(ch), style});
      piece_open = true;
      counter_ += static_cast<int>(n);
      // Tested after the character is placed, so the character that passes the limit still stands
      // on this line: with a limit of 10, two-byte characters wrap after the sixth, at 12.
      if (counter_ > m_.line_bytes) {
        // Must precede NextLine, which changes y_ and perhaps the sheet. x_ has not moved past
        // this character yet, hence the added w.
        Marks(marks, piece_left, x_ + w);
        piece_open = false;
        counter_ = 0;
        x_ = 0;
        piece_left = 0;
        NextLine();
      } else {
        x_ += w;
      }
    }
    // When the last character caused a wrap the piece is already marked, and no zero-length mark
    // lands on the new line.
    if (piece_open) Marks(marks, piece_left, x_);
  }

  // A width of 8 units is 3 pixels at 300 dpi; at 100 dpi it comes to 1 and is raised to 2.
  void Marks(const std::vector<ReportLineMark>& marks, int left, int right) {
    for (const ReportLineMark& m : marks) {
      const int y = Dev(y_ + m.dy);
      pages_.back().lines.push_back({Point{left, y}, Point{right, y}, std::max(kMinLinePixels, Dev(m.width))});
    }
  }

  const ReportPrintRequest& r_;
  ReportPrintSink& sink_;
  const int dpi_;
  const ReportPrintMetrics m_;
  std::vector<PrintedPage> pages_;
  int x_ = 0;  // device pixels
  int y_ = 0;  // page units: top of the current line
  int counter_ = 0;
};

// Texts go first, so that a line through a word is drawn over it.
void DrawSheet(const PrintedPage& page, ReportPrintSink& sink) {
  for (const PrintedText& t : page.texts) sink.DrawText(t.at, t.text, t.style);
  for (const PrintedLine& l : page.lines) sink.DrawLine(l.a, l.b, l.width);
}

}  // namespace

// Adding 371, half of 742, rounds positive values to the nearest pixel: 300 units at 600 dpi give
// 243. The product is formed in 64 bits so that it cannot overflow an int.
int PrintUnitsToDevice(int v, int dpi) {
  return static_cast<int>((int64_t{v} * dpi + 371) / 742);
}

// Not an exact inverse: 243 pixels at 600 dpi give 301 units, not 300. The check keeps a
// resolution of 0 out of the division.
int DeviceToPrintUnits(int p, int dpi) {
  if (dpi <= 0) return p;
  return static_cast<int>((int64_t{p} * 742 + dpi / 2) / dpi);
}

int ReportPrintSizeIndex(int index) { return index >= 0 && index < 22 ? index : 6; }

ReportPrintMetrics MakeReportPrintMetrics(int size_index, int printable_width) {
  const int i = ReportPrintSizeIndex(size_index);
  ReportPrintMetrics m;
  m.size = TypeSizeTable[static_cast<size_t>(i)];
  // Index 21 is handled apart so that entry 22 is never read.
  m.advance = i == 21 ? TypeSizeTable[21] + 160 : TypeSizeTable[static_cast<size_t>(i) + 1];
  // The division truncates before doubling: P = 5000 and S = 108 give 46 * 2 - 8 = 84. The table
  // entry must not be 0.
  m.line_bytes = std::max(2, printable_width / m.size * 2 - 8);
  return m;
}

// k spreads multiple lines with the type size. At size 160, k is 10: the pane's magenta lines lie
// at 162 and 182, its blue ones at 0, 182 and 202.
std::vector<ReportLineMark> ReportLineMarks(ReportColour colour, ReportPrintVariant variant, int size) {
  const int k = std::clamp(size / 16, 1, 72);
  const bool pane = variant == ReportPrintVariant::kPane;
  switch (colour) {
    case ReportColour::kMagenta:
      if (pane) return {{size + 2, 8}, {size + 2 * k + 2, 8}};
      return {{size, 8}};
    case ReportColour::kRed:
      if (pane) return {{size + 2, 15}};
      return {{size / 2, 15}};
    case ReportColour::kBlue:
      if (pane) return {{0, 8}, {size + 2 * k + 2, 8}, {size + 4 * k + 2, 8}};
      return {{0, 8}};
    case ReportColour::kBlack:
      break;
  }
  return {};
}

std::string ReportPrintTitle(const std::string& path) {
  // Character by character, so that a name with a character GBK lacks keeps the rest ('?').
  const std::string utf8 = FileNameOf(path);
  std::string name;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    std::string one;
    // A failed conversion yields one '?' per character, not per byte.
    name += gbk::FromUtf8(std::string_view(utf8).substr(i, n), &one).ok() ? one : std::string("?");
    i += n;
  }
  std::string title;
  (void)gbk::FromUtf8("勘误表：", &title);
  return title + name;
}

std::vector<PrintedPage> LayoutReportPrint(const ReportPrintRequest& request, ReportPrintSink& sink) {
  // Without a text there is not even a title sheet; a text without rows still gets one.
  if (!request.text) return {};
  return ReportLayout(request, sink).Run();
}

int PrintReportPages(const std::vector<PrintedPage>& pages, int copies, bool collate, ReportPrintSink& sink,
                     const std::function<bool()>& cancelled) {
  int printed = 0;
  // A false result ends both loops. A refused sheet gets no EndPage and is not counted.
  auto sheet = [&](const PrintedPage& page) {
    if (cancelled && cancelled()) return false;
    if (!sink.StartPage()) return false;
    DrawSheet(page, sink);
    sink.EndPage();
    ++printed;
    return true;
  };
  // Pages 1, 2, 3 in two copies come out as 1 2 3 1 2 3 when collating, else as 1 1 2 2 3 3.
  if (collate) {
    for (int c = 0; c < copies; ++c)
      for (const PrintedPage& page : pages)
        if (!sheet(page)) return printed;
  } else {
    for (const PrintedPage& page : pages)
      for (int c = 0; c < copies; ++c)
        if (!sheet(page)) return printed;
  }
  return printed;
}

}  // namespace quorvex
