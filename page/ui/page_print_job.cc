/*
 * Runs one print job from the dialog to the last sheet. The dialog's choice becomes a zero-based
 * page range, the scaled page size is laid out in tiles on the paper, and the resulting plan is
 * painted sheet by sheet. The order matters: the dialog sets up the printer, so the paper is read
 * only afterwards, and orientation and copies are settled before the painter begins. Each early
 * return names the reason that nothing was printed.
 */
#include "page/ui/page_print_job.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

#include "page/page_painter.h"
#include "page/page_source.h"
#include "page/print_options.h"
#include "page/print_tiles.h"
#include "page/ui/print_device.h"
#include "page/ui/print_dialog.h"
#include "page/ui/printing_dlg.h"
#include "platform/ui/qt_canvas.h"

namespace quorvex {
namespace {

// Characters walked between two looks at the waiting events during a page.
constexpr int kCellsPerPump = 64;

}  // namespace

PagePrintOutcome PrintPagesJob(QWidget* owner, const PageSource& source, const CGlyphFontSet& glyphs,
                               bool run_active, const PagePrintSetup& setup) {
  const int count = source.page_count();
  if (!source.page_memory() || count <= 0) return PagePrintOutcome::kNoPages;
  if (run_active) return PagePrintOutcome::kRunActive;

  PrintOptionsStore defaults;
  // Without a host, a store local to this job stands in, so the code below needs no null checks.
  PrintOptionsHost& host = setup.options ? *setup.options : defaults;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(source.path_name()));
  PrintDialogRequest request;
  request.printing_pages = true;
  request.min_page = 1;
  request.max_page = count;
  request.options = host.LoadPrintOptions();
  PrintDialogChoice choice;
  PrintDialogRunner& dialog = setup.dialog ? *setup.dialog : DefaultPrintDialogRunner();
  if (!dialog.Run(owner, printer, request, &choice)) return PagePrintOutcome::kDialogCancelled;
  const PrintOptions options = choice.options;
  // Stored as soon as the dialog is accepted, so the choices last even if the job stops further
  // down.
  host.StorePrintOptions(options);

  int first = 0, last = count - 1;
  if (choice.range == PrintRangeKind::kPages) {
    // The dialog counts from 1: pages 3 to 5 become indexes 2 to 4.
    first = choice.from - 1;
    last = choice.to - 1;
  } else if (choice.range == PrintRangeKind::kCurrentPage) {
    first = last = source.current_page();
  }
  // Also refuses a reversed range: 5 to 3 gives first 4 and last 2. The indexes later select
  // entries of the page table.
  if (first < 0 || last < first || last >= count) return PagePrintOutcome::kEmptyRange;

  PrinterArea area = ReadPrinterArea(printer);
  if (area.unknown && setup.prompter) WarnUnknownPaper(*setup.prompter);
  const int percent = PrintScalePercent(options.scale);
  // Multiplied in 64 bits before the division, and the fraction is dropped: a width of 1001 at 50
  // percent gives 500.
  const int page_w = static_cast<int>(int64_t{source.page_width()} * percent / 100);
  const int page_h = static_cast<int>(int64_t{source.page_height()} * percent / 100);
  TileLayout layout = LayoutPrintTiles(page_w, page_h, area.paper_width, area.paper_height);
  if (layout.turn) {
    printer.setPageOrientation(printer.pageLayout().orientation() == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                                         : QPageLayout::Portrait);
    const PrinterArea turned = ReadPrinterArea(printer);
    // An unchanged paper width is the sign that the printer did not turn.
    if (turned.unknown || turned.paper_width == area.paper_width) {
      // The printer kept its orientation: the tiles are laid out for the sheet as it is.
      layout = LayoutPrintTiles(page_w, page_h, area.paper_width, area.paper_height, /*can_turn=*/false);
    } else {
      area = turned;
    }
  }
  if (layout.tiles.empty()) return PagePrintOutcome::kEmptyRange;

  int copies = std::max(1, choice.copies);
  // Copies are made in one place only. If the printer repeats them, the plan holds a single copy;
  // otherwise the plan itself contains the repeated sheets.
  if (printer.supportsMultipleCopies()) {
    printer.setCopyCount(copies);
    printer.setCollateCopies(options.collate);
    copies = 1;
  } else {
    printer.setCopyCount(1);
  }
  const std::vector<PrintSheet> sheets = PlanPrintSheets(layout, first, last, copies, options.collate);

  // The marks as they stand now: the job lets events through, and nothing they do reaches it.
  const std::vector<PageMark> marks = source.AllResultMarks();
  const std::vector<PageTableEntry> table = source.page_table();

  QPainter painter;
  if (!painter.begin(&printer)) return PagePrintOutcome::kNotStarted;
  PrintingDlg printing(owner);
  painter.setBackgroundMode(Qt::TransparentMode);
  QtCanvas canvas(&painter);
  // One conversion serves the whole job; only its offsets change with each placed page.
  PrintConversion conversion = MakePrintConversion(area.dpi_x, area.dpi_y, percent);
  int cells = 0;
  PrintPagePolicy policy;
  policy.color = options.color;
  policy.aborted = [&] {
    // Calls 64, 128 and so on let waiting events in, which is how a click on cancel gets noticed;
    // the others just read the flag. The count runs on across pages.
    if (++cells % kCellsPerPump == 0) return printing.Cancelled();
    return printing.cancelled();
  };
  bool first_sheet = true;
  for (const PrintSheet& sheet : sheets) {
    if (printing.Cancelled()) break;
    // Beginning the painter already opened the first page, so newPage is called only from the
    // second sheet on.
    if (!first_sheet && !printer.newPage()) break;
    first_sheet = false;
    for (const PlacedPage& placed : sheet) {
      if (printing.cancelled()) break;
      PagePaintInput in;
      in.memory = source.page_memory();
      in.kind = source.file_kind();
      in.page = table[static_cast<size_t>(placed.page)];
      in.page_index = placed.page;
      in.results = marks;
      conversion.offset_x = placed.offset_x;
      conversion.offset_y = placed.offset_y;
      PrintPage(canvas, conversion, in, glyphs, policy);
    }
  }
  const bool cancelled = printing.cancelled();
  painter.end();
  return cancelled ? PagePrintOutcome::kCancelled : PagePrintOutcome::kPrinted;
}

}  // namespace quorvex
