/*
 * Reads a printer's page rectangle in millimetres and in device dots and converts it to page
 * units, falling back to A4 with the unknown flag set so that the caller can warn and still print.
 */
#include "page/ui/print_device.h"

#include <QPrinter>

#include <cstdint>

#include "document/frame_title.h"
#include "page/print_tiles.h"
#include "platform/prompter.h"

namespace quorvex {

PrinterArea ReadPrinterArea(const QPrinter& printer) {
  PrinterArea area;
  area.dpi_x = printer.logicalDpiX();
  area.dpi_y = printer.logicalDpiY();
  const QRectF mm = printer.pageRect(QPrinter::Millimeter);
  const QRectF device = printer.pageRect(QPrinter::DevicePixel);
  const PaperSize paper = PaperFromMillimetres(static_cast<int>(mm.width()), static_cast<int>(mm.height()));
  area.paper_width = paper.width;
  area.paper_height = paper.height;
  // The resolution test also keeps the division below from dividing by zero.
  area.unknown = paper.fell_back || device.width() <= 0 || device.height() <= 0 || area.dpi_x <= 0;
  if (area.unknown) {
    area.paper_width = kA4Width;
    area.paper_height = kA4Height;
    area.printable_width = kA4Width;
  } else {
    // A device width of 4800 at 600 dpi gives 5936.
    area.printable_width = static_cast<int>(static_cast<int64_t>(device.width()) * 742 / area.dpi_x);
  }
  return area;
}

void WarnUnknownPaper(Prompter& prompter) {
  prompter.Message("不确定的纸张信息\n将按A4纸打印!", kProductCaption, PromptButtons::kOk);
}

}  // namespace quorvex
