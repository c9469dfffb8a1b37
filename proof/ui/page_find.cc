/*
 * Runs the find dialog together with a checker that lives as long as the dialog is open. Opening
 * creates both and starts the checker at the current page; each request from the dialog then
 * searches on from the checker's position, marks the hit if asked and moves the caret. A miss
 * either ends the search or, with the user's consent, restarts it from the top. ForgetDialog
 * undoes the opening for each way of closing, so the count of open dialogs stays balanced.
 */
#include "proof/ui/page_find.h"

#include <cstdio>

#include "document/quorvex_doc.h"
#include "page/ui/quorvex_view.h"
#include "platform/command_ids.h"
#include "platform/gbk.h"
#include "platform/prompter.h"
#include "proof/find_hit_mark.h"
#include "proof/proof_checker.h"
#include "proof/run_texts.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/page_find_dlg.h"

namespace quorvex {

namespace {

constexpr const char kEmptyFindText[] = "查找串为空!";
constexpr const char kSearchDone[] = "已完成搜索文档!";

// A caret in the first 128 bytes: the search covers the whole file without wrapping.
constexpr int32_t kFromTopLimit = 128;

}  // namespace

PageFind::PageFind(CQuorvexView& view, CQuorvexDoc& doc, Prompter& prompter, Options options)
    : QObject(&view), view_(view), doc_(doc), prompter_(prompter), options_(options) {
  setObjectName("PageFind");
  // The view outlives this child of it only while it is itself being destroyed.
  view_.SetFindDialogQuery([self = QPointer<PageFind>(this)] { return self && self->dialog_open(); });
}

// The dialog is a child of the view, not of this object, so it is deleted here. Its signals are
// cut first so none reaches an object being destroyed, and ForgetDialog then gives back the count
// and the checker.
PageFind::~PageFind() {
  if (m_pFindDlg) {
    m_pFindDlg->disconnect(this);
    delete m_pFindDlg;
  }
  ForgetDialog();
}

bool PageFind::RunActive() const { return view_.run_active(); }

bool PageFind::OnCommand(int id) {
  if (id != cmd::kFindInPage) return false;
  OnFindInPage();
  return true;
}

void PageFind::OnUpdateCommand(int id, CommandState& state) {
  if (id == cmd::kFindInPage) state.enabled = !RunActive() && doc_.page_count() > 0;
}

void PageFind::OnFindInPage() {
  // A run walks the page file with a checker of its own; the find waits for its end.
  if (RunActive() || doc_.page_count() <= 0) return;
  if (m_bFindDlgClosed) {
    const bool mark = options_.mark_found && *options_.mark_found;
    auto* dlg = new PageFindDialog(QString::fromUtf8(gbk::ToUtf8(m_strFindText).c_str()), mark, &view_);
    dlg->setWindowFlag(Qt::Tool);
    connect(dlg, &PageFindDialog::findNext, this, &PageFind::OnFindNext);
    connect(dlg, &PageFindDialog::closing, this, &PageFind::OnDialogClosing);
    m_pFindDlg = dlg;
    m_bFindDlgClosed = false;
    if (options_.open_dialogs) ++*options_.open_dialogs;
    const int32_t page = doc_.current_page();
    const std::vector<PageTableEntry>& table = doc_.page_table();
    // The table's start value is doubled to give the checker's position: 100 becomes 200. A
    // current page outside the table starts at 0.
    const int32_t start = page >= 0 && static_cast<size_t>(page) < table.size() ? table[static_cast<size_t>(page)].start * 2 : 0;
    m_pChecker = std::make_unique<CProofChecker>(doc_.page_memory(), doc_.file_kind(), start, CProofChecker::Services());
    dlg->show();
  } else if (m_pFindDlg) {
    m_pFindDlg->raise();
    m_pFindDlg->activateWindow();
    m_pFindDlg->find_edit()->setFocus();
  }
  // Decided again on each command, also when the dialog is already open. A caret at 127 counts as
  // the top, one at 128 does not.
  m_bFindFromTop = doc_.caret_offset() < kFromTopLimit;
}

void PageFind::OnDialogClosing() { ForgetDialog(); }

void PageFind::ForgetDialog() {
  // Makes repeated calls harmless: only the first after an opening lowers the count and frees the
  // checker.
  if (m_bFindDlgClosed) return;
  m_bFindDlgClosed = true;
  if (options_.open_dialogs && *options_.open_dialogs > 0) --*options_.open_dialogs;
  if (m_pChecker) m_pChecker->FreeBuffers();
  m_pChecker.reset();
  m_pFindDlg = nullptr;
}

void PageFind::CloseDialog() {
  // The pointer is kept because ForgetDialog clears the member. Disconnecting before close stops
  // the dialog's closing signal from coming back here.
  PageFindDialog* dlg = m_pFindDlg;
  ForgetDialog();
  if (dlg) {
    dlg->disconnect(this);
    dlg->close();
  }
}

void PageFind::OnFindNext() {
  if (!m_pFindDlg || !m_pChecker) return;
  const std::string utf8 = m_pFindDlg->find_text().toStdString();
  std::string text;
  // A text that GBK cannot hold is refused before anything is stored, so the previous find text
  // stays.
  if (Status s = gbk::FromUtf8(utf8, &text); !s.ok()) {
    prompter_.Message(s.message(), kRunCaption, PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  m_strFindText = text;
  m_bFindMarkFound = m_pFindDlg->mark_found();
  // Stored before the empty check, so the check box choice is remembered even when no search
  // follows.
  if (options_.mark_found) *options_.mark_found = m_bFindMarkFound;
  if (text.empty()) {
    prompter_.Message(kEmptyFindText, kRunCaption, PromptButtons::kOk, PromptIcon::kNone);
    return;
  }
  // Passes at most twice: a miss in the first pass may restart from the top, which sets
  // m_bFindFromTop, and a miss in the second then ends the search.
  for (;;) {
    CProofChecker::FindHit hit;
    if (m_pChecker->FindNext(text, &hit) == 1) {
      if (m_bFindMarkFound) {
        // Results a run fills stay as they are: the hit is shown but not marked.
        if (std::optional<int> index = PutFindHitMark(doc_.marks(), hit.mark)) {
          if (doc_.report_shown() && pane_) {
            doc_.marks().SetReportSel(*index, false);
            pane_->ShowReport(true, true, true, true);
          }
          doc_.SetModifiedFlag(true);
        }
      }
      if (m_pFindDlg) m_pFindDlg->activateWindow();
      view_.MoveCaretTo(hit.x, hit.y, hit.page, hit.width, hit.height);
      return;
    }
    if (m_bFindFromTop) {
      prompter_.Message(kSearchDone, kRunCaption, PromptButtons::kOk, PromptIcon::kNone);
      if (m_pFindDlg) m_pFindDlg->activateWindow();
      return;
    }
    const std::string shown = gbk::ToUtf8(text);
    const std::string question = "到文件尾，不能找到\"" + shown + "\"，从文件头开始继续查找吗?";
    // Any answer but yes also closes the dialog and frees the checker.
    if (prompter_.Message(question, doc_.path(), PromptButtons::kYesNo, PromptIcon::kWarning) != PromptAnswer::kYes) {
      CloseDialog();
      return;
    }
    // The dialog may have gone while the question was open.
    if (!m_pChecker) return;
    // The shown page, the checker's position and the caret go back to the start together;
    // otherwise the search would go on from the end of the file.
    m_bFindFromTop = true;
    view_.GoToPageCommand(cmd::kFirstPage);
    m_pChecker->SetFindPosition(0);
    doc_.SetCaretOffset(0);
  }
}

}  // namespace quorvex
