// CQuorvexView: the page pane of a document window. It shows the current page of its page
// source on a grey background at a zoom that follows the window (fit width, fit page) or is
// fixed, scrolls, turns pages at the page edges, keeps a caret on one character, and offers
// the zoom tools and drag scrolling.
//
// Thin: the geometry (page/view_geometry.h), the drawing (page/page_painter.h), the caret
// walks (page/caret_walker.h) and the caret and paging decisions (page/caret_moves.h) live in
// the core; this class carries them out on the widget. Scroll positions and client sizes are
// device units (pixels); page points are page units.
//
// The check commands go to the window's run link (proof/ui/view_run_link.h), which drives the
// program's run controller. Members of parts not built yet (the suggestion popup and its leader
// line, the report window, the bottom text panel, the status text) are placeholders that do
// nothing yet.
#pragma once

#include <QAbstractScrollArea>
#include <QCursor>
#include <functional>
#include <vector>
#include <optional>

#include "document/document_pane.h"
#include "document/document_window.h"
#include "page/caret_moves.h"
#include "page/caret_walker.h"
#include "page/glyph_font.h"
#include "page/ui/page_print_job.h"
#include "page/page_source.h"
#include "page/view_geometry.h"
#include "platform/canvas.h"

class QMenu;

namespace quorvex {

struct MarkRecord;

// 0 move page / click character, 1 zoom-in tool, 2 zoom-out tool.
enum class MouseTool : int32_t { Move = 0, ZoomIn = 1, ZoomOut = 2 };

class CQuorvexView : public QAbstractScrollArea, public DocumentPane {
  Q_OBJECT

 public:
  // `source` and `glyphs` must outlive the view.
  explicit CQuorvexView(PageSource* source, const CGlyphFontSet* glyphs = &CGlyphFontSet::Instance(),
                        QWidget* parent = nullptr);
  ~CQuorvexView() override;

  // --- geometry ------------------------------------------------------------------------------
  // Recomputes zoom, scale, scroll sizes and centring offsets for the current client size.
  void RecalcPageLayout();
  int PageToDeviceX(int v, bool with_offset) const { return geometry_.PageToDeviceX(v, with_offset); }
  int PageToDeviceY(int v, bool with_offset) const { return geometry_.PageToDeviceY(v, with_offset); }
  int DeviceToPage(int d) const { return geometry_.DeviceToPage(d); }
  const PageGeometry& geometry() const { return geometry_; }
  const ScrollSizes& scroll_sizes() const { return scroll_; }
  // Applies a zoom command (32787 .. 32797): mode and factor, relayout, caret, repaint.
  void SetZoomCommand(int command_id);
  void SetMouseTool(bool zoom_in);
  void ZoomStep(MouseTool tool);
  MouseTool mouse_tool() const { return m_nMouseTool; }

  // Scroll position, device units.
  QPoint ScrollPosition() const;
  void ScrollToPosition(QPoint device);

  // --- caret and paging ----------------------------------------------------------------------
  // Shows the caret at the page point when a run is active or the caret lies on the current
  // page; returns the client point, or nullopt when the caret is hidden.
  std::optional<QPoint> ShowCaret(int x, int y);
  void ShowCaretAtCaretPoint();
  void SetCaretBox(int x, int y, int w, int h);
  void MoveCaretTo(int x, int y, int page, int w, int h);
  void GoToMark(const MarkRecord& mark);
  void OnCaretLeft();
  void OnCaretRight();
  void OnPageUpKey();
  void OnPageDownKey();
  // The paging commands 32798 .. 32801.
  void GoToPageCommand(int command_id);

  QPoint caret_point() const { return m_ptCaret; }
  int caret_page() const { return m_nCaretPage; }
  bool caret_visible() const { return caret_shown_; }
  // The caret's rectangle in client coordinates (empty while hidden).
  QRect caret_rect() const;

  // --- commands ------------------------------------------------------------------------------
  // Its own commands (the table's owner column) and the caret keys; those not built yet do nothing.
  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;
  // The page, the caret or the marks changed in the document: repaint.
  void OnDocumentChanged(DocumentChanges changes) override;

  // The context menu of a right click (tools, zoom, paging), each item enabled and checked
  // as its update handler says; the caller owns it.
  QMenu* BuildContextMenu(QWidget* parent);

  // Draws the current page as the view shows it (background, page, caret excluded) into a
  // painter whose coordinates are the view's scrolled device coordinates.
  void DrawPageInto(class QPainter* painter, const QRect& logical_area);

  // --- check runs ----------------------------------------------------------------------------
  // The receiver of the check commands (CheckKindOfCommand) and the question whether a run or
  // walk of this view is under way; both set by the window's run link, which outlives neither.
  void AttachRunCommands(CommandTarget* run_commands, std::function<bool()> run_active);
  // The caret point (page units), without moving the page: where the walk's mark lies.
  void set_caret_point(int x, int y) { m_ptCaret = QPoint(x, y); }

  // --- receivers of the page view's other commands ---------------------------------------------
  // `target` (not owned; it must outlive the view or be removed first) handles page-view
  // commands the view has no handler of its own for, and sets their menu state; receivers are
  // asked in the order added. The mark navigation and the report row come this way.
  void AddCommandTarget(CommandTarget* target);
  void RemoveCommandTarget(CommandTarget* target);
  // Drawn after the page in the view's scrolled device coordinates on every paint (the
  // suggestion popup's leader line); none: nothing.
  void SetPaintOverlay(std::function<void(QPainter&)> overlay) { paint_overlay_ = std::move(overlay); }

  // --- printing -------------------------------------------------------------------------------
  // "打印" (32825): pages of the page file printed as the view draws them (page/ui/page_print_job.h).
  PagePrintOutcome OnPrintPages();
  // What printing uses: the program's print choices, its print dialog, its prompter.
  void SetPrintSetup(const PagePrintSetup& setup) { print_setup_ = setup; }

  // --- the document window -----------------------------------------------------------------
  // The window the view stands in (not owned; null: a view of its own, as in tests).
  void SetDocumentWindow(DocumentWindow* window) { window_ = window; }
  // The page and zoom text of the main window's page pane.
  void UpdatePageStatus();
  std::string PageStatus() const;
  // 32869 and 32886: the window's report row and pane layout.
  void OnToggleReportPane();
  void OnCyclePaneLayout();

  // --- not built yet: placeholders that do nothing ------------------------------------------
  void DrawPopupLeaderLine() {}     // leader line of the suggestion popup
  void ShowReportWindow() {}        // floating report window
  void ShowBottomPanel() {}         // bottom text panel
  // m_bFindDlgClosed negated: the view's find dialog is open (asked of the find in page, which
  // sets the question; none: never). Saving the text waits for it to be closed.
  void SetFindDialogQuery(std::function<bool()> open) { find_dialog_open_ = std::move(open); }
  bool find_dialog_open() const { return find_dialog_open_ && find_dialog_open_(); }
  // m_bRunActive: a check run or walk of this view is under way.
  bool run_active() const { return run_active_ && run_active_(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void OnVerticalAction(int action);
  void LineScroll(bool down);
  void CreateNormalCaret();
  // Puts the caret on `cell`, reached by Left or Right, scrolling sideways to keep it in view.
  void PlaceSteppedCaret(const CaretCell& cell);
  void PlaceCaret(int x, int y);  // position and visibility, without repainting
  void RelayoutAndRepaint();
  void UpdateCursor();
  void ShowContextMenu(QPoint global);
  CaretWalker Walker() const;
  ViewState CurrentViewState() const;
  bool HasPage() const { return source_->page_memory() != nullptr && source_->page_count() > 0; }

  PageSource* source_;
  DocumentWindow* window_ = nullptr;
  const CGlyphFontSet* glyphs_;
  PageGeometry geometry_;
  ScrollSizes scroll_;
  QPoint m_ptCaret{0, 0};     // page units
  int m_nCaretPage = 0;
  QSize caret_size_{3, 14};   // device units
  bool caret_shown_ = false;
  QPoint m_caretPos;          // client point of the caret's top-left corner
  QPoint m_ptDrag;            // client units
  bool m_bArrowKeyScroll = false;
  MouseTool m_nMouseTool = MouseTool::Move;
  CommandTarget* run_commands_ = nullptr;
  std::function<bool()> run_active_;
  std::function<bool()> find_dialog_open_;
  bool m_bDragging = false;
  QCursor zoom_in_cursor_, zoom_out_cursor_;
  std::vector<CommandTarget*> command_targets_;
  std::function<void(QPainter&)> paint_overlay_;
  PagePrintSetup print_setup_;
};

}  // namespace quorvex
