/*
 * Routes three command ids to the report dialogs and the report window. Statistics and errata get
 * a new dialog each time, opened without blocking and deleted on close, while the report window is
 * made once and toggled afterwards. The errata may first need a start page, so that path runs in
 * two steps, with the second started by the question's finished signal.
 */
#include "proof/ui/report_dialog_commands.h"

#include <QWidget>

#include "document/quorvex_doc.h"
#include "platform/command_ids.h"
#include "platform/ui/qt_launcher.h"
#include "proof/checker_page_table.h"
#include "proof/ui/brief_errata_dlg.h"
#include "proof/ui/error_stat_dlg.h"
#include "proof/ui/report_dlg.h"
#include "proof/ui/start_page_dlg.h"

namespace quorvex {

ReportDialogCommands::ReportDialogCommands(CQuorvexDoc& doc, Prompter& prompter, Launcher* launcher,
                                           const ReportPrintSetup& print, QWidget* window)
    : QObject(window), doc_(doc), prompter_(prompter), launcher_(launcher), print_(print), window_(window) {
  setObjectName("ReportDialogCommands");
  // With no launcher given, the commands own one, and launcher_ points to it for their lifetime.
  if (!launcher_) {
    own_launcher_ = std::make_unique<QtLauncher>();
    launcher_ = own_launcher_.get();
  }
}

// The report window may have a Qt parent that deletes it first; the QPointer is null then, and
// this delete does nothing.
ReportDialogCommands::~ReportDialogCommands() { delete report_window_.data(); }

CReportDlg* ReportDialogCommands::report_window() const { return static_cast<CReportDlg*>(report_window_.data()); }

bool ReportDialogCommands::OnCommand(int id) {
  if (id == cmd::kStatistics) {
    ShowStatistics();
    return true;
  }
  if (id == cmd::kBriefErrata) {
    ShowBriefErrata();
    return true;
  }
  if (id == cmd::kReportWindow) {
    ToggleReportWindow();
    return true;
  }
  return false;
}

void ReportDialogCommands::OnUpdateCommand(int id, CommandState& state) {
  // Other ids keep the state they came with, so the report window can be toggled without any
  // checked pages.
  if (id == cmd::kStatistics || id == cmd::kBriefErrata) state.enabled = !doc_.page_table().empty();
}

void ReportDialogCommands::ToggleReportWindow() {
  if (!report_window_) report_window_ = new CReportDlg(prompter_, print_, window_ ? window_->window() : nullptr);
  report_window()->Toggle(doc_);
}

void ReportDialogCommands::ShowStatistics() {
  auto* dlg = new CErrorStatDlg(doc_, window_ ? window_->window() : nullptr);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->open();
}

void ReportDialogCommands::ShowBriefErrata() {
  // The question is needed only when there are results and the first page has no printed number.
  const bool ask = doc_.marks().results() &&
                   CheckerPageTable::Build(doc_.page_memory(), doc_.file_kind()).PrintedPageOf(0) == kNoPrintedPage;
  if (!ask) return OpenErrata(std::nullopt);
  auto* question = new CStartPageDlg(prompter_, window_ ? window_->window() : nullptr);
  question->setAttribute(Qt::WA_DeleteOnClose);
  // A cancelled question still opens the errata, just without a start page. The question is
  // deleted through the event loop, so m_nStartPage can still be read here.
  connect(question, &QDialog::finished, this, [this, question](int result) {
    OpenErrata(result == QDialog::Accepted ? std::optional<int>(question->m_nStartPage) : std::nullopt);
  });
  question->open();
}

void ReportDialogCommands::OpenErrata(std::optional<int> start_page) {
  // The question was asked before (or is not needed): the dialog takes its answer.
  auto* dlg = new CBriefErrataDlg(doc_, prompter_, *launcher_, print_, window_ ? window_->window() : nullptr,
                                  [start_page] { return start_page; });
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->open();
}

}  // namespace quorvex
