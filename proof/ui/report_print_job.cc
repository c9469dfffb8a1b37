/*
 * Runs one report print from start to end: loads the options, shows the print dialog, lays the
 * text out for the chosen paper and paints the pages. Options, dialog and prompter come from the
 * setup, with defaults for the first two. The outcome tells the caller at which stage the job
 * ended.
 */
#include "proof/ui/report_print_job.h"

#include <QPainter>
#include <QPrinter>

#include "page/print_options.h"
#include "page/ui/print_device.h"
#include "page/ui/print_dialog.h"
#include "page/ui/printing_dlg.h"
#include "proof/ui/qt_report_print_sink.h"

namespace quorvex {

ReportPrintOutcome ReportPrintJob(QWidget* window, const ReportText* text, const std::string& path,
                                  ReportPrintVariant variant, const ReportPrintSetup& setup) {
  if (!text || text->rows.empty()) return ReportPrintOutcome::kNothingToPrint;
  PrintOptionsStore defaults;
  PrintOptionsHost& host = setup.options ? *setup.options : defaults;
  PrintOptions options = host.LoadPrintOptions();
  // A stored size that is not a valid index is put right and saved before the dialog shows it.
  if (ReportPrintSizeIndex(options.font_size) != options.font_size) {
    options.font_size = ReportPrintSizeIndex(options.font_size);
    host.StorePrintOptions(options);
  }

  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8("简略勘误表"));
  PrintDialogRequest request;
  request.printing_pages = false;
  request.min_page = request.max_page = 1;
  request.options = options;
  PrintDialogChoice choice;
  PrintDialogRunner& dialog = setup.dialog ? *setup.dialog : DefaultPrintDialogRunner();
  if (!dialog.Run(window, printer, request, &choice)) return ReportPrintOutcome::kDialogCancelled;
  options = choice.options;
  host.StorePrintOptions(options);
  options.font_size = ReportPrintSizeIndex(options.font_size);

  // The paper is read after the dialog, since the choice made there may change the printer's
  // settings.
  const PrinterArea area = ReadPrinterArea(printer);
  if (area.unknown && setup.prompter) WarnUnknownPaper(*setup.prompter);

  // Copies the printer makes itself are asked of it; otherwise the job prints each one.
  int copies = std::max(1, choice.copies);
  if (printer.supportsMultipleCopies()) {
    printer.setCopyCount(copies);
    printer.setCollateCopies(options.collate);
    // The printer now repeats the pages itself; asking for 3 copies and also looping 3 times would
    // print 9.
    copies = 1;
  } else {
    printer.setCopyCount(1);
  }

  QPainter painter;
  if (!painter.begin(&printer)) return ReportPrintOutcome::kNotStarted;
  PrintingDlg printing(window);
  QtReportPrintSink sink(printer, painter);
  ReportPrintRequest r;
  r.text = text;
  r.title = ReportPrintTitle(path);
  r.size_index = options.font_size;
  r.color = options.color;
  r.variant = variant;
  r.paper_width = area.paper_width;
  r.paper_height = area.paper_height;
  r.printable_width = area.printable_width;
  // Layout measures characters through the sink, so the painter must already be active on the
  // printer.
  const std::vector<PrintedPage> pages = LayoutReportPrint(r, sink);
  PrintReportPages(pages, copies, options.collate, sink, [&] { return printing.Cancelled(); });
  if (printing.cancelled()) {
    // Aborting comes before end(), which would otherwise finish the job in the normal way.
    printer.abort();
    painter.end();
    return ReportPrintOutcome::kCancelled;
  }
  painter.end();
  return ReportPrintOutcome::kPrinted;
}

}  // namespace quorvex
