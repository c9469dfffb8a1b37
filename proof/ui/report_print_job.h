// ReportPrintJob: the print command of the report pane, the report window and the errata table.
// It asks the print dialog for the printer, the copies and the type size, shows "正在打印"
// while it prints, and prints the window's report text with its title (proof/report_print.h).
#pragma once

#include <string>

#include "proof/report_print.h"
#include "proof/report_text.h"

class QWidget;

namespace quorvex {

class PrintDialogRunner;
class PrintOptionsHost;
class Prompter;

// What a window's print command brings to the job.
struct ReportPrintSetup {
  PrintOptionsHost* options = nullptr;  // the dialog's lasting choices; none: the defaults
  PrintDialogRunner* dialog = nullptr;  // none: the Qt print dialog
  Prompter* prompter = nullptr;         // the unknown-paper warning; none: not shown
};

enum class ReportPrintOutcome {
  kNothingToPrint,  // no report text
  kDialogCancelled,
  kNotStarted,      // the printer refused the job
  kCancelled,       // the printing dialog's cancel stopped it
  kPrinted,
};

// Prints `text` (the report of the page file at `path`, UTF-8) for `window`. The copies go to
// the printer when it makes them itself; otherwise the job prints them, collated or not as
// chosen. A type-size choice outside the list is replaced by the default and stored back.
ReportPrintOutcome ReportPrintJob(QWidget* window, const ReportText* text, const std::string& path,
                                  ReportPrintVariant variant, const ReportPrintSetup& setup);

}  // namespace quorvex
