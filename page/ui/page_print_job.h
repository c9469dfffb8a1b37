// Page printing: the page view's print command. It asks the print dialog for the printer, the
// range, the copies, colour and scale, lays the pages out on the paper (several to a sheet, or
// one over several sheets, page/print_tiles.h), turns the paper when the layout asks, and
// prints each page with the page painter's printing rules while "正在打印" offers a cancel.
#pragma once

#include <string>

class QWidget;

namespace quorvex {

class CGlyphFontSet;
class PageSource;
class PrintDialogRunner;
class PrintOptionsHost;
class Prompter;

struct PagePrintSetup {
  PrintOptionsHost* options = nullptr;  // the dialog's lasting choices; none: the defaults
  PrintDialogRunner* dialog = nullptr;  // none: the Qt print dialog
  Prompter* prompter = nullptr;         // the unknown-paper warning; none: not shown
};

enum class PagePrintOutcome {
  kNoPages,
  kRunActive,  // a check run or walk of the view is under way: printing is refused
  kDialogCancelled,
  kEmptyRange,
  kNotStarted,
  kCancelled,
  kPrinted,
};

// Prints pages of `source`. The marks are copied before the job starts; `run_active` refuses
// the job. Copies go to the printer when it makes them itself, otherwise the job prints them,
// collated or not as chosen.
PagePrintOutcome PrintPagesJob(QWidget* owner, const PageSource& source, const CGlyphFontSet& glyphs,
                               bool run_active, const PagePrintSetup& setup);

}  // namespace quorvex
