// Report printing: a report text laid out for the printer (a title, then the rows in the
// chosen type size, character by character, wrapping and breaking pages), with the colours of
// its words as text colours or, on a black-and-white print, as lines under, over or through
// them. The report pane, the report window and the errata table print through it.
//
// The layout asks a print sink for the resolution and for the width of each character, so
// that it follows the printer's fonts and tests can pin it with fixed widths. Vertical
// positions are page units (1/742 inch), horizontal positions device pixels; the sink
// receives device pixels.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "proof/report_text.h"

namespace quorvex {

// Page units to device pixels and back at `dpi` (integer division): (v * dpi + 371) / 742 and
// (p * 742 + dpi / 2) / dpi.
int PrintUnitsToDevice(int v, int dpi);
int DeviceToPrintUnits(int p, int dpi);

// The type-size index a report prints with: `index` when it is 0 to 21, else 6.
int ReportPrintSizeIndex(int index);

// Type size S, line advance A (the next size, 988 + 160 after the largest) and the bytes a line
// holds before it wraps, L = P / S * 2 - 8, at least 2 so that a line holds a full-width
// character. Page units; `printable_width` is P.
struct ReportPrintMetrics {
  int size = 0;
  int advance = 0;
  int line_bytes = 0;
};
ReportPrintMetrics MakeReportPrintMetrics(int size_index, int printable_width);

// Which window prints: the line marks of the report window differ from those of the report
// pane and the errata table.
enum class ReportPrintVariant { kPane, kWindow };

// One line of a black-and-white mark: `dy` page units below the line's top, `width` page
// units thick.
struct ReportLineMark {
  int dy = 0;
  int width = 0;
  bool operator==(const ReportLineMark&) const = default;
};
// The lines that mark a word of `colour` in type size `size` (none for black).
std::vector<ReportLineMark> ReportLineMarks(ReportColour colour, ReportPrintVariant variant, int size);

// What the layout needs of the printer, and what the printed pages are drawn on.
class ReportPrintSink {
 public:
  virtual ~ReportPrintSink() = default;
  // The horizontal resolution, used for both axes.
  virtual int dpi() const = 0;
  // The advance of one character (one GBK character, one or two bytes) in `style`, device pixels.
  virtual int CharWidth(std::string_view gbk_char, const TextStyle& style) = 0;
  // A new sheet; false when the printer refuses it (the job then ends).
  virtual bool StartPage() = 0;
  virtual void EndPage() = 0;
  virtual void DrawText(Point top_left, std::string_view gbk, const TextStyle& style) = 0;
  // A solid black line `width` device pixels thick.
  virtual void DrawLine(Point a, Point b, int width) = 0;
};

// What one job prints.
struct ReportPrintRequest {
  const ReportText* text = nullptr;
  std::string title;  // GBK: "勘误表：" and the file name with its extension
  int size_index = 6;
  bool color = false;
  ReportPrintVariant variant = ReportPrintVariant::kPane;
  int paper_height = 0;     // H, page units
  int paper_width = 0;      // W, page units (the title is centred across it)
  int printable_width = 0;  // P, page units
};

// The title of a report of the page file at `path`: "勘误表：" + its file name and extension (GBK).
std::string ReportPrintTitle(const std::string& path);

// A laid-out sheet: texts and lines in device pixels.
struct PrintedText {
  Point at;
  std::string text;  // GBK
  TextStyle style;
};
struct PrintedLine {
  Point a, b;
  int width = 0;
};
struct PrintedPage {
  std::vector<PrintedText> texts;
  std::vector<PrintedLine> lines;
};

// Lays out one copy of the report: the title on the first sheet in a "楷体_GB2312" face 300
// units high, centred in (0, 0, W, 400); the rows from y = 300, each row A lower than the one
// before, starting at x = 200 units, with wrapped lines from x = 0. Every line, wrapped or not,
// that would start below H - A starts a new sheet at y = 0. Line marks are drawn for each
// printed piece of a coloured word, on the line that piece stands on. Empty without a text.
std::vector<PrintedPage> LayoutReportPrint(const ReportPrintRequest& request, ReportPrintSink& sink);

// Prints `pages` `copies` times: the whole report again for each copy when collating, each
// sheet repeated otherwise. `cancelled` is asked before every sheet; once it says yes nothing
// more starts. Returns the sheets printed.
int PrintReportPages(const std::vector<PrintedPage>& pages, int copies, bool collate, ReportPrintSink& sink,
                     const std::function<bool()>& cancelled = {});

}  // namespace quorvex
