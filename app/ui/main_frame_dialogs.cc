// The main window's dialog commands: merging page files, the lexicon dialogs and About.
#include "app/lexicon_text.h"
#include "app/quorvex_app.h"
#include "app/ui/about_dlg.h"
#include "app/ui/attach_prof_lib_dlg.h"
#include "app/ui/attach_user_lib_dlg.h"
#include "app/ui/lexicon_edit_dlg.h"
#include "app/ui/main_frame.h"
#include "app/ui/merge_s2_dlg.h"

namespace quorvex {

void CMainFrame::OnMergeS2Files() {
  if (!prompter_) return;
  CMergeS2Dlg dialog(*prompter_, this);
  dialog.exec();
}

void CMainFrame::OnAttachUserLib() {
  if (!prompter_) return;
  CAttachUserLibDlg dialog(app_, *prompter_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const int in_use = app_.m_nUserLibInUse;
  if (in_use < 0 || in_use >= static_cast<int>(app_.m_userLibs.size())) {
    app_.m_szUserLib = app_.m_szAppDir + "/apr/user.xxx";  // no user lexicon
  } else {
    app_.m_szUserLib = app_.m_userLibs[static_cast<size_t>(in_use)].szPath;
  }
}

void CMainFrame::OnAttachProfLib() {
  CAttachProfLibDlg dialog(app_, this);
  // The pane is composed from the application's lexicon settings, so it is refreshed only when the
  // dialog was accepted.
  if (dialog.exec() == QDialog::Accepted) UpdateLexiconPane();
}

void CMainFrame::OnEditLexicon(int kind) {
  if (!prompter_) return;
  CLexiconEditDlg dialog(static_cast<int16_t>(kind), app_, *prompter_, this);
  // OnInitDialog must succeed before the dialog is run; if it fails, the editor never opens and
  // nothing is reloaded.
  if (!dialog.OnInitDialog() || dialog.exec() != QDialog::Accepted) return;
  if (LexiconEditModes()[static_cast<size_t>(kind)].command == cmd::kAdjustKnowledgeBase) {
    // The entries are loaded before the menu is rebuilt, because the menu texts come from them.
    app_.LoadKnowledgeBase();
    RebuildKnowledgeBaseMenu();
  }
}

void CMainFrame::OnAppAbout() {
  // The dialog takes both by reference, so neither pointer may be null.
  if (!prompter_ || !launcher_) return;
  CAboutDlg dialog(*launcher_, *prompter_, this);
  dialog.exec();
}

}  // namespace quorvex
