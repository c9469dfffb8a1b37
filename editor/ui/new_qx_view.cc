/*
 * Turns Qt events and window commands into calls on the editor held by session_, then uses Refresh
 * to bring scroll bars, caret and pixels back in step with it. Edits return a Status that goes to
 * Report. While the session is not ready, input is refused and a changed wrap width is noted in
 * rewrap_pending_, which RelayoutAfterLoad makes good later. Find, find-all, locating and
 * suggestions keep their state between calls in find_, find_all_, locator_ and m_szSuggestions.
 * Init creates the session, so it has to run before anything calls editor().
 */
#include "editor/ui/new_qx_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "document/command_table.h"
#include "document/frame_title.h"
#include "editor/clipboard_text.h"
#include "editor/editor_messages.h"
#include "editor/editor_dialog_logic.h"
#include "editor/line_painter.h"
#include "editor/source_mark_lookup.h"
#include "editor/ui/auto_save_dlg.h"
#include "editor/ui/edit_font_size_dlg.h"
#include "editor/ui/source_find_dlg.h"
#include "editor/ui/zoom_cursors.h"
#include "lexicon/korv_api.h"
#include "page/glyph_font.h"
#include "platform/gbk.h"
#include "platform/ui/qt_canvas.h"

namespace quorvex {

namespace {

constexpr int kBlinkMs = 530;
constexpr int kZoomIn = 1;
constexpr int kZoomOut = 2;

}  // namespace

// --- QtSaveTimer ----------------------------------------------------------------------------

QtSaveTimer::QtSaveTimer(QObject* parent) : QObject(parent) {
  connect(&timer_, &QTimer::timeout, this, &QtSaveTimer::Tick);
}

void QtSaveTimer::Start(int64_t period_ms) {
  // QTimer takes its interval as an int of milliseconds. A longer period is capped at INT32_MAX,
  // about 24.8 days, where a plain cast could turn it negative.
  timer_.start(static_cast<int>(std::min<int64_t>(period_ms, INT32_MAX)));
}

void QtSaveTimer::Stop() { timer_.stop(); }

// --- CNewQXView -----------------------------------------------------------------------------

CNewQXView::CNewQXView(SourceViewHost& host, SaveTimer* timer, QWidget* parent)
    : QAbstractScrollArea(parent), host_(host) {
  Init(timer);
}

CNewQXView::CNewQXView(std::unique_ptr<SourceViewHost> host, QWidget* parent)
    : QAbstractScrollArea(parent), owned_host_(std::move(host)), host_(*owned_host_) {
  Init(nullptr);
}

void CNewQXView::Init(SaveTimer* timer) {
  if (!timer) {
    own_timer_ = std::make_unique<QtSaveTimer>();
    // The lambda reads session_, which is still null at this point. That is fine because a tick
    // arrives through the event loop, after Init has created the session. When the caller supplies
    // a timer, no tick is connected here.
    connect(own_timer_.get(), &QtSaveTimer::Tick, this, [this] { session_->OnTimer(); });
    timer = own_timer_.get();
  }
  session_ = std::make_unique<SourceSession>(host_, *timer);
  // The cursor is built on the store inside the session's editor, so it is made after the session.
  // Being declared later in the class, it is also destroyed first.
  find_all_ = std::make_unique<FindAllCursor>(session_->editor().store());
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Qt no longer clears the background before a paint, so paintEvent must itself fill the whole
  // dirty rectangle.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only while a button is held, and the cursor would not
  // follow a change of the zoom tool.
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // Bars that are always shown keep the viewport's size independent of the scroll ranges. If they
  // came and went with the text, an edit could resize the viewport and so change the wrap width.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  suggest_ = [](const char* word, char* buffer80) { return KorvSuggest(word, buffer80); };
  menu_exec_ = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
  zoom_in_cursor_ = ZoomCursor(true);
  zoom_out_cursor_ = ZoomCursor(false);
  // A stored size below kMinZoomFont is raised for this view; the host's own value is left as it
  // is.
  m_nFontHeight = std::max(kMinZoomFont, host_.EditorFontSize());
  ApplyFont();
  blink_.setInterval(kBlinkMs);
  connect(&blink_, &QTimer::timeout, this, [this] {
    caret_on_ = !caret_on_;
    viewport()->update();
  });
}

// Stops auto-save while the session and the timer both still exist. A timer supplied by the caller
// may live on after the view.
CNewQXView::~CNewQXView() { session_->auto_saver().Stop(); }

// Takes the height from m_nFontHeight, so that must be set first. A height of 16 gives cells 8
// wide, 15 gives 7, and the lower bound keeps a cell at least one pixel wide.
void CNewQXView::ApplyFont() {
  font_ = QFont(TypefaceFamily(Typeface::Song, true));
  font_.setPixelSize(m_nFontHeight);
  // Cells of half the height: the canvas stretches every glyph to exactly its cells.
  editor().SetFontMetrics(std::max(1, m_nFontHeight / 2), m_nFontHeight);
  editor().SetClientSize(viewport()->width(), viewport()->height());
}

void CNewQXView::OnInitialUpdate() {
  ApplyFont();
  session_->OnInitialUpdate();
  RelayoutAfterLoad();
  Refresh();
}

// Loading a text moves the page column, and the resize that brings arrives while the session
// is not ready: the paragraph table then still has the lines of the old width.
void CNewQXView::RelayoutAfterLoad() {
  // While the session is still not ready the flag stays set, so a later call can do the work. With
  // nothing pending the call costs nothing, which lets the open and close commands make it
  // unconditionally.
  if (!rewrap_pending_ || session_->not_ready()) return;
  rewrap_pending_ = false;
  SourceEditor& e = editor();
  if (!e.HasText()) return;
  // The caret is kept as a text offset because Reformat moves the line breaks: a line and column
  // would point elsewhere afterwards, the offset does not. The selection is dropped before the new
  // layout, and the view scrolls to the caret last, once its new line is known.
  const TextOffset caret = e.caret_pos();
  e.ClearSelection();
  Report(e.Reformat());
  e.SetCaret(caret);
  e.EnsureCaretVisible();
}

// Changes this view alone. The callers here, ZoomFont and OnEditorFontSize, store the height with
// the host before they call it.
void CNewQXView::SetEditorFont(int height) {
  const TextOffset caret = editor().caret_pos();
  editor().ClearSelection();
  m_nFontHeight = height;
  ApplyFont();
  if (editor().HasText()) {
    Report(editor().Reformat());
    editor().SetCaret(caret);
    editor().EnsureCaretVisible();
  }
  Refresh();
}

void CNewQXView::ZoomFont(bool zoom_in) {
  // The step starts from the host's stored size rather than from m_nFontHeight.
  const int height = ZoomFontHeight(host_.EditorFontSize(), zoom_in);
  host_.SetEditorFontSize(height);
  SetEditorFont(height);
}

void CNewQXView::Report(const Status& status) { session_->Report(status); }

void CNewQXView::SyncScrollBars() {
  // setRange and setValue call scrollContentsBy at once. Without this flag the first change would
  // send the bars' half-updated values back to the editor, for instance the new top line together
  // with the old left column.
  syncing_ = true;
  SourceEditor& e = editor();
  verticalScrollBar()->setRange(0, e.MaxTopLine());
  verticalScrollBar()->setPageStep(e.VisibleLines());
  verticalScrollBar()->setValue(e.top_line());
  verticalScrollBar()->setEnabled(e.MaxTopLine() > 0);
  // A negative column limit is treated as 0, which leaves the bar with an empty range and
  // disabled.
  const int max_left = std::max(0, e.max_left_col());
  horizontalScrollBar()->setRange(0, max_left);
  horizontalScrollBar()->setPageStep(8);
  horizontalScrollBar()->setValue(e.left_col());
  horizontalScrollBar()->setEnabled(max_left > 0);
  syncing_ = false;
}

// The caret is switched on and the blink interval started afresh, so it stays visible while the
// user types and first goes dark 530 ms after the last change. updateMicroFocus makes the input
// method ask for the caret rectangle again, so its window follows the caret.
void CNewQXView::Refresh() {
  SyncScrollBars();
  caret_on_ = true;
  if (hasFocus()) blink_.start();
  viewport()->update();
  updateMicroFocus();
}

void CNewQXView::scrollContentsBy(int, int) {
  if (syncing_) return;
  // The deltas Qt passes are ignored: the editor scrolls by lines and columns, and the bars hold
  // those as absolute values.
  editor().ScrollTo(verticalScrollBar()->value(), horizontalScrollBar()->value());
  viewport()->update();
}

void CNewQXView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), Qt::white);
  SourceEditor& e = editor();
  if (!e.HasText()) return;
  const QRect clip = event->rect();
  // The colours of this paint: one sorted table of the source-side marks.
  const std::vector<const MarkBlock*> blocks = host_.SourceMarkBlocks();
  const SourceMarkLookup marks(blocks);
  const LineMetrics metrics{e.char_width(), e.font_height()};
  const int pitch = e.line_pitch();
  // Lines are drawn whole from their first cell and the viewport cuts off the left part. With
  // left_col 10 and cells 8 wide, drawing starts at x = -80.
  const int x0 = -e.left_col() * e.char_width();
  const int last = std::min(e.LineCount() - 1, e.top_line() + e.client_height() / pitch + 1);
  LineText line;
  for (int i = std::max(0, e.top_line()); i <= last; ++i) {
    const int y = (i - e.top_line()) * pitch;
    // QRect::bottom() is the last row inside the rectangle, hence the different comparisons. A
    // line at y 40 with pitch 20 covers rows 40 to 59: it is skipped when the clip ends at row 39
    // or begins at row 60.
    if (y > clip.bottom() || y + pitch <= clip.top()) continue;
    e.GetLineText(i, marks.empty() ? nullptr : &marks, &line);
    // The image comes from the line cache without any selection in it, so selecting text does not
    // force the line to be rendered again. Line-end marks are left out while printing.
    lines_.Draw(painter, x0, y, pitch, line, metrics, &CGlyphFontSet::Instance(), !session_->printing());
    int32_t from = 0, to = 0;
    if (e.SelectedCells(i, &from, &to)) {
      painter.save();
      // This mode inverts the pixels already there, so the selection must be painted after the
      // line. Cells 2 to 5 at width 8 invert 24 pixels starting at x0 + 16. save and restore keep
      // the mode from reaching the next line.
      painter.setCompositionMode(QPainter::RasterOp_NotDestination);
      painter.fillRect(QRect(x0 + from * e.char_width(), y, (to - from) * e.char_width(), pitch), Qt::black);
      painter.restore();
    }
  }
  // Drawn after the lines, whose opaque images would otherwise cover it.
  if (caret_shown()) painter.fillRect(QRect(e.caret_x(), e.caret_y(), 2, e.font_height()), Qt::black);
  host_.ShowPageCaret();
}

// The common way in for typed characters, tabs, input-method commits and pasted text. The whole
// string is converted to GBK before the editor is touched, so text that fails to convert gives a
// message and inserts nothing, not even its valid part.
void CNewQXView::TypeText(const QString& text) {
  if (text.isEmpty()) return;
  std::string gbk;
  Status status = ClipboardToSource(text.toStdString(), &gbk);
  if (!status.ok()) {
    host_.prompter().Message(status.message(), "", PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  Report(editor().InsertText(gbk));
  Refresh();
}

bool CNewQXView::event(QEvent* event) {
  // Tab is a character of the text, not a move of the focus.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // QWidget's own event handling would use the key to move the focus, so it is caught before
    // that. With Ctrl or Alt held it still goes to the base class, and Shift+Tab arrives as
    // Key_Backtab, which is not caught here.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

// Tries the key in stages: caret keys, Delete and Escape are collected in `key` and sent to
// OnKeyDown; Backspace, Enter and Tab act at once; then come the clipboard shortcuts, and last
// printable text. Whatever is left goes to the base class. Shift is passed on to OnKeyDown, while
// Ctrl changes the meaning of Home and End only.
void CNewQXView::keyPressEvent(QKeyEvent* event) {
  if (session_->not_ready()) return QAbstractScrollArea::keyPressEvent(event);
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  std::optional<EditorKey> key;
  switch (event->key()) {
    case Qt::Key_Up: key = EditorKey::kUp; break;
    case Qt::Key_Down: key = EditorKey::kDown; break;
    case Qt::Key_Left: key = EditorKey::kLeft; break;
    case Qt::Key_Right: key = EditorKey::kRight; break;
    case Qt::Key_Home: key = ctrl ? EditorKey::kCtrlHome : EditorKey::kHome; break;
    case Qt::Key_End: key = ctrl ? EditorKey::kCtrlEnd : EditorKey::kEnd; break;
    case Qt::Key_PageUp: key = EditorKey::kPageUp; break;
    case Qt::Key_PageDown: key = EditorKey::kPageDown; break;
    case Qt::Key_Delete: key = EditorKey::kDelete; break;
    case Qt::Key_Escape:
      // Escape puts away a zoom tool and is then still passed to the editor.
      if (host_.PageMouseTool() == kZoomIn || host_.PageMouseTool() == kZoomOut) {
        host_.SetPageMouseTool(0);
        UpdateCursor();
      }
      key = EditorKey::kEscape;
      break;
    case Qt::Key_Backspace:
      Report(editor().Backspace());
      Refresh();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Report(editor().Enter());
      Refresh();
      return;
    case Qt::Key_Tab:
      TypeText(QStringLiteral("\t"));
      return;
    default:
      break;
  }
  if (key) {
    Report(editor().OnKeyDown(*key, shift));
    Refresh();
    return;
  }
  // The clipboard keys, where no window shortcut took them first.
  if (event->matches(QKeySequence::Copy)) return OnEditCopy();
  if (event->matches(QKeySequence::Cut)) return OnEditCut();
  if (event->matches(QKeySequence::Paste)) return OnEditPaste();
  const QString text = event->text();
  // Ctrl and Alt combinations are left for shortcuts. The isPrint test keeps out keys whose text
  // is a control character.
  if (!text.isEmpty() && !ctrl && !(event->modifiers() & Qt::AltModifier) && text.at(0).isPrint()) {
    TypeText(text);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void CNewQXView::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text is inserted; text still being composed is not drawn by the view. An event
  // without a commit carries an empty string, which TypeText ignores.
  if (!session_->not_ready()) TypeText(event->commitString());
  event->accept();
}

QVariant CNewQXView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
    const SourceEditor& e = session_->editor();
    // The editor counts from the viewport's corner, Qt expects the widget's, so the viewport's
    // position is added.
    return QRect(e.caret_x(), e.caret_y(), 2, e.font_height()).translated(viewport()->pos());
  }
  if (query == Qt::ImEnabled) return true;
  return QAbstractScrollArea::inputMethodQuery(query);
}

void CNewQXView::UpdateCursor() {
  const int tool = host_.PageMouseTool();
  viewport()->setCursor(tool == kZoomIn ? zoom_in_cursor_ : tool == kZoomOut ? zoom_out_cursor_ : QCursor(Qt::IBeamCursor));
}

void CNewQXView::mousePressEvent(QMouseEvent* event) {
  const int tool = host_.PageMouseTool();
  if (event->button() == Qt::RightButton) {
    // A right click cancels a zoom tool of the page view.
    if (tool == kZoomIn || tool == kZoomOut) {
      host_.SetPageMouseTool(0);
      UpdateCursor();
      event->accept();
      return;
    }
    return QAbstractScrollArea::mousePressEvent(event);
  }
  if (event->button() != Qt::LeftButton || session_->not_ready()) return;
  setFocus(Qt::MouseFocusReason);
  host_.ShowSourceWindowKind();
  // A zoom click returns before MouseDown, so it neither moves the caret nor starts a drag, and
  // the later moves and release do not select text. The view has taken the focus by then.
  if (tool == kZoomIn || tool == kZoomOut) {
    ZoomFont(tool == kZoomIn);
    return;
  }
  const QPoint p = event->position().toPoint();
  editor().MouseDown(p.x(), p.y());
  Refresh();
}

void CNewQXView::mouseMoveEvent(QMouseEvent* event) {
  // The tool belongs to the host and can change outside this view, so the cursor is checked on
  // each move, before the test for a drag.
  UpdateCursor();
  if (!(event->buttons() & Qt::LeftButton) || !editor().dragging()) return;
  const QPoint p = event->position().toPoint();
  editor().MouseMove(p.x(), p.y());
  Refresh();
}

void CNewQXView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  editor().MouseUp();
  Refresh();
}

void CNewQXView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  if (session_->not_ready()) return;
  Refresh();
}

void CNewQXView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // Stopped even when the session is not ready. The caret itself vanishes because caret_shown()
  // also asks for the focus, which takes the repaint at the end.
  blink_.stop();
  if (session_->not_ready()) return;
  // A menu or a popup opened over the view keeps the selection for its commands.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason &&
      editor().HasSelection()) {
    // The anchor is read before ClearSelection, and the caret returns to that end of the
    // selection, not to the end where the drag or key movement stopped.
    const TextOffset anchor = editor().anchor().m_pos;
    editor().ClearSelection();
    editor().SetCaret(anchor);
  }
  host_.ResetStatusBar();
  viewport()->update();
}

void CNewQXView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  SourceEditor& e = editor();
  const bool rewrap = e.SetClientSize(viewport()->width(), viewport()->height());
  if (session_->not_ready()) {
    // The flag accumulates: of several resizes during a load, a later one that leaves the wrap
    // width alone must not wipe out an earlier one that changed it.
    rewrap_pending_ = rewrap_pending_ || rewrap;
    return;
  }
  if (rewrap && e.HasText()) {
    // Same order as in RelayoutAfterLoad: offset saved, selection dropped, text wrapped anew,
    // caret put back.
    const TextOffset caret = e.caret_pos();
    e.ClearSelection();
    Report(e.Reformat());
    e.SetCaret(caret);
    e.EnsureCaretVisible();
  } else {
    e.ScrollTo(e.top_line(), e.left_col());
  }
  Refresh();
}

void CNewQXView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu key opens the menu 5 pixels into the client area.
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(5, 5))
                                                                   : event->globalPos();
  QMenu menu(this);
  for (const SourceMenuEntry& entry : host_.ContextMenuEntries()) {
    // Id 0 stands for a separator, which is why RunMenu also treats 0 as nothing to run.
    if (entry.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(entry.text));
    action->setEnabled(entry.enabled);
    action->setData(entry.id);
  }
  // Fills m_szSuggestions as well as the items. The menu carries ids alone, and OnCommand later
  // takes the text from that buffer, so it has to be filled before the menu runs.
  const ContextSuggestions suggestions = ContextMenuSuggestions(editor(), suggest_, &m_szSuggestions);
  if (suggestions.separator) menu.addSeparator();
  AddSuggestionItems(menu, suggestions.items);
  if (menu.isEmpty()) return;
  RunMenu(menu, at);
}

void CNewQXView::AddSuggestionItems(QMenu& menu, const std::vector<SuggestionItem>& items) {
  for (const SuggestionItem& item : items) {
    // Suggestions are held in GBK and converted just for display; the buffer keeps the bytes that
    // go into the text.
    QAction* action = menu.addAction(QString::fromStdString(gbk::ToUtf8(item.text)));
    action->setData(item.id);
  }
}

void CNewQXView::RunMenu(QMenu& menu, const QPoint& at) {
  // Gives null when the menu is dismissed without a choice.
  QAction* chosen = menu_exec_(menu, at);
  if (!chosen) return;
  const int id = chosen->data().toInt();
  // The five suggestion ids are carried out here because their texts live in this view. Any other
  // id goes to the host, including this view's own edit commands. For example, kApplySuggestion1 +
  // 2 reaches OnApplySuggestion3, which takes m_szSuggestions[3].
  if (id >= kApplySuggestion1 && id < kApplySuggestion1 + 5) {
    OnCommand(id);
  } else if (id != 0) {
    host_.RunCommand(id);
  }
}

void CNewQXView::ShowCorrectionMenu(const MarkRecord& record) {
  // Replaces the suggestions of any earlier menu, so the ids chosen below refer to this mark.
  const CorrectionMenu correction = CorrectionMenuForMark(editor(), record, &m_szSuggestions);
  if (correction.no_selection) {
    host_.prompter().Message(std::string(kNoSelectedText), kProductCaption, PromptButtons::kOk, PromptIcon::kNone);
    return;
  }
  QMenu menu(this);
  menu.setTitle(QStringLiteral("自动修改菜单"));
  menu.addSeparator();
  AddSuggestionItems(menu, correction.items);
  RunMenu(menu, QCursor::pos());
}

void CNewQXView::ApplySuggestion(const std::string& text) {
  // The page view's move may show a message, which takes the focus: the selection is kept.
  const TextOffset anchor = editor().anchor().m_pos, extent = editor().extent().m_pos;
  const bool selected = editor().HasSelection();
  host_.GoToFirstPageMark();
  // Undoes what focusOutEvent does when a message takes the focus: it clears the selection and
  // leaves a bare caret. Passing anchor and extent in their old order keeps the selection's
  // direction. If nothing was selected at the start, nothing is selected now.
  if (selected && !editor().HasSelection()) editor().SelectRange(anchor, extent);
  ReplaceSelection(text);
}

void CNewQXView::ReplaceSelection(const std::string& text) {
  if (session_->not_ready() || !NeedSource()) return;
  // The namespace is spelled out because the plain name would find this member function and hide
  // the free one. The same holds for FindNext, StartFindAll, ResetToTop and FindAllStep below.
  Report(quorvex::ReplaceSelection(editor(), text));
  editor().EnsureCaretVisible();
  Refresh();
}

// --- find ---------------------------------------------------------------------------------

namespace {

// FindNext's view of the view's find dialog (none: nothing to focus or close).
class ViewFindDialogLink final : public FindDialogLink {
 public:
  explicit ViewFindDialogLink(CSourceFindDlg* dialog) : dialog_(dialog) {}
  void FocusDialog() override {
    if (!dialog_) return;
    dialog_->activateWindow();
    dialog_->edit()->setFocus();
  }
  void DestroyDialog() override {
    if (!dialog_) return;
    dialog_->close();
  }
  bool MatchCase() const override { return dialog_ && dialog_->match_case(); }
  bool WholeWord() const override { return dialog_ && dialog_->whole_word(); }

 private:
  // The dialog deletes itself on closing, and a QPointer then becomes null where a raw pointer
  // would dangle. Each method tests it; without a dialog both options read as false.
  QPointer<CSourceFindDlg> dialog_;
};

}  // namespace

CSourceFindDlg* CNewQXView::find_dialog() const { return m_pFindDialog.data(); }

void CNewQXView::OnEditFind() {
  // At most one dialog is tracked: a second request skips the construction and raises the existing
  // one.
  if (!m_pFindDialog) {
    auto* dialog = new CSourceFindDlg(
        QString::fromStdString(gbk::ToUtf8(find_.m_strFind)), [this] { OnFindDialogNext(); },
        [this] {
          find_.m_bFindDlgClosed = true;
          find_.m_bFindBegun = false;
        },
        this);
    // Deletion on close empties m_pFindDialog, so the next request builds a new dialog, which
    // starts with the text remembered in find_.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_pFindDialog = dialog;
    find_.m_bFindDlgClosed = false;
    dialog->show();
  }
  m_pFindDialog->activateWindow();
  m_pFindDialog->edit()->setFocus();
  // Runs for a reused dialog too: each request begins a new search and decides afresh whether it
  // starts at the top.
  find_.m_bFindBegun = false;
  find_.m_bSearchFromTop = SearchStartsAtTop(editor());
}

void CNewQXView::OnFindDialogNext() {
  if (!m_pFindDialog) return;
  std::string text;
  // Done before find_ is touched, so text that GBK cannot hold leaves the previous search settings
  // in place.
  if (const Status status = gbk::FromUtf8(m_pFindDialog->text().toStdString(), &text); !status.ok()) {
    host_.prompter().Message("“" + m_pFindDialog->text().toStdString() + "”中有不能用GB码表示的字符。", kProductCaption,
                             PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  find_.m_strPrevFind = find_.m_strFind;
  find_.m_strFind = text;
  // A new text starts a new search. The selection, perhaps the last hit, is cleared before
  // SearchStartsAtTop looks at the editor. With the same text the search keeps its starting mode
  // and goes on from where it was.
  if (find_.m_strFind != find_.m_strPrevFind) {
    editor().ClearSelection();
    find_.m_bSearchFromTop = SearchStartsAtTop(editor());
  }
  // The search reads its options from find_, so they are copied from the dialog before FindNext
  // runs.
  find_.m_bFindBegun = true;
  find_.m_bMatchCase = m_pFindDialog->match_case();
  find_.m_bWholeWord = m_pFindDialog->whole_word();
  FindNext();
}

void CNewQXView::FindNext() {
  if (session_->not_ready()) return;
  // The link is made even without a dialog, so FindNext also works as a plain command; focus and
  // close requests then do nothing.
  ViewFindDialogLink dialog(m_pFindDialog.data());
  quorvex::FindNext(editor(), find_, host_.prompter(), session_->path(), &dialog);
  Refresh();
}

void CNewQXView::OnFindAllInSource() {
  if (!NeedSource()) return;
  std::string text;
  if (!host_.AskFindAllText(&text) || text.empty()) return;
  OnFindAllInSource(text);
}

void CNewQXView::OnFindAllInSource(const std::string& gbk_text) {
  host_.SetFindAllText(gbk_text);
  StartFindAll(gbk_text);
  // Comes last because FindAllStep reads the pattern that StartFindAll puts in find_.
  host_.StartFindAllInSource();
}

void CNewQXView::StartFindAll(const std::string& gbk_pattern) {
  quorvex::StartFindAll(editor(), find_, gbk_pattern);
  Refresh();
}

void CNewQXView::ResetToTop() {
  quorvex::ResetToTop(editor());
  Refresh();
}

void CNewQXView::FindAllStep(MarkRecord& record) {
  if (session_->not_ready() || !NeedSource()) {
    // When no step can be made the record is still marked as the end, so a caller that loops until
    // End stops.
    record.markClass = ClassValue(MarkClass::End);
    return;
  }
  quorvex::FindAllStep(editor(), find_, *find_all_, host_.FindAllMark(), record);
  Refresh();
}

// --- commands -------------------------------------------------------------------------------

bool CNewQXView::OnCommand(int id) {
  // The page view and the report pane pass these on whatever their own state: the view's own
  // state decides, as its menu item shows it.
  if (const CommandSpec* c = FindCommand(id); c && c->owner == CommandOwner::kSourceView && c->has_update) {
    CommandState state;
    OnUpdateCommand(id, state);
    // A disabled command returns true like one that ran: it is this view's command, it just has no
    // effect now.
    if (!state.enabled) return true;
  }
  switch (id) {
    case cmd::kEditCopy: OnEditCopy(); return true;
    case cmd::kEditCut: OnEditCut(); return true;
    case cmd::kEditPaste: OnEditPaste(); return true;
    case cmd::kEditDelete: OnEditDelete(); return true;
    case cmd::kFileSave: OnFileSave(); return true;
    case cmd::kFileSaveAs: OnFileSaveAs(); return true;
    case cmd::kHistoryPush: OnHistoryPush(); return true;
    case cmd::kHistoryPop: OnHistoryPop(); return true;
    case cmd::kSetAutoSave: OnSetAutoSave(); return true;
    case cmd::kEditorFontSize: OnEditorFontSize(); return true;
    case cmd::kOpenOtherSource: OnOpenOtherSource(); return true;
    case cmd::kCloseSource: OnCloseSource(); return true;
    case cmd::kKeyUp: OnCaretKeyCommand(EditorKey::kUp); return true;
    case cmd::kKeyDown: OnCaretKeyCommand(EditorKey::kDown); return true;
    case cmd::kKeyLeft: OnCaretKeyCommand(EditorKey::kLeft); return true;
    case cmd::kKeyRight: OnCaretKeyCommand(EditorKey::kRight); return true;
    case cmd::kKeyHome: OnCaretKeyCommand(EditorKey::kHome); return true;
    case cmd::kKeyEnd: OnCaretKeyCommand(EditorKey::kEnd); return true;
    case cmd::kKeyPageUp: OnCaretKeyCommand(EditorKey::kPageUp); return true;
    case cmd::kKeyPageDown: OnCaretKeyCommand(EditorKey::kPageDown); return true;
    case cmd::kKeyCtrlHome: OnCaretKeyCommand(EditorKey::kCtrlHome); return true;
    case cmd::kKeyCtrlEnd: OnCaretKeyCommand(EditorKey::kCtrlEnd); return true;
    case cmd::kNextLocation: OnNextLocation(); return true;
    case cmd::kFindInPage:
    case cmd::kFindInSource: OnEditFind(); return true;
    case cmd::kFindAllInSource: OnFindAllInSource(); return true;
    case kApplySuggestion1: OnApplySuggestion1(); return true;
    case kApplySuggestion1 + 1: OnApplySuggestion2(); return true;
    case kApplySuggestion1 + 2: OnApplySuggestion3(); return true;
    case kApplySuggestion1 + 3: OnApplySuggestion4(); return true;
    case kApplySuggestion1 + 4: OnApplySuggestion5(); return true;
    default: break;
  }
  // The rest of the source view's own commands.
  const CommandSpec* spec = FindCommand(id);
  // Reports whether the id belongs to the source pane although nothing was run for it. An id
  // absent from the command table gives false.
  return spec && (spec->owner == CommandOwner::kSourceView || spec->owner == CommandOwner::kEachPane ||
                  InSet(spec->handled_by, Pane::kSource));
}

// Sets `enabled` for the listed ids and leaves the state untouched for others, so these keep what
// the caller put in. OnCommand asks here too, which makes a rule added here also block the command
// itself.
void CNewQXView::OnUpdateCommand(int id, CommandState& state) {
  switch (id) {
    case cmd::kEditCopy:
    case cmd::kEditCut:
    case cmd::kEditDelete:
      state.enabled = HasSelection();
      break;
    case cmd::kEditPaste:
      state.enabled = CanPaste();
      break;
    case cmd::kFileSave:
      state.enabled = CanSave();
      break;
    case cmd::kFileSaveAs:
      state.enabled = !session_->printing();
      break;
    // OnUpdateNeedSource.
    case cmd::kFindInSource:
    case cmd::kFindAllInSource:
    case cmd::kEditorFontSize:
    case cmd::kSetAutoSave:
    case cmd::kNextLocation:
    case cmd::kCloseSource:
      state.enabled = NeedSource();
      break;
    // OnUpdateDisable: the page view's mark commands while the source text has the focus.
    case cmd::kClearCurrentMark:
    case cmd::kToggleMarkColor:
    case cmd::kAddNewWord:
    case cmd::kDefineWrongWord:
      state.enabled = false;
      break;
    default:
      break;
  }
}

void CNewQXView::OnDocumentChanged(DocumentChanges changes) {
  // A repaint is enough: paintEvent reads the marks anew, and the cached line images need no
  // clearing since the mark classes are part of their key.
  if (changes & (change::kResults | change::kFindMarks | change::kSource)) viewport()->update();
}

bool CNewQXView::LocateMarkInSource(const MarkRecord& mark) {
  if (!editor().HasText()) return false;
  // locator_ keeps the places found, which OnNextLocation then steps through.
  const SourceLocator::Result r = locator_.LocateMarkInSource(editor(), mark);
  if (r.paragraph_too_long) Report(Status::Error(std::string(editor_messages::kRangeTooLong)));
  if (r.selected) Refresh();
  return r.selected;
}

bool CNewQXView::ReplaceMarkInSource(const MarkRecord& mark, const std::string& text) {
  if (session_->not_ready() || !NeedSource()) return false;
  // Whatever happens to be selected is never replaced: only the mark's own place.
  if (!LocateMarkInSource(mark)) {
    Report(Status::Error(std::string(editor_messages::kMarkNotInSource)));
    return false;
  }
  // Works on the selection LocateMarkInSource has just made, so nothing may change the selection
  // between the two.
  ReplaceSelection(text);
  return true;
}

void CNewQXView::OnNextLocation() {
  // A negative cursor means there is no kept place to move to.
  if (locator_.cursor() < 0) return;
  if (locator_.OnNextLocation(editor())) Refresh();
  host_.ShowPageCaret();
}

bool CNewQXView::CanPaste() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return NeedSource() && data && data->hasText();
}

void CNewQXView::OnEditCopy() {
  std::string gbk;
  Status status = editor().GetSelectionText(&gbk);
  Report(status);
  if (!editor().HasSelection()) return;
  QApplication::clipboard()->setText(QString::fromStdString(SourceToClipboard(gbk)));
}

void CNewQXView::OnEditCut() {
  if (!editor().HasSelection()) return;
  // Both limits before anything changes: a cut that could not delete copies nothing either.
  if (editor().SnapForward(editor().SelectionEnd()) - editor().SnapBack(editor().SelectionStart()) > TEXT_BLOCK_SIZE) {
    return Report(Status::Error(std::string(editor_messages::kDeleteTooLong)));
  }
  std::string gbk;
  // The text is read before it is deleted, and a failed read ends the cut with both the clipboard
  // and the text unchanged.
  Status status = editor().GetSelectionText(&gbk);
  if (!status.ok()) return Report(status);
  QApplication::clipboard()->setText(QString::fromStdString(SourceToClipboard(gbk)));
  Report(editor().DeleteSelection());
  Refresh();
}

void CNewQXView::OnEditPaste() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  // Pasting takes the same path as typing, so an unconvertible clipboard gives the same message
  // and leaves the text alone.
  TypeText(data->text());
}

void CNewQXView::OnEditDelete() {
  Report(editor().DeleteSelection());
  Refresh();
}

void CNewQXView::OnFileSave() {
  // Tested here as well because a direct call does not pass through the check in OnCommand.
  if (!session_->printing()) session_->SaveText();
}

void CNewQXView::OnFileSaveAs() {
  if (!session_->printing()) session_->SaveTextAs();
}

void CNewQXView::OnSetAutoSave() {
  if (!NeedSource()) return;
  CAutoSaveDlg dialog(session_->auto_saver().minutes(), session_->auto_saver().on(), host_.prompter(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  session_->ApplyAutoSave(dialog.m_bEnabled, dialog.m_nMinutes);
}

void CNewQXView::OnEditorFontSize() {
  if (!NeedSource()) return;
  CEditFontSizeDlg dialog(m_nFontHeight, this);
  // OK without a selected entry counts as a cancel. That can happen when the current height is not
  // in the list, as with 40, since the dialog then opens with nothing selected.
  if (dialog.exec() != QDialog::Accepted || !dialog.selected()) return;
  const int height = *dialog.selected();
  // An unchanged height skips a needless new layout, which would also drop the selection.
  if (height == m_nFontHeight) return;
  host_.SetEditorFontSize(height);
  SetEditorFont(height);
}

void CNewQXView::OnOpenOtherSource() {
  if (session_->OnOpenOtherSource()) ApplyFont();
  RelayoutAfterLoad();
  Refresh();
}

void CNewQXView::OnCloseSource() {
  session_->OnCloseSource();
  RelayoutAfterLoad();
  Refresh();
}

void CNewQXView::OnCaretKeyCommand(EditorKey key) {
  if (session_->not_ready()) return;
  // Passing false for shift means these commands move the caret without extending a selection.
  Report(editor().OnKeyDown(key, false));
  Refresh();
}

// Both then find on with the current find settings (nothing without a find text).
void CNewQXView::OnHistoryPush() {
  // The caret is pushed before FindNext can move it to a hit.
  session_->PushCaretHistory();
  FindNext();
}

void CNewQXView::OnHistoryPop() {
  session_->PopCaretHistory();
  FindNext();
}

}  // namespace quorvex
