// The page view's report dialogs: "错误/字数统计" (32809) and "生成简略勘误表" (32811), each
// shown for the window's document, modal to the window but without holding up the caller (the
// command returns at once; the dialog deletes itself when it closes), and the floating report
// window (32852), shown and hidden in turn, which lives as long as the commands.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "document/document_pane.h"
#include "proof/ui/report_print_job.h"

class QWidget;

namespace quorvex {

class CQuorvexDoc;
class CReportDlg;
class Launcher;
class Prompter;

class ReportDialogCommands final : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // `doc` and `prompter` outlive the commands; `launcher` too unless it is null (the desktop's
  // own opener is used then). The dialogs stand over `window`'s window.
  ReportDialogCommands(CQuorvexDoc& doc, Prompter& prompter, Launcher* launcher, const ReportPrintSetup& print,
                       QWidget* window);
  ~ReportDialogCommands() override;

  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;

  void ShowStatistics();
  void ShowBriefErrata();
  void ToggleReportWindow();
  // The report window, made at its first show (null before).
  CReportDlg* report_window() const;

 private:
  void OpenErrata(std::optional<int> start_page);

  CQuorvexDoc& doc_;
  Prompter& prompter_;
  std::unique_ptr<Launcher> own_launcher_;
  Launcher* launcher_;
  ReportPrintSetup print_;
  QWidget* window_;
  // Goes with the commands: it shows their document.
  QPointer<QWidget> report_window_;
};

}  // namespace quorvex
