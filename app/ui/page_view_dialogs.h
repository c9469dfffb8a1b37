// The dialogs that the page view's commands open, as a receiver of those commands added to the
// page view of a document window: "添加新词" (32781) and "定义错词" (32782) with the text at the
// caret, "参数设置" (32808), "成语查询" (32813) and "S2文件拆分" (32892) of the window's page file.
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
  // Lives as long as the frame's page view (its parent); `app` (null: the dialogs that edit
  // its settings and files do nothing) and `prompter` outlive it.
  PageViewDialogs(CChildFrame& frame, CQuorvexApp* app, Prompter& prompter);

  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;

  // 32781 (mode 0) and 32782 (mode 1): the add-word dialog for the text at the page caret;
  // after OK the report pane, when shown, is rebuilt.
  void OnAddWord(int mode);
  // 32808: the options dialog; then, with either button, the main window's lexicon pane.
  void OnSettings();
  // 32813: the idiom lookup.
  void OnIdiomLookup();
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
