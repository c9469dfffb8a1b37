// PageFind: the page view's find in page ("查找", Ctrl+F). It opens the modeless find dialog
// (proof/ui/page_find_dlg.h), finds each occurrence of its text with a checker of its own
// (CProofChecker::FindNext), takes the caret there and, with "把查到的字符串标记成粉色", marks
// it pink in the results. At the end of the file it ends, or offers to go on from the top.
//
// The checker is this object's alone, never a check run's: find is refused while a run of the
// view is under way, and no run starts while any find dialog is open (the application's count
// of open find dialogs). One per page view, a child of it.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

#include "document/command_table.h"
#include "proof/ui/page_find_dlg.h"

namespace quorvex {

class CInfoWndView;
class CProofChecker;
class CQuorvexDoc;
class CQuorvexView;
class Prompter;

class PageFind : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // The program's find settings: "把查到的字符串标记成粉色" as last chosen (m_bMarkFound) and
  // the count of open find dialogs (m_bFindDlgOpen, counted). Either may be null.
  struct Options {
    bool* mark_found = nullptr;
    int32_t* open_dialogs = nullptr;
  };
  // `view`, `doc` and `prompter` outlive this object, which is a child of the view.
  PageFind(CQuorvexView& view, CQuorvexDoc& doc, Prompter& prompter, Options options);
  ~PageFind() override;

  // The report pane of the window (none: no report is rebuilt).
  void SetReportPane(CInfoWndView* pane) { pane_ = pane; }

  // 32824; disabled while a run of the view is under way.
  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;
  void OnFindInPage();
  // The dialog's "查找下一处" and its closing.
  void OnFindNext();
  void OnDialogClosing();

  // m_bFindDlgClosed negated: the find dialog is open.
  bool dialog_open() const { return !m_bFindDlgClosed; }
  PageFindDialog* dialog() const { return m_pFindDlg; }
  // m_strFindText, GBK.
  const std::string& find_text() const { return m_strFindText; }

 private:
  bool RunActive() const;
  // Closes the dialog and frees the checker.
  void CloseDialog();
  void ForgetDialog();

  CQuorvexView& view_;
  CQuorvexDoc& doc_;
  Prompter& prompter_;
  Options options_;
  CInfoWndView* pane_ = nullptr;
  bool m_bFindDlgClosed = true;
  QPointer<PageFindDialog> m_pFindDlg;
  std::string m_strFindText;
  bool m_bFindMarkFound = false;
  bool m_bFindFromTop = false;
  std::unique_ptr<CProofChecker> m_pChecker;
};

}  // namespace quorvex
