// What the source-text view needs of the window around it: the document's source-text fields,
// its mark blocks, the frame's column, the page view's mouse tool, the application's editor
// settings, the status panes and the prompter. The editor knows only this interface; the
// document window implements it and wires the view in.
#pragma once

#include <string>
#include <vector>

namespace quorvex {

class Prompter;
class SourceMarkShifter;
struct MarkBlock;

// One item of the view's context menu: a command of the window's command table.
struct SourceMenuEntry {
  int id = 0;            // 0: a separator
  std::string text;      // UTF-8
  bool enabled = true;
};

class SourceViewHost {
 public:
  virtual ~SourceViewHost() = default;

  // --- the document ---------------------------------------------------------------------
  // The attached source file (m_strSourcePath); empty for none.
  virtual std::string SourcePath() const = 0;
  // A source file is attached and waits to be loaded (m_bSourcePending).
  virtual bool SourcePending() const = 0;
  // Sets m_strSourcePath, m_bSourcePending and m_bSourceOpen.
  virtual void SetSourceState(const std::string& path, bool pending, bool open) = 0;
  // Lets the user choose another source file for the page file (CQuorvexDoc::AttachSourceText);
  // true when one was chosen, which is then the attached and pending file.
  virtual bool AttachOtherSource() = 0;
  // The document's source-side marks, moved by every edit (never null).
  virtual SourceMarkShifter& MarkShifter() = 0;
  // The blocks whose source-side records colour the text, in precedence order (results, then
  // find marks); null entries are skipped.
  virtual std::vector<const MarkBlock*> SourceMarkBlocks() const = 0;

  // --- the frame ------------------------------------------------------------------------
  // The page column's width becomes the frame's width minus `margin` pixels (at least 10).
  virtual void SetPageColumnFromRight(int margin) = 0;
  // The source text was closed: a source-only layout becomes page-only, with the page view
  // fitted to its width.
  virtual void OnSourceClosed() = 0;
  // The main window composes its title again.
  virtual void RecomposeTitle() = 0;
  // Status pane 0 "Ready", panes 1 and 2 empty; and the pane telling which window is active.
  virtual void ResetStatusBar() = 0;
  virtual void ShowSourceWindowKind() = 0;

  // --- the page view --------------------------------------------------------------------
  // Its mouse tool: 0 none, 1 zoom in, 2 zoom out, 3 move.
  virtual int PageMouseTool() const = 0;
  virtual void SetPageMouseTool(int tool) = 0;
  // Asks the page view to show its own caret again after the source view painted.
  virtual void ShowPageCaret() = 0;
  // The page view goes to the first mark at or after its caret, with its message when there is
  // none (GoToFirstMark with the message), before a correction is written into the source.
  virtual void GoToFirstPageMark() {}

  // --- find-all ----------------------------------------------------------------------------
  // The find-all dialog (CFindAllDlg): true on OK with its text (GBK) in `gbk_text`.
  virtual bool AskFindAllText(std::string* gbk_text) { (void)gbk_text; return false; }
  // The application's find-all text (m_szFindAllText) and whether find-all marks its hits
  // (m_bFindAllMark).
  virtual void SetFindAllText(const std::string& gbk_text) { (void)gbk_text; }
  virtual bool FindAllMark() const { return true; }
  // The page view starts the source pass of find-all (StartFindAllInSource).
  virtual void StartFindAllInSource() {}

  // --- the application's settings -----------------------------------------------------------
  virtual int EditorFontSize() const = 0;        // m_nEditorFontSize ("NewQxFontSize")
  virtual void SetEditorFontSize(int height) = 0;
  virtual int AutoSaveMinutes() const = 0;       // m_nSaveSpace ("SaveSpace")
  virtual bool AutoSaveOn() const = 0;           // m_bAutoSave ("SetTimerFalg")
  virtual void SetAutoSave(bool on, int minutes) = 0;

  // --- commands --------------------------------------------------------------------------
  // The items of the view's context menu, and running one of them through the window.
  virtual std::vector<SourceMenuEntry> ContextMenuEntries() = 0;
  virtual void RunCommand(int id) = 0;

  virtual Prompter& prompter() = 0;
};

}  // namespace quorvex
