/*
 * Carries out the page view's commands on the whole file: text export, file properties, go to page
 * and the bottom panel. OnCommand picks the handler and reports whether the id was one of its own.
 * The object is a named child of the view, so PageFileCommandsOf can find it without a stored
 * pointer. Messages go through the prompter, and SaveAsText also returns its outcome so that it
 * can be called without the menu command.
 */
#include "page/ui/page_file_commands.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "page/goto_page.h"
#include "page/text_reader.h"
#include "page/ui/bottom_text_panel.h"
#include "page/ui/file_properties_dlg.h"
#include "page/ui/goto_page_dlg.h"
#include "page/ui/quorvex_view.h"
#include "platform/command_ids.h"
#include "platform/file_io.h"
#include "platform/prompter.h"

namespace quorvex {
namespace {

constexpr char kObjectName[] = "PageFileCommands";

// Shows the wait cursor for one scope. Qt stacks override cursors, so each set needs its own
// restore, which the destructor gives on every way out.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

PageFileCommands::PageFileCommands(CQuorvexView& view, CQuorvexDoc& doc, Prompter& prompter, Options options)
    : QObject(&view), view_(view), doc_(doc), prompter_(prompter), options_(std::move(options)) {
  setObjectName(kObjectName);
}

PageFileCommands::~PageFileCommands() {
  // The QPointer is null if the panel was already destroyed elsewhere, which prevents a second
  // delete.
  if (m_pBottomPanel) delete m_pBottomPanel.data();
}

CBottomTextPanel* PageFileCommands::bottom_panel() const { return m_pBottomPanel.data(); }

PageFileCommands* PageFileCommandsOf(const CQuorvexView& view) {
  // Direct children only, so an object of the same name deeper in the view is not taken for this
  // one.
  return view.findChild<PageFileCommands*>(kObjectName, Qt::FindDirectChildrenOnly);
}

bool PageFileCommands::OnCommand(int id) {
  switch (id) {
    case cmd::kSaveAsText: OnSaveAsText(); return true;
    case cmd::kFileProperties: OnFileProperties(); return true;
    case cmd::kGotoPage: OnGotoPage(); return true;
    case cmd::kShowBottomPanel: OnShowBottomPanel(); return true;
    default: return false;
  }
}

void PageFileCommands::OnUpdateCommand(int, CommandState&) {}

void PageFileCommands::OnSaveAsText() {
  // A missing callback counts as no open find dialog.
  if (options_.find_dialog_open && options_.find_dialog_open()) {
    prompter_.Message("请先取消查找对话框!", kProductCaption, PromptButtons::kOk, PromptIcon::kError);
    return;
  }
  SaveAsText(true);
}

SaveAsTextResult PageFileCommands::SaveAsText(bool ask) {
  SaveAsTextResult result;
  result.path = TextPathFor(doc_.path());
  // With ask false and no file at the derived path, the export runs without a dialog. An existing
  // file brings the dialog up, so it is not replaced without the user's choice.
  if (ask || FileExists(result.path)) {
    FileDialogRequest request;
    request.start_folder = FolderOf(result.path);
    request.initial_name = result.path;
    request.filters = {{"文本文件(*.txt)", "*.txt"}, {"所有文件(*.*)", "*.*"}};
    request.default_suffix = "txt";
    request.confirm_overwrite = true;
    std::optional<std::string> chosen = prompter_.GetSaveFileName(request);
    if (!chosen) {
      result.kind = SaveAsTextResult::kCancelled;
      return result;
    }
    result.path = *chosen;
  }
  // The export would replace the file it reads, or the source text open beside it.
  const bool over_page = result.path == doc_.path() || IsSameFile(result.path, doc_.path());
  // An empty source path means there is no source text to protect. IsSameFile is consulted only
  // when the two path strings differ.
  const bool over_source = !doc_.source_path().empty() &&
                           (result.path == doc_.source_path() || IsSameFile(result.path, doc_.source_path()));
  if (over_page || over_source) {
    prompter_.Message(result.path + (over_page ? kExportOverPageText : kExportOverSourceText), kProductCaption,
                      PromptButtons::kOk, PromptIcon::kWarning);
    result.kind = SaveAsTextResult::kRefused;
    return result;
  }
  {
    // The inner scope ends before ReportFailure runs, so the wait cursor is gone when a message
    // appears.
    WaitCursor wait;
    CPageTextReader reader;
    result.export_result = reader.ExportText(doc_.path(), result.path);
  }
  if (result.export_result.written()) {
    result.kind = SaveAsTextResult::kWritten;
  } else {
    result.kind = SaveAsTextResult::kFailed;
    ReportFailure(result.export_result, result.path);
  }
  return result;
}

// A write failure carries the text file's path as its caption; the other failures concern the page
// file and put its path in the message.
void PageFileCommands::ReportFailure(const ExportResult& result, const std::string& text_path) {
  switch (result.outcome) {
    case ExportOutcome::kWriteFailed:
      prompter_.Message(kExportWriteFailedText, text_path, PromptButtons::kOk, PromptIcon::kError);
      break;
    case ExportOutcome::kUnreadable:
      prompter_.Message(doc_.path() + kExportUnreadableText, kProductCaption, PromptButtons::kOk, PromptIcon::kError);
      break;
    case ExportOutcome::kNoKind:
      prompter_.Message(doc_.path() + kExportNoKindText, kProductCaption, PromptButtons::kOk, PromptIcon::kError);
      break;
    case ExportOutcome::kEmptyText:
      prompter_.Message(doc_.path() + kExportEmptyText, kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
      break;
    case ExportOutcome::kWritten:
      break;
  }
}

void PageFileCommands::OnGotoPage() {
  const std::vector<PageTableEntry>& table = doc_.page_table();
  if (doc_.page_count() <= 0) return;
  CGotoPageDlg dialog(&view_);
  dialog.m_nPage = GotoPageInitialNumber(table, doc_.current_page());
  dialog.m_bTruePage = options_.locate_true_page && *options_.locate_true_page;
  if (dialog.exec() != QDialog::Accepted) return;
  // Stored before the number is resolved, so the choice is kept even if no such page exists.
  // Cancelling leaves it untouched.
  if (options_.locate_true_page) *options_.locate_true_page = dialog.m_bTruePage;
  const std::optional<int> page = ResolveGotoPage(table, dialog.m_nPage, dialog.m_bTruePage);
  if (!page) {
    prompter_.Message(kNoSuchPrintedPageText, kNoSuchPrintedPageCaption, PromptButtons::kOk, PromptIcon::kError);
    return;
  }
  doc_.SetCurrentPage(*page);
  // The table's start is doubled to give the caret offset: a start of 300 becomes 600.
  doc_.SetCaretOffset(table[static_cast<size_t>(*page)].start * 2);
  view_.UpdatePageStatus();
  view_.viewport()->update();
}

void PageFileCommands::OnFileProperties() {
  CFilePropertiesDlg dialog(doc_, &view_);
  dialog.exec();
}

void PageFileCommands::OnShowBottomPanel() {
  if (m_pBottomPanel && m_pBottomPanel->isVisible()) return;
  // A hidden panel is used again; a new one is made the first time, or after the old one was
  // destroyed.
  if (!m_pBottomPanel) {
    m_pBottomPanel = new CBottomTextPanel(options_.main_window_whole, view_.window());
  }
  QScreen* screen = view_.screen() ? view_.screen() : QGuiApplication::primaryScreen();
  // Placed anew at each showing, so the panel follows the view to another screen.
  if (screen) m_pBottomPanel->PlaceOnScreen(screen->geometry());
  m_pBottomPanel->show();
  if (options_.main_window_upper) options_.main_window_upper();
}

}  // namespace quorvex
