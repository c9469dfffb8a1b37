/*
 * Lets the source editor work without knowing its window: one host object answers its questions
 * and carries out its requests. Source state and marks come from the document, layout and menu
 * commands go through the frame, and preferences live in the running application. The page view
 * and the application are looked up at each call, because either may be absent; getters then
 * return a fixed default and setters do nothing.
 */
#include "app/ui/source_pane.h"

#include <algorithm>

#include "app/quorvex_app.h"
#include "app/ui/main_frame.h"
#include "app/ui/report_pane.h"
#include "document/command_table.h"
#include "document/commands_not_built.h"
#include "document/quorvex_doc.h"
#include "editor/document_source_marks.h"
#include "editor/ui/new_qx_view.h"
#include "page/ui/quorvex_view.h"
#include "proof/ui/find_all_dlg.h"
#include "proof/ui/mark_commands.h"
#include "proof/ui/view_run_link.h"

namespace quorvex {

namespace {

// The commands of the source view's context menu, in order; 0 is a separator.
constexpr int kContextMenu[] = {
    cmd::kEditCut, cmd::kEditCopy, cmd::kEditPaste, cmd::kEditDelete, 0, cmd::kFindInSource, cmd::kFindAllInSource, 0,
    cmd::kOpenOtherSource, cmd::kCloseSource, 0, cmd::kEditorFontSize, cmd::kSetAutoSave,
};

// Holds references to the frame and the document, so both must outlive the view that owns this
// host.
class FrameSourceHost final : public SourceViewHost {
 public:
  FrameSourceHost(CChildFrame& frame, CQuorvexDoc& doc)
      : frame_(frame), doc_(doc), marks_(doc.marks()) {}

  std::string SourcePath() const override { return doc_.source_path(); }
  bool SourcePending() const override { return doc_.source_pending(); }
  void SetSourceState(const std::string& path, bool pending, bool open) override {
    doc_.SetSourcePath(path);
    doc_.SetSourcePending(pending);
    doc_.SetSourceOpen(open);
  }
  bool AttachOtherSource() override { return doc_.AttachSourceText(doc_.path(), frame_.prompter()); }
  SourceMarkShifter& MarkShifter() override { return marks_; }
  std::vector<const MarkBlock*> SourceMarkBlocks() const override { return marks_.Blocks(); }

  // Gives the page column the splitter's width less `margin`, but at least 10: a width of 1000
  // with margin 10 gives 990, while a width of 300 with margin 295 would give 5 and is raised to
  // 10.
  void SetPageColumnFromRight(int margin) override {
    IdealSplitter* columns = frame_.column_splitter();
    columns->SetFirstPane({std::max(10, columns->width() - margin), 10});
  }
  // Acts only in layout 1 and moves the document to layout 2. The column is widened before the
  // zoom command, since fitting to the width depends on the room the page has.
  void OnSourceClosed() override {
    if (doc_.pane_layout() != 1) return;
    doc_.SetPaneLayout(2);
    SetPageColumnFromRight(10);
    if (CQuorvexView* page = frame_.GetPageView()) page->OnCommand(cmd::kZoomFitWidth);
  }
  void RecomposeTitle() override {
    // The cast fails when the top-level window is not a CMainFrame, and the title is then left
    // alone.
    if (auto* main = qobject_cast<CMainFrame*>(frame_.window())) main->OnUpdateFrameTitle();
  }
  // The main window has no status panes.
  void ResetStatusBar() override {}
  void ShowSourceWindowKind() override {}

  int PageMouseTool() const override {
    const CQuorvexView* page = frame_.GetPageView();
    return page ? static_cast<int>(page->mouse_tool()) : 0;
  }
  void SetPageMouseTool(int tool) override {
    if (CQuorvexView* page = frame_.GetPageView()) {
      // Tool 1 zooms in, 2 zooms out, and any other number selects the move tool.
      page->OnCommand(tool == 1 ? cmd::kZoomIn : tool == 2 ? cmd::kZoomOut : cmd::kMoveTool);
    }
  }
  // Each pane paints its own caret.
  void ShowPageCaret() override {}
  void GoToFirstPageMark() override {
    // Null for a window whose report pane was not made by MakeReportPane; the caret then stays
    // where it is.
    if (MarkCommands* marks = MarkCommandsOf(frame_)) marks->GoToFirstMark(true);
  }

  // CFindAllDlg with the application's find-all text and mark option; OK gives its text and
  // its mark option. Nothing while no run may start.
  bool AskFindAllText(std::string* gbk_text) override {
    CQuorvexApp* app = CQuorvexApp::Running();
    CQuorvexView* page = frame_.GetPageView();
    auto* link = page ? page->findChild<ViewRunLink*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // Asked before the dialog opens, so that the user does not type a text that no run could take.
    if (!app || !link || link->runs().RefuseWhenBusy()) return false;
    CFindAllDlg dialog(app->m_szFindAllText, app->m_bFindAllMark, frame_.prompter(), &frame_);
    // Cancel or an empty text returns with both the output and the application's mark option
    // unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.m_strText.empty()) return false;
    *gbk_text = dialog.m_strText;
    // Only the option is stored here; the text reaches the application through SetFindAllText.
    app->m_bFindAllMark = dialog.m_bMark;
    return true;
  }
  void SetFindAllText(const std::string& gbk_text) override {
    if (CQuorvexApp* app = CQuorvexApp::Running()) app->m_szFindAllText = FitField(gbk_text, 1024);
  }
  bool FindAllMark() const override {
    const CQuorvexApp* app = CQuorvexApp::Running();
    // Without an application the marks count as on.
    return !app || app->m_bFindAllMark;
  }
  // StartFindAllInSource: the source pass of find-all from the first page.
  void StartFindAllInSource() override {
    CQuorvexView* page = frame_.GetPageView();
    if (!page) return;
    auto* link = page->findChild<ViewRunLink*>(QString(), Qt::FindDirectChildrenOnly);
    if (!link) return;
    link->runs().StartFindAllInSource(*link, link->document());
  }

  int EditorFontSize() const override {
    const CQuorvexApp* app = CQuorvexApp::Running();
    return app ? app->m_nEditorFontSize : 16;
  }
  void SetEditorFontSize(int height) override {
    if (CQuorvexApp* app = CQuorvexApp::Running()) app->m_nEditorFontSize = height;
  }
  int AutoSaveMinutes() const override {
    const CQuorvexApp* app = CQuorvexApp::Running();
    return app ? app->m_nSaveSpace : 10;
  }
  bool AutoSaveOn() const override {
    const CQuorvexApp* app = CQuorvexApp::Running();
    return app && app->m_bAutoSave;
  }
  void SetAutoSave(bool on, int minutes) override {
    if (CQuorvexApp* app = CQuorvexApp::Running()) {
      app->m_bAutoSave = on;
      app->m_nSaveSpace = minutes;
    }
  }

  // Builds the menu from kContextMenu in its order. A 0 becomes a default entry, and an id without
  // a command spec is left out.
  std::vector<SourceMenuEntry> ContextMenuEntries() override {
    std::vector<SourceMenuEntry> entries;
    for (int id : kContextMenu) {
      if (id == 0) {
        entries.push_back({});
        continue;
      }
      const CommandSpec* spec = FindCommand(id);
      if (!spec) continue;
      // The frame is asked only about commands that are built; the others are listed but disabled.
      entries.push_back({id, spec->text, !IsCommandNotBuilt(id) && frame_.OnUpdateCommandFrom(Pane::kSource, id).enabled});
    }
    return entries;
  }
  // Uses the same pane as the enabling test above, so both are judged as coming from the source
  // view.
  void RunCommand(int id) override { frame_.OnCommandFrom(Pane::kSource, id); }

  Prompter& prompter() override { return frame_.prompter(); }

 private:
  CChildFrame& frame_;
  CQuorvexDoc& doc_;
  // MarkShifter hands out a reference to this member, so it lives as long as the host.
  DocumentSourceMarks marks_;
};

}  // namespace

// The view takes ownership of the host, which therefore ends with it.
PaneView MakeSourcePane(CChildFrame& frame, CQuorvexDoc& doc) {
  return new CNewQXView(std::make_unique<FrameSourceHost>(frame, doc));
}

}  // namespace quorvex
