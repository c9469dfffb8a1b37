// DocumentWindow: what the panes of a document window ask of the window itself: the status
// panes of the main window, the report row and the pane layout (which live in the window's
// splitters). The document window (CChildFrame) implements it and hands it to its panes.
#pragma once

#include <string>

namespace quorvex {

class DocumentWindow {
 public:
  virtual ~DocumentWindow() = default;
  // Pane 1 of the main window: the page and zoom text (UTF-8).
  virtual void SetPageStatusText(const std::string& text) = 0;
  // Pane 4 of the main window: 0 page view, 1 report pane, 2 source-text view.
  virtual void SetWindowKindPane(int kind) = 0;
  // "校对报告" (32869) and the report pane's "退出" (2017): hides or shows the report row.
  virtual void ToggleReportPane() = 0;
  // "大样小样窗口开启" (32886): the next pane layout.
  virtual void CyclePaneLayout() = 0;
  // "启动时打开小样" (32875) and "启动时使用校对报告" (32876): inverts the program's option and
  // updates the check marks of the menus; and whether it is set. None: nothing, unset.
  virtual void ToggleStartUpOption(int id) { (void)id; }
  virtual bool StartUpOption(int id) const { return (void)id, false; }
};

}  // namespace quorvex
