// CNewQXView: the source-text editor (小样) of a document window, the pane right of the page
// view. A thin widget around SourceSession and SourceEditor: it turns Qt's key, input-method,
// mouse, focus and resize events into their calls, paints the visible display lines with the
// line painter onto a QtCanvas (a fixed-pitch face whose cells are half the font height), draws
// a blinking caret, keeps the scroll bars in step, and offers the editor's commands as named
// slots for the window to call. The window around it is reached only through SourceViewHost.
#pragma once

#include <QAbstractScrollArea>
#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

#include "document/document_pane.h"
#include "editor/auto_save.h"
#include "editor/correction_suggestions.h"
#include "editor/source_editor.h"
#include "editor/source_find_all.h"
#include "editor/source_find_next.h"
#include "editor/source_locate.h"
#include "editor/source_session.h"
#include "editor/source_view_host.h"
#include "editor/ui/line_image_cache.h"

class QAction;
class QMenu;

namespace quorvex {
class CSourceFindDlg;
}

namespace quorvex {

// The auto-save timer of one view on a QTimer.
class QtSaveTimer : public QObject, public SaveTimer {
  Q_OBJECT
 public:
  explicit QtSaveTimer(QObject* parent = nullptr);
  void Start(int64_t period_ms) override;
  void Stop() override;
  bool IsRunning() const override { return timer_.isActive(); }
 signals:
  void Tick();

 private:
  QTimer timer_;
};

class CNewQXView : public QAbstractScrollArea, public DocumentPane {
  Q_OBJECT

 public:
  // `host` outlives the view. `timer` (null: a QTimer of the view's own) drives auto-save.
  explicit CNewQXView(SourceViewHost& host, SaveTimer* timer = nullptr, QWidget* parent = nullptr);
  // The view owns its host.
  explicit CNewQXView(std::unique_ptr<SourceViewHost> host, QWidget* parent = nullptr);
  ~CNewQXView() override;

  SourceSession& session() { return *session_; }
  SourceViewHost& host() { return host_; }
  SourceEditor& editor() { return session_->editor(); }
  // The editor font's height in pixels (m_nFontHeight) and its cell width.
  int font_height() const { return m_nFontHeight; }
  bool caret_shown() const { return caret_on_ && hasFocus(); }

  // --- what the window asks ------------------------------------------------------------
  // Loads the pending source text or shows the placeholder.
  void OnInitialUpdate() override;
  PromptAnswer SaveModified() override { return session_->SaveModified(); }
  void ClearModified() override { session_->ClearModified(); }
  // The commands the window's command table routes to the source pane, and their state.
  // True for every command of the source view, also those not built yet (find, locate,
  // corrections), which do nothing.
  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;
  // Marks and the source path changed: the colours and the text are drawn again.
  void OnDocumentChanged(DocumentChanges changes) override;
  bool HasSelection() const { return session_->editor().HasSelection(); }
  // The document has a source text (the commands that need one are enabled).
  bool NeedSource() const { return !host_.SourcePath().empty(); }
  // Save is enabled when the text is modified and the view is not printing.
  bool CanSave() const { return session_->IsModified() && !session_->printing(); }
  bool CanPaste() const;

  // --- commands --------------------------------------------------------------------------
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditDelete();
  void OnFileSave();
  void OnFileSaveAs();
  void OnSetAutoSave();
  void OnEditorFontSize();
  void OnOpenOtherSource();
  void OnCloseSource();
  // The caret keys that arrive as commands.
  void OnCaretKeyCommand(EditorKey key);
  void OnHistoryPush();
  void OnHistoryPop();
  // Selects the place of the source text that best matches the mark's sentence and keeps the
  // 20 best places; silent when there is none. True when a place was selected.
  bool LocateMarkInSource(const MarkRecord& mark);
  // "改写小样": the mark's place selected and replaced by `text` (GBK); when the source text
  // holds no place for the mark, nothing is replaced and a message says so. True when replaced.
  bool ReplaceMarkInSource(const MarkRecord& mark, const std::string& text);
  // 下一个定位处: the next kept place, then the page view's caret shown again.
  void OnNextLocation();
  const SourceLocator& locator() const { return locator_; }
  // --- find -----------------------------------------------------------------------------
  // 32824 and 32839: the find dialog, made once and then only given the focus.
  void OnEditFind();
  // The dialog's "查找下一处": its text and boxes taken, then FindNext.
  void OnFindDialogNext();
  // One find step with the view's settings and its messages.
  void FindNext();
  CSourceFindDlg* find_dialog() const;
  SourceFindState& find_state() { return find_; }
  // 32862 查找所有(小样中): the find-all dialog, then the source pass with its text.
  void OnFindAllInSource();
  // What the dialog's OK does with its text (GBK): the application's find-all text, the view
  // prepared, and the page view's source pass started.
  void OnFindAllInSource(const std::string& gbk_text);
  void StartFindAll(const std::string& gbk_pattern);
  void ResetToTop();
  void ResetFindAllCursor() { find_all_->Reset(); }
  // The next hit of the find-all run as a source-side mark; class -1 at the end.
  void FindAllStep(MarkRecord& record);
  int GetLineCount() { return editor().LineCount(); }
  int GetCharCount() { return static_cast<int>(editor().layout().GetCharCount()); }
  int CaretLine() const { return session_->editor().caret_line(); }

  // --- corrections ------------------------------------------------------------------------
  // The correction menu (175) for the report pane's current mark: the mark's suggestions as
  // items "改为:( ... )" at the mouse cursor; "小样修改窗口中没有选中文字!" without a selection.
  void ShowCorrectionMenu(const MarkRecord& record);
  // Commands 32980 to 32984: suggestion 1 to 5 of the last correction menu.
  void OnApplySuggestion1() { ApplySuggestion(m_szSuggestions[1]); }
  void OnApplySuggestion2() { ApplySuggestion(m_szSuggestions[2]); }
  void OnApplySuggestion3() { ApplySuggestion(m_szSuggestions[3]); }
  void OnApplySuggestion4() { ApplySuggestion(m_szSuggestions[4]); }
  void OnApplySuggestion5() { ApplySuggestion(m_szSuggestions[5]); }
  // The page view goes to its first mark at or after its caret, then the selection is replaced
  // by `text` (GBK) and the new text selected. The clipboard is not touched; a note
  // ("应在<...>") changes nothing.
  void ApplySuggestion(const std::string& text);
  // The selection replaced by `text` (GBK, at most 63 bytes), the new text selected; the
  // clipboard is not touched (the page view's rewrite from the suggestion popup).
  void ReplaceSelection(const std::string& text);
  const SuggestionBuffer& suggestions() const { return m_szSuggestions; }
  // The library's suggestions for a selected text (KorvSuggest unless replaced).
  void SetSuggestFunction(SuggestFunction suggest) { suggest_ = std::move(suggest); }
  // Runs a pop-up menu at a screen point and gives the chosen action (QMenu::exec unless
  // replaced, as tests do).
  using MenuExec = std::function<QAction*(QMenu& menu, const QPoint& at)>;
  void SetMenuExec(MenuExec exec) { menu_exec_ = std::move(exec); }

  // A zoom click: the editor font two pixels larger or smaller.
  void ZoomFont(bool zoom_in);
  // The editor font at `height` pixels, the text laid out again.
  void SetEditorFont(int height);

  QSize sizeHint() const override { return {400, 500}; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;

 private:
  // After any change: scroll bars, caret blink restarted, repaint.
  void Refresh();
  void SyncScrollBars();
  // Shows a failed edit's message.
  void Report(const Status& status);
  // Text typed or committed by an input method (UTF-8).
  void TypeText(const QString& text);
  void ApplyFont();
  // Lays the text out again when the pane changed its wrap width while a text was loading.
  void RelayoutAfterLoad();
  void UpdateCursor();
  void Init(SaveTimer* timer);
  // Runs `menu` at `at` and carries out the chosen item: a suggestion here, any other command
  // through the window.
  void RunMenu(QMenu& menu, const QPoint& at);
  void AddSuggestionItems(QMenu& menu, const std::vector<SuggestionItem>& items);

  std::unique_ptr<SourceViewHost> owned_host_;
  SourceViewHost& host_;
  std::unique_ptr<QtSaveTimer> own_timer_;
  std::unique_ptr<SourceSession> session_;
  int m_nFontHeight = 16;
  QFont font_;
  LineImageCache lines_;
  QTimer blink_;
  bool caret_on_ = true;
  bool syncing_ = false;
  bool rewrap_pending_ = false;  // the wrap width changed while the session was not ready
  SourceLocator locator_;
  SourceFindState find_;
  std::unique_ptr<FindAllCursor> find_all_;
  QPointer<CSourceFindDlg> m_pFindDialog;
  SuggestionBuffer m_szSuggestions;
  SuggestFunction suggest_;
  MenuExec menu_exec_;
  QCursor zoom_in_cursor_;
  QCursor zoom_out_cursor_;
};

}  // namespace quorvex
