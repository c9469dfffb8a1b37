// The dialogs that the page view's commands open, as a receiver of those commands added to the
// page view of a document window: "S2文件拆分" (32892) splits the window's page file.
#pragma once

#include <QObject>

#include "document/command_table.h"

namespace quorvex {

class CChildFrame;
class CQuorvexApp;
class Prompter;

class PageViewDialogs : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // Lives as long as the frame's page view (its parent); `app` and `prompter` outlive it.
  PageViewDialogs(CChildFrame& frame, CQuorvexApp* app, Prompter& prompter);

  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;

  // 32892: the split dialog for the document's page count, then the split.
  void OnSplitPageFile();

 private:
  CChildFrame& frame_;
  CQuorvexApp* app_;
  Prompter& prompter_;
};

// Adds the dialogs' receiver to the page view of `frame` (nothing without one; once).
void AttachPageViewDialogs(CChildFrame& frame, CQuorvexApp* app, Prompter& prompter);

}  // namespace quorvex
