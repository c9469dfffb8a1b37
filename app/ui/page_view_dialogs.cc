/*
 * Receives commands of the page view and runs the matching modal dialog. OnUpdateCommand() decides
 * what is enabled and OnCommand() dispatches; the handlers build their dialog on the stack, run
 * it, and then act on the document or the panes. Without an application object the word, settings
 * and idiom handlers return at once, while splitting needs only the document.
 */
#include "app/ui/page_view_dialogs.h"

#include "app/ui/add_word_dlg.h"
#include "app/ui/child_frame.h"
#include "app/ui/idiom_dlg.h"
#include "app/ui/main_frame.h"
#include "app/ui/options_dlg.h"
#include "app/ui/split_s2_dlg.h"
#include "document/quorvex_doc.h"
#include "page/caret_walker.h"
#include "page/page_file.h"
#include "page/ui/quorvex_view.h"
#include "proof/ui/info_wnd_view.h"

namespace quorvex {

// The page view becomes the QObject parent and is read here without a test, so the frame must
// already have one. The object name is what AttachPageViewDialogs() searches for.
PageViewDialogs::PageViewDialogs(CChildFrame& frame, CQuorvexApp* app, Prompter& prompter)
    : QObject(frame.GetPageView()), frame_(frame), app_(app), prompter_(prompter) {
  setObjectName("PageViewDialogs");
}

bool PageViewDialogs::OnCommand(int id) {
  switch (id) {
    case cmd::kAddNewWord: OnAddWord(0); return true;
    case cmd::kDefineWrongWord: OnAddWord(1); return true;
    case cmd::kSettings: OnSettings(); return true;
    case cmd::kIdiomLookup: OnIdiomLookup(); return true;
    case cmd::kSplitPageFile: OnSplitPageFile(); return true;
    default: return false;
  }
}

void PageViewDialogs::OnUpdateCommand(int id, CommandState& state) {
  const CQuorvexDoc& doc = frame_.document();
  switch (id) {
    case cmd::kSplitPageFile:
      // A file of no kind has no header to give its parts.
      state.enabled = doc.file_kind() != kNotAPageFile && doc.page_count() > 0;
      break;
    case cmd::kAddNewWord:
    case cmd::kDefineWrongWord:
    case cmd::kSettings:
    case cmd::kIdiomLookup:
      state.enabled = app_ != nullptr;
      break;
    // Other ids keep the state they came with.
    default:
      break;
  }
}

void PageViewDialogs::OnAddWord(int mode) {
  if (!app_) return;
  CQuorvexDoc& doc = frame_.document();
  CAddWordDlg dialog(static_cast<int16_t>(mode), *app_, prompter_, frame_.GetPageView());
  // With no file content there is no text at the caret to look up, so the dialog keeps its own
  // initial word.
  if (doc.page_memory().file_length() > 0)
    dialog.m_szWord = GetWordAtCaret(doc.page_memory(), doc.file_kind(), doc.caret_offset());
  if (dialog.exec() != QDialog::Accepted) return;
  // The cast gives null when the info pane is some other widget, and a hidden report is not
  // rebuilt.
  if (auto* report = qobject_cast<CInfoWndView*>(frame_.GetInfoView()); report && doc.report_shown())
    report->ShowReport(true, true, false, true);
}

void PageViewDialogs::OnSettings() {
  if (!app_) return;
  COptionsDlg dialog(*app_, prompter_, frame_.GetPageView());
  dialog.exec();
  // The lookup may find no main window, and then there is no pane to refresh.
  if (CMainFrame* main = CMainFrame::Of(&frame_)) main->UpdateLexiconPane();
}

void PageViewDialogs::OnIdiomLookup() {
  if (!app_) return;
  CIdiomDlg dialog(*app_, frame_.GetPageView());
  dialog.exec();
}

void PageViewDialogs::OnSplitPageFile() {
  CQuorvexDoc& doc = frame_.document();
  CSplitS2Dlg dialog(doc.page_count(), prompter_, frame_.GetPageView());
  if (dialog.exec() != QDialog::Accepted) return;
  // The mode number is cast straight to SplitMode, so the dialog's numbering must match the enum's
  // values.
  doc.SplitPageFile(static_cast<SplitMode>(dialog.m_nMode), dialog.m_nParts, dialog.m_strPages, prompter_);
}

void AttachPageViewDialogs(CChildFrame& frame, CQuorvexApp* app, Prompter& prompter) {
  CQuorvexView* view = frame.GetPageView();
  // Searching direct children is enough, because the constructor parents the receiver to the view
  // itself.
  if (!view || view->findChild<PageViewDialogs*>("PageViewDialogs", Qt::FindDirectChildrenOnly)) return;
  view->AddCommandTarget(new PageViewDialogs(frame, app, prompter));
}

}  // namespace quorvex
