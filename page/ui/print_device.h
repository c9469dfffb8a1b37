// What a print job reads of its printer: the paper and the printable width in page units, the
// resolution of each axis, and the warning for a printer that tells no paper size.
#pragma once

class QPrinter;

namespace quorvex {

class Prompter;

struct PrinterArea {
  int paper_width = 0;      // the printable area in page units (millimetres x 29.2)
  int paper_height = 0;
  int printable_width = 0;  // the right edge of the printable area, page units
  int dpi_x = 0, dpi_y = 0;
  bool unknown = false;     // the printer gave no area: A4 is used
};

// The area of `printer`; A4 both ways when it reports none.
PrinterArea ReadPrinterArea(const QPrinter& printer);

// "不确定的纸张信息\n将按A4纸打印!" with the program's caption and an OK button.
void WarnUnknownPaper(Prompter& prompter);

}  // namespace quorvex
