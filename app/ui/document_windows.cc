/*
 * Opens page files into document windows and keeps one window per file. File/Open runs the file
 * dialog, remembers the folder and passes each chosen path to OpenDocumentFile, which the shell's
 * hook uses too. That method first looks for a window already showing the file, and otherwise
 * loads the document before it builds a window around it. The list of open documents is not stored
 * but read from the MDI area on each request, so closed windows need no bookkeeping here.
 */
#include "app/ui/document_windows.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMdiArea>

#include <memory>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/main_frame.h"
#include "app/ui/page_file_link.h"
#include "app/ui/page_view_dialogs.h"
#include "app/ui/quorvex_shell.h"
#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "page/page_file_loader.h"
#include "platform/data_path.h"
#include "platform/command_ids.h"

namespace quorvex {

namespace {

// The wait cursor while a page file is read.
class WaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
  // gives it on the early return from a failed load too.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Closing the main window first closes every document window, each asking its questions; a
// window that stays open (Cancel, a failed save) keeps the program running.
class DocumentWindows::CloseGuard : public QObject {
 public:
  // As a child of the frame the guard is deleted with it, so nothing here deletes it.
  explicit CloseGuard(CMainFrame* frame) : QObject(frame), frame_(frame) { frame->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == frame_ && event->type() == QEvent::Close) {
      frame_->mdiArea()->closeAllSubWindows();
      // A window that refused its close event is still listed. The frame's own close event is then
      // ignored and swallowed; returning false below would let the frame handle it.
      if (!frame_->mdiArea()->subWindowList().isEmpty()) {
        event->ignore();
        return true;
      }
    }
    return false;
  }

 private:
  CMainFrame* frame_;
};

std::vector<FileFilter> PageFileFilters() {
  // The combined entry also takes *.s2a and *.s2k, which have no entry of their own.
  return {
      {"所有大样文件", "*.s2;*.s72;*.ps2;*.s92;*.s2a;*.s2k;*.mps"},
      {"S2文件", "*.s2"},
      {"S72文件", "*.s72"},
      {"S92文件", "*.s92"},
      {"PS2文件", "*.ps2"},
      {"MPS文件", "*.mps"},
      {"所有文件 (*.*)", "*.*"},
  };
}

DocumentWindows::DocumentWindows(QuorvexShell& shell, CQuorvexApp& app, Prompter& prompter)
    : shell_(shell), app_(app), prompter_(prompter) {
  // Success also covers a file that was already open and only had its window activated.
  shell_.SetOpenDocumentHook([this](const std::string& path) { return OpenDocumentFile(path) != nullptr; });
}

CMainFrame* DocumentWindows::main_frame() {
  CMainFrame* frame = shell_.main_frame();
  // The setup below runs once per frame; repeating it for the same frame would install a second
  // CloseGuard.
  if (!frame || frame == attached_) return frame;
  attached_ = frame;
  close_guard_ = new CloseGuard(frame);
  frame->SetDocumentTitleSource([](QMdiSubWindow* sub) -> std::optional<CMainFrame::DocumentTitle> {
    auto* child = qobject_cast<CChildFrame*>(sub);
    if (!child) return std::nullopt;
    const CQuorvexDoc& doc = child->document();
    return CMainFrame::DocumentTitle{doc.path(), doc.source_path()};
  });
  frame->SetPrompter(&prompter_);
  // File/Open; File/New does nothing.
  frame->SetApplicationCommand(cmd::kFileOpen, [this] { OnFileOpen(); });
  frame->SetApplicationCommand(cmd::kFileNew, [] {});
  frame->SetApplicationCommand(cmd::kSaveAllAsText, [this] { OnSaveAllAsText(*this, app_, prompter_); },
                               [this] { return !Documents().empty(); });
  return frame;
}

std::vector<CChildFrame*> DocumentWindows::Documents() const {
  std::vector<CChildFrame*> result;
  // Asks the shell directly, not main_frame(), so that listing documents never triggers the
  // first-use setup.
  CMainFrame* frame = shell_.main_frame();
  if (!frame) return result;
  for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
    if (auto* child = qobject_cast<CChildFrame*>(sub)) result.push_back(child);
  return result;
}

CChildFrame* DocumentWindows::FindDocument(const std::string& path) const {
  for (CChildFrame* child : Documents()) {
    const std::string& open_path = child->document().path();
    // IsSameFile is consulted only when the strings differ, to match one file named by two
    // different paths.
    if (open_path == path || IsSameFile(open_path, path)) return child;
  }
  return nullptr;
}

CChildFrame* DocumentWindows::OpenDocumentFile(const std::string& path) {
  CMainFrame* frame = main_frame();
  if (!frame) return nullptr;
  if (CChildFrame* open = FindDocument(path)) {
    frame->mdiArea()->setActiveSubWindow(open);
    return open;
  }
  // Loading comes before any visible change: on failure the unique_ptr discards the document, and
  // neither the recent files nor the MDI area has been touched.
  auto doc = std::make_unique<CQuorvexDoc>(&app_);
  {
    WaitCursor wait;
    if (Status s = doc->OnOpenDocument(path); !s.ok()) {
      const std::string text = IsPageFileTooLarge(path) ? path + "  " + kPageFileTooLargeText : kOpenDocumentFailedText;
      prompter_.Message(text, kProductCaption, PromptButtons::kOk, PromptIcon::kError);
      return nullptr;
    }
  }
  app_.recent_files.Add(path);
  // The document moves into the window, and addSubWindow below makes the MDI area the window's
  // parent and owner.
  auto* child = new CChildFrame(std::move(doc), prompter_);
  AttachPageViewDialogs(*child, &app_, prompter_);
  frame->mdiArea()->addSubWindow(child);
  AttachPageFileCommands(*child, app_, frame);
  // A new document window opens maximised.
  child->showMaximized();
  frame->mdiArea()->setActiveSubWindow(child);
  frame->OnUpdateFrameTitle();
  return child;
}

void DocumentWindows::OnFileOpen() {
  if (app_.m_nFindDlgOpen > 0) {
    prompter_.Message("请先取消查找对话框!", kProductCaption, PromptButtons::kOk, PromptIcon::kError);
    return;
  }
  OpenPageFiles(kOpenDialogTitle, true);
}

bool DocumentWindows::OpenPageFiles(const std::string& title, bool open, std::vector<std::string>* chosen) {
  FileDialogRequest request;
  request.title = title;
  request.start_folder = app_.m_szCurrentDir.empty() ? std::string() : app_.CurrentDirPath();
  request.filters = PageFileFilters();
  request.default_suffix = "s2";
  request.confirm_overwrite = false;
  std::vector<std::string> files = prompter_.GetOpenFileNames(request);
  if (files.empty()) return false;
  // One file: its folder with the separator; several: the folder as the dialog names it.
  std::string folder = FolderOf(files.front());
  // With several files "/books/" is stored as "/books"; the size test keeps the root "/" from
  // becoming empty.
  if (files.size() > 1 && folder.size() > 1) folder.pop_back();
  // Remembered even when the files are only chosen and not opened, or fail to open. A cancelled
  // dialog returns earlier and leaves both the folder and `chosen` as they were.
  app_.m_szCurrentDir = folder;
  if (chosen) *chosen = files;
  if (!open) return true;
  for (const std::string& file : files) {
    // The type test comes first, so a file that is no page file is never loaded. One that fails to
    // load gets OpenDocumentFile's message and then this one.
    if (CQuorvexApp::IsPageFile(file) && OpenDocumentFile(file)) continue;
    prompter_.Message(file + "  文件格式错误", kProductCaption, PromptButtons::kOk, PromptIcon::kError);
  }
  return true;
}

}  // namespace quorvex
