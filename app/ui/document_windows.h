// The open document windows of the main frame, and File/Open: a page file opens once, as a
// CQuorvexDoc in its CChildFrame; opening it again activates its window. Documents are kept in
// the order they were opened (the document windows' creation order in the MDI area).
#pragma once

#include <string>
#include <vector>

#include "platform/prompter.h"

namespace quorvex {

class CChildFrame;
class CMainFrame;
class CQuorvexApp;
class QuorvexShell;

// The title string of the page-file dialog of File/Open.
inline constexpr const char kOpenDialogTitle[] = "打开";

// The page-file dialog's filters, in order; the first is selected.
std::vector<FileFilter> PageFileFilters();

class DocumentWindows {
 public:
  // Fills the shell's open-document hook (a page file named on the command line) with
  // OpenDocumentFile. `shell`, `app` and `prompter` outlive this object.
  DocumentWindows(QuorvexShell& shell, CQuorvexApp& app, Prompter& prompter);
  DocumentWindows(const DocumentWindows&) = delete;
  DocumentWindows& operator=(const DocumentWindows&) = delete;

  // Opens the page file at `path` in a new document window, or activates the window that
  // shows it already. nullptr when it cannot be read ("打开文档失败。" was shown).
  CChildFrame* OpenDocumentFile(const std::string& path);
  // The window showing the file at `path`, or nullptr.
  CChildFrame* FindDocument(const std::string& path) const;
  // Every document window, in the order they were opened.
  std::vector<CChildFrame*> Documents() const;

  // File/Open (57601): refused with a message while the find-in-page dialog is open; else
  // OpenPageFiles with the dialog title "打开", opening what was chosen.
  void OnFileOpen();
  // The page-file dialog (several files may be chosen), starting in the folder of the last
  // File/Open. False when it was cancelled. The chosen paths go to `chosen` (when given) and,
  // with `open`, each is opened: a file that is no page file or cannot be opened gets
  // "<path>  文件格式错误" and the next goes on.
  bool OpenPageFiles(const std::string& title, bool open, std::vector<std::string>* chosen = nullptr);

  // The main frame, once it exists; its File/Open and File/New, its prompter, the frame title's
  // document source and the close questions of the open documents when the main window closes
  // are set up on first use.
  CMainFrame* main_frame();

 private:
  class CloseGuard;

  QuorvexShell& shell_;
  CQuorvexApp& app_;
  Prompter& prompter_;
  CMainFrame* attached_ = nullptr;
  CloseGuard* close_guard_ = nullptr;  // owned by the main frame
};

}  // namespace quorvex
