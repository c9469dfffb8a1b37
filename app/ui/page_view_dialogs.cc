#include "app/ui/page_view_dialogs.h"

#include "app/ui/child_frame.h"
#include "app/ui/split_s2_dlg.h"
#include "document/quorvex_doc.h"
#include "page/page_file.h"
#include "page/ui/quorvex_view.h"

namespace quorvex {

PageViewDialogs::PageViewDialogs(CChildFrame& frame, CQuorvexApp* app, Prompter& prompter)
    : QObject(frame.GetPageView()), frame_(frame), app_(app), prompter_(prompter) {
  setObjectName("PageViewDialogs");
}

bool PageViewDialogs::OnCommand(int id) {
  switch (id) {
    case cmd::kSplitPageFile:
      OnSplitPageFile();
      return true;
    default:
      return false;
  }
}

void PageViewDialogs::OnUpdateCommand(int id, CommandState& state) {
  const CQuorvexDoc& doc = frame_.document();
  switch (id) {
    case cmd::kSplitPageFile:
      // A file of no kind has no header to give its parts.
      state.enabled = doc.file_kind() != kNotAPageFile && doc.page_count() > 0;
      break;
    default:
      break;
  }
}

void PageViewDialogs::OnSplitPageFile() {
  CQuorvexDoc& doc = frame_.document();
  CSplitS2Dlg dialog(doc.page_count(), prompter_, frame_.GetPageView());
  if (dialog.exec() != QDialog::Accepted) return;
  doc.SplitPageFile(static_cast<SplitMode>(dialog.m_nMode), dialog.m_nParts, dialog.m_strPages, prompter_);
}

void AttachPageViewDialogs(CChildFrame& frame, CQuorvexApp* app, Prompter& prompter) {
  CQuorvexView* view = frame.GetPageView();
  if (!view || view->findChild<PageViewDialogs*>("PageViewDialogs", Qt::FindDirectChildrenOnly)) return;
  view->AddCommandTarget(new PageViewDialogs(frame, app, prompter));
}

}  // namespace quorvex
