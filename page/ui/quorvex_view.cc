/*
 * Lays out, scrolls and paints one page of a PageSource, and turns keys, mouse and commands into
 * changes of page, caret and zoom. The current page and caret offset live in the source; the view
 * keeps the geometry, the caret point in page units and the page that point belongs to. Free
 * functions such as the Plan calls and DecideLineScroll decide, and the methods here apply the
 * answer: page first, then scroll position, then the caret's place, because each conversion reads
 * the values set before it. Each paint places the caret afresh from m_ptCaret.
 */
#include "page/ui/quorvex_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <memory>

#include "document/command_menus.h"
#include "page/caret_moves.h"
#include "page/page_painter.h"
#include "page/page_status_text.h"
#include "platform/command_ids.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_menu.h"
#include "proof/mark_record.h"
#include "proof/run_commands.h"

namespace quorvex {
namespace {

// The caret steps scroll sideways when the caret comes this close to the client's edges.
constexpr int kCaretRightMargin = 30, kCaretLeftMargin = 15;

// The zoom tools' cursors: a magnifier with a plus or a minus.
QCursor MagnifierCursor(bool plus) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(3, 3, 16, 16));
  p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(17, 17), QPointF(28, 28));
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPointF(7, 11), QPointF(15, 11));
  if (plus) p.drawLine(QPointF(11, 7), QPointF(11, 15));
  p.end();
  // The hot spot is the centre of the lens: the circle starts at 3 and is 16 across, so 3 + 8 = 11
  // both ways.
  return QCursor(pm, 11, 11);
}

}  // namespace

CQuorvexView::CQuorvexView(PageSource* source, const CGlyphFontSet* glyphs, QWidget* parent)
    : QAbstractScrollArea(parent),
      source_(source),
      glyphs_(glyphs),
      zoom_in_cursor_(MagnifierCursor(true)),
      zoom_out_cursor_(MagnifierCursor(false)) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events arrive only while a button is held, which is all that dragging
  // needs.
  viewport()->setMouseTracking(false);
  // Qt sends actionTriggered after the slider position has moved but before the value follows, so
  // the slot can still take a line step back and turn the page instead.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          &CQuorvexView::OnVerticalAction);
  UpdateCursor();
}

CQuorvexView::~CQuorvexView() = default;

// --- geometry --------------------------------------------------------------------------------

void CQuorvexView::RecalcPageLayout() {
  // Gathers what the layout depends on, lets the free function fill geometry_ and the scroll
  // sizes, then passes those to the scroll bars. Changing a range can show or hide a bar, which
  // resizes the viewport and may bring another pass through resizeEvent.
  LayoutInput in;
  in.has_page_memory = HasPage();
  in.source_pane_only = source_->source_pane_only();
  in.client_width = viewport()->width();
  in.client_height = viewport()->height();
  in.dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  in.page_width = source_->page_width();
  in.page_height = source_->page_height();
  // The qualifier is needed: inside the class the plain name finds this method, not the free
  // function. geometry_ goes in with the zoom mode chosen earlier, so it must not be reset before
  // the call.
  scroll_ = quorvex::RecalcPageLayout(&geometry_, in);
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // The largest scroll value leaves the last client-full in view: a total of 1500 in a viewport
  // 600 wide gives 0 to 900. Content smaller than the viewport gives 0, not a negative range.
  h->setRange(0, std::max(0, scroll_.total_x - viewport()->width()));
  h->setPageStep(std::max(1, scroll_.page_x));
  h->setSingleStep(std::max(1, scroll_.line_x));
  v->setRange(0, std::max(0, scroll_.total_y - viewport()->height()));
  v->setPageStep(std::max(1, scroll_.page_y));
  v->setSingleStep(std::max(1, scroll_.line_y));
  UpdatePageStatus();
}

void CQuorvexView::RelayoutAndRepaint() {
  // Layout comes first because the caret's height is converted with the new scale.
  RecalcPageLayout();
  CreateNormalCaret();
  viewport()->update();
}

void CQuorvexView::SetZoomCommand(int command_id) {
  auto cmd = ZoomCommandFor(command_id);
  if (!cmd) return;
  geometry_.zoom_mode = cmd->mode;
  // Only a fixed zoom brings its own factor. For the other modes the mode alone is set, and the
  // layout pass that follows works from it.
  if (cmd->mode == ZoomMode::Fixed) geometry_.zoom = cmd->zoom;
  RelayoutAndRepaint();
}

void CQuorvexView::SetMouseTool(bool zoom_in) {
  m_nMouseTool = zoom_in ? MouseTool::ZoomIn : MouseTool::ZoomOut;
  UpdateCursor();
}

void CQuorvexView::ZoomStep(MouseTool tool) {
  geometry_.zoom = quorvex::ZoomStep(static_cast<int>(tool), geometry_.zoom);
  // Switching to Fixed keeps a later resize from treating the stepped factor as one that follows
  // the window.
  geometry_.zoom_mode = ZoomMode::Fixed;
  RelayoutAndRepaint();
}

void CQuorvexView::UpdateCursor() {
  switch (m_nMouseTool) {
    case MouseTool::ZoomIn: viewport()->setCursor(zoom_in_cursor_); break;
    case MouseTool::ZoomOut: viewport()->setCursor(zoom_out_cursor_); break;
    case MouseTool::Move: viewport()->setCursor(Qt::ArrowCursor); break;
  }
}

QPoint CQuorvexView::ScrollPosition() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CQuorvexView::ScrollToPosition(QPoint device) {
  horizontalScrollBar()->setValue(device.x());
  verticalScrollBar()->setValue(device.y());
}

// Repaints the whole viewport instead of shifting pixels. paintEvent reads the scroll position
// itself, so the page, the overlay and the caret all land at the new place.
void CQuorvexView::scrollContentsBy(int, int) { viewport()->update(); }

// --- drawing ---------------------------------------------------------------------------------

void CQuorvexView::DrawPageInto(QPainter* painter, const QRect& logical_area) {
  // The edges are left + width and top + height, since QRect::right() and bottom() give one less:
  // left 10 and width 100 make 110 here, where right() says 109.
  QtCanvas canvas(painter, Rect{logical_area.left(), logical_area.top(),
                                logical_area.left() + logical_area.width(),
                                logical_area.top() + logical_area.height()});
  const QPoint s = ScrollPosition();
  // The background must reach whichever is further, the edge of the scrolled client or the end of
  // the scroll area. With no scrolling, a client 800 wide and a total of 500, it runs to 800.
  const Rect area{0, 0, std::max(s.x() + geometry_.cx_client, scroll_.total_x),
                  std::max(s.y() + geometry_.cy_client, scroll_.total_y)};
  // Without a page only the asked area is filled, and neither the page size nor the page input is
  // read.
  if (!HasPage()) {
    canvas.FillRect(Rect{logical_area.left(), logical_area.top(),
                         logical_area.left() + logical_area.width(),
                         logical_area.top() + logical_area.height()},
                    kLightGrey);
    return;
  }
  DrawPageBackground(canvas, geometry_, source_->page_width(), source_->page_height(), area);
  DrawPage(canvas, geometry_, CurrentPageInput(*source_), *glyphs_);
}

void CQuorvexView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QPoint s = ScrollPosition();
  // From here the painter works in scrolled device coordinates: with a vertical scroll of 200,
  // client row 50 is row 250. The event's rectangle is shifted by the same amount so that the area
  // drawn matches the area exposed.
  p.translate(-s);
  DrawPageInto(&p, event->rect().translated(s));
  DrawPopupLeaderLine();
  // Runs while the scroll translation is still set, as overlays draw in scrolled coordinates, and
  // before the caret, which therefore inverts the overlay too.
  if (paint_overlay_) paint_overlay_(p);
  // The caret at its point, drawn inverted over the page.
  PlaceCaret(m_ptCaret.x(), m_ptCaret.y());
  if (caret_shown_) {
    // caret_rect() is in client coordinates with the scroll already taken off, so the translation
    // must go first or the scroll would be subtracted twice. XOR with white then inverts the
    // pixels below, which keeps the caret visible on dark and light alike.
    p.resetTransform();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(caret_rect(), Qt::white);
  }
}

void CQuorvexView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A viewport with no width or height is not laid out; the geometry keeps its last values until a
  // real size arrives.
  if (viewport()->width() > 0 && viewport()->height() > 0) RelayoutAndRepaint();
}

// --- caret -----------------------------------------------------------------------------------

CaretWalker CQuorvexView::Walker() const {
  // With no page memory, or a current page outside the table, the walker is built on an empty
  // memory and the table's terminator. Callers thus get a walker in every case and need no page
  // check before asking it.
  static const PageMemory kEmpty;
  const int page = source_->current_page();
  const PageMemory* memory = source_->page_memory();
  if (!memory || page < 0 || page >= source_->page_count())
    return CaretWalker(kEmpty, source_->file_kind(), kPageTableTerminator);
  return CaretWalker(*memory, source_->file_kind(), source_->page_table()[static_cast<size_t>(page)]);
}

ViewState CQuorvexView::CurrentViewState() const {
  // A snapshot for the planning functions. It holds the page and scroll position of this moment,
  // so it has to be taken before the plan's own changes are applied.
  ViewState v;
  v.geometry = geometry_;
  v.scroll_x = ScrollPosition().x();
  v.scroll_y = ScrollPosition().y();
  v.current_page = source_->current_page();
  v.page_count = source_->page_count();
  v.page_width = source_->page_width();
  return v;
}

void CQuorvexView::CreateNormalCaret() {
  // The width stays at three device pixels at every zoom, while the height follows the scale and
  // is held to at least one pixel so that the caret cannot vanish on a small page.
  caret_size_ = QSize(3, std::max(1, PageToDeviceX(108, false)));
}

QRect CQuorvexView::caret_rect() const {
  // A hidden caret has an empty rectangle, so ShowCaret's comparison of old and new also notices
  // the caret being shown or hidden in place.
  if (!caret_shown_) return QRect();
  return QRect(m_caretPos, caret_size_);
}

void CQuorvexView::PlaceCaret(int x, int y) {
  // During a run the caret is shown whatever page it is noted for; otherwise only if that page is
  // the current one. m_ptCaret is not touched, so a point that differs from it lasts only until
  // the next paint places the caret again.
  if (run_active() || m_nCaretPage == source_->current_page()) {
    const QPoint s = ScrollPosition();
    // Scrolled device coordinates less the scroll position give the client point: device x 900
    // with a scroll of 300 lies at client x 600.
    m_caretPos = QPoint(PageToDeviceX(x, true) - s.x(), PageToDeviceY(y, true) - s.y());
    caret_shown_ = true;
  } else {
    caret_shown_ = false;
  }
}

std::optional<QPoint> CQuorvexView::ShowCaret(int x, int y) {
  const QRect old = caret_rect();
  PlaceCaret(x, y);
  if (old != caret_rect()) {
    // Both places need a repaint, the old one to remove the inverted bar and the new one to draw
    // it. An empty rectangle repaints nothing.
    viewport()->update(old);
    viewport()->update(caret_rect());
  }
  if (!caret_shown_) return std::nullopt;
  return m_caretPos;
}

void CQuorvexView::ShowCaretAtCaretPoint() {
  // Shown unconditionally: the caret point now belongs to the page shown, so that the next
  // paint keeps it.
  m_nCaretPage = source_->current_page();
  ShowCaret(m_ptCaret.x(), m_ptCaret.y());
}

void CQuorvexView::SetCaretBox(int x, int y, int w, int h) {
  // While a run is active the caller's size is ignored and the box is a square of 108 page units.
  // Only the size is stored here; the position comes from ShowCaret or the next paint.
  if (run_active()) w = h = 108;
  caret_size_ = QSize(std::max(1, PageToDeviceX(w, false)), std::max(1, PageToDeviceY(h, false)));
  const QPoint s = ScrollPosition();
  viewport()->update(QRect(QPoint(PageToDeviceX(x, true) - s.x(), PageToDeviceY(y, true) - s.y()),
                           caret_size_));
}

void CQuorvexView::MoveCaretTo(int x, int y, int page, int w, int h) {
  // The plan is made from the state before the move, and an ignored plan leaves caret, page and
  // scroll position as they were.
  const CaretMove m = PlanMoveCaretTo(x, y, page, w, h, CurrentViewState());
  if (m.ignored) return;
  m_ptCaret = QPoint(x, y);
  m_nCaretPage = m.caret_page;
  // The page is changed before scrolling and placing the caret: PlaceCaret compares the caret's
  // page with the current one and subtracts the scroll position, so it needs both in their final
  // state.
  if (m.page != source_->current_page()) source_->set_current_page(m.page);
  if (m.scroll) ScrollToPosition(QPoint(m.scroll_to.x, m.scroll_to.y));
  if (m.box_caret) SetCaretBox(x, y, w, h);
  if (m.show_caret) ShowCaret(x, y);
  if (m.status) UpdatePageStatus();
  if (m.repaint) viewport()->update();
}

void CQuorvexView::GoToMark(const MarkRecord& mark) {
  // Works like MoveCaretTo but does not place the caret itself; the point and page stored here
  // take effect when the next paint calls PlaceCaret.
  const CaretMove m = PlanGoToMark(mark.markClass, mark.page, Point{mark.caretX, mark.caretY},
                                   CurrentViewState());
  if (m.ignored) return;
  m_ptCaret = QPoint(mark.caretX, mark.caretY);
  m_nCaretPage = m.caret_page;
  if (m.page != source_->current_page()) source_->set_current_page(m.page);
  if (m.scroll) ScrollToPosition(QPoint(m.scroll_to.x, m.scroll_to.y));
  if (m.status) UpdatePageStatus();
  if (m.repaint) viewport()->update();
  if (m.repaint_mark) {
    // Read after the scroll above, so the rectangle is where the mark lies now and not where it
    // lay before.
    const QPoint s = ScrollPosition();
    viewport()->update(QRect(QPoint(PageToDeviceX(mark.rect.left, true) - s.x(),
                                    PageToDeviceY(mark.rect.top, true) - s.y()),
                             QPoint(PageToDeviceX(mark.rect.right, true) - s.x(),
                                    PageToDeviceY(mark.rect.bottom, true) - s.y())));
  }
}

void CQuorvexView::OnCaretLeft() {
  CaretCell cell;
  // When the walker reports no previous character, the offset and the caret stay where they are.
  if (Walker().CaretPrevChar(source_->caret_offset(), &cell)) PlaceSteppedCaret(cell);
}

void CQuorvexView::OnCaretRight() {
  CaretCell cell;
  if (Walker().CaretNextChar(source_->caret_offset(), &cell)) PlaceSteppedCaret(cell);
}

void CQuorvexView::PlaceSteppedCaret(const CaretCell& cell) {
  // The source's caret offset is twice the cell index, here and in the other places that set it:
  // index 21 is stored as 42.
  source_->set_caret_offset(static_cast<int32_t>(cell.index * 2));
  m_ptCaret = QPoint(cell.x, cell.y);
  // The stepping keys place the caret on the page shown.
  m_nCaretPage = source_->current_page();
  CreateNormalCaret();
  if (auto p = ShowCaret(cell.x, cell.y)) {
    // One line step at most is made per key press. In a client 800 wide, a caret at x 775 is past
    // 800 - 30 = 770 and scrolls right; one at x 10 is under 15 and scrolls left.
    if (p->x() > geometry_.cx_client - kCaretRightMargin) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (p->x() < kCaretLeftMargin) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The step moved the page under the caret, so its client point is worked out again from the
    // same page point.
    ShowCaret(cell.x, cell.y);
  }
}

void CQuorvexView::OnPageUpKey() {
  // The plan chooses between scrolling within the page, turning to another page and doing nothing.
  // OnVerticalAction ignores page steps, so the scroll triggered here does not come back to this
  // method.
  const PageKeyMove m = PlanPageUp(ScrollPosition().y(), source_->current_page());
  if (m.action == PageKeyMove::Action::ScrollPage) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (m.action == PageKeyMove::Action::TurnPage) {
    source_->set_current_page(m.page);
    // The offset moves to the start of the new page although the caret point stays behind, so the
    // next Left or Right begins its walk on the page now shown.
    source_->set_caret_offset(source_->page_table()[static_cast<size_t>(m.page)].start * 2);
    UpdatePageStatus();
    // Turning back lands at the bottom of the page, so that reading goes on upwards from there.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    ShowCaret(m_ptCaret.x(), m_ptCaret.y());  // hidden: it stays on its page
    viewport()->update();
  }
}

void CQuorvexView::OnPageDownKey() {
  const PageKeyMove m = PlanPageDown(ScrollPosition().y(), geometry_.cy_client, scroll_.total_y,
                                     source_->current_page(), source_->page_count());
  if (m.action == PageKeyMove::Action::ScrollPage) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (m.action == PageKeyMove::Action::TurnPage) {
    source_->set_current_page(m.page);
    source_->set_caret_offset(source_->page_table()[static_cast<size_t>(m.page)].start * 2);
    UpdatePageStatus();
    // The counterpart of OnPageUpKey: turning forward lands at the top of the new page.
    verticalScrollBar()->setValue(0);
    ShowCaret(m_ptCaret.x(), m_ptCaret.y());  // hidden: it stays on its page
    viewport()->update();
  }
}

void CQuorvexView::GoToPageCommand(int command_id) {
  if (!HasPage()) return;
  auto target = PagingCommandTarget(command_id, source_->current_page(), source_->page_count());
  if (!target) return;
  const int page = *target;
  // The page is set first because Walker() reads the current page. The start of the page serves as
  // the offset until its first character is found, and remains if there is none.
  source_->set_current_page(page);
  source_->set_caret_offset(source_->page_table()[static_cast<size_t>(page)].start * 2);
  UpdatePageStatus();
  viewport()->update();
  QPoint point(1, 1);
  if (auto first = Walker().FirstCharOfPage()) {
    source_->set_caret_offset(static_cast<int32_t>(first->index * 2));
    // Both coordinates are kept at 1 or more: a first character at x 0, y 40 gives the point 1,
    // 40.
    point = QPoint(std::max(1, first->x), std::max(1, first->y));
  }
  // Always the other-page branch: scroll into view, box caret of the caret's size, status.
  const int w = DeviceToPage(3), h = 108;
  // The source is already on the target page, so the snapshot alone would not show a change of
  // page; the last argument asks for that treatment. For the same reason m.page is not applied
  // below.
  const CaretMove m = PlanMoveCaretTo(point.x(), point.y(), page, w, h, CurrentViewState(), true);
  m_ptCaret = point;
  m_nCaretPage = m.caret_page;
  if (m.scroll) ScrollToPosition(QPoint(m.scroll_to.x, m.scroll_to.y));
  if (m.box_caret) SetCaretBox(point.x(), point.y(), w, h);
  UpdatePageStatus();
  viewport()->update();
  ShowCaret(m_ptCaret.x(), m_ptCaret.y());
}

// --- scrolling -------------------------------------------------------------------------------

void CQuorvexView::OnVerticalAction(int action) {
  // Only line steps can turn the page. Page steps, slider drags and the rest go through unchanged.
  if (action != QAbstractSlider::SliderSingleStepAdd && action != QAbstractSlider::SliderSingleStepSub)
    return;
  const bool down = action == QAbstractSlider::SliderSingleStepAdd;
  const LineScrollAction what = DecideLineScroll(down, verticalScrollBar()->value(), geometry_,
                                                 source_->page_height(), m_bArrowKeyScroll);
  if (what == LineScrollAction::Scroll) return;
  // Turning the page (or nothing) instead of the line scroll itself.
  verticalScrollBar()->setSliderPosition(verticalScrollBar()->value());
  if (!HasPage()) return;
  if (what == LineScrollAction::PageDown) OnPageDownKey();
  else if (what == LineScrollAction::PageUp) OnPageUpKey();
}

void CQuorvexView::LineScroll(bool down) {
  // triggerAction calls OnVerticalAction before it returns, so the flag is set for exactly that
  // call. It lets DecideLineScroll tell the arrow keys from a click on the scroll bar's arrows.
  m_bArrowKeyScroll = true;
  verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                          : QAbstractSlider::SliderSingleStepSub);
  m_bArrowKeyScroll = false;
}

// --- keys, mouse, focus ----------------------------------------------------------------------

void CQuorvexView::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Up: LineScroll(false); break;
    case Qt::Key_Down: LineScroll(true); break;
    case Qt::Key_Left:
      // With Shift the page scrolls sideways and the caret stays; without it the caret walks by
      // one character.
      if (shift) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
      else OnCaretLeft();
      break;
    case Qt::Key_Right:
      if (shift) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      else OnCaretRight();
      break;
    case Qt::Key_Home:
      if (ctrl) GoToPageCommand(cmd::kFirstPage);
      break;
    case Qt::Key_End:
      if (ctrl) GoToPageCommand(cmd::kLastPage);
      break;
    case Qt::Key_PageUp: OnPageUpKey(); break;
    case Qt::Key_PageDown: OnPageDownKey(); break;
    case Qt::Key_Escape:
      m_nMouseTool = MouseTool::Move;
      UpdateCursor();
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: SetMouseTool(true); break;
    case Qt::Key_Minus: SetMouseTool(false); break;
    // Only keys not listed here go on to the base class. Home and End without Ctrl do nothing, yet
    // are still accepted.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void CQuorvexView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (m_nMouseTool != MouseTool::Move) {
      ZoomStep(m_nMouseTool);
    } else {
      setFocus(Qt::MouseFocusReason);
      m_ptDrag = event->position().toPoint();
      m_bDragging = true;
      viewport()->setCursor(Qt::ClosedHandCursor);
    }
  } else if (event->button() == Qt::RightButton) {
    // With a zoom tool chosen, the first right click only puts the tool away; the menu opens on a
    // right click made with the move tool.
    if (m_nMouseTool != MouseTool::Move) {
      m_nMouseTool = MouseTool::Move;
      UpdateCursor();
    } else {
      ShowContextMenu(event->globalPosition().toPoint());
    }
  }
  event->accept();
}

void CQuorvexView::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bDragging || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint pos = event->position().toPoint();
  const QPoint s = ScrollPosition();
  viewport()->setCursor(Qt::ClosedHandCursor);
  // The page follows the pointer: moving up from y 300 to 280 at a scroll of 100 gives 100 + 300 -
  // 280 = 120. The scroll bars hold the result within their range.
  verticalScrollBar()->setValue(s.y() + m_ptDrag.y() - pos.y());
  horizontalScrollBar()->setValue(s.x() + m_ptDrag.x() - pos.x());
  // Each event measures from the one before, so the distance already scrolled is not added again.
  m_ptDrag = pos;
}

void CQuorvexView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_bDragging = false;
  const QPoint pos = event->position().toPoint();
  const QPoint s = ScrollPosition();
  // Undoes the placing of the page before scaling: client x 150 with an offset of 40 and a scroll
  // of 200 is 150 - 40 + 200 = 310 device units from the page's edge, which DeviceToPage turns
  // into page units.
  const int x = DeviceToPage(pos.x() - geometry_.offset_x + s.x());
  const int y = DeviceToPage(pos.y() - geometry_.offset_y + s.y());
  if (auto hit = Walker().HitTestChar(x, y)) {
    source_->set_caret_offset(static_cast<int32_t>(hit->index * 2));
    m_ptCaret = QPoint(hit->x, hit->y);
    m_nCaretPage = source_->current_page();
    CreateNormalCaret();
    ShowCaret(hit->x, hit->y);
  }
  viewport()->update();
  // Replaces the closed hand of the drag with the chosen tool's cursor.
  UpdateCursor();
}

void CQuorvexView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  CreateNormalCaret();
  UpdatePageStatus();
  if (window_) window_->SetWindowKindPane(0);
}

std::string CQuorvexView::PageStatus() const {
  const int page = source_->current_page();
  const std::vector<PageTableEntry>& table = source_->page_table();
  // A current page outside the table is not looked up; -1 stands for its printed number.
  const int printed = page >= 0 && page < source_->page_count() ? table[static_cast<size_t>(page)].printed_page : -1;
  return PageStatusText(page, source_->page_count(), printed, geometry_.zoom);
}

void CQuorvexView::UpdatePageStatus() {
  if (window_) window_->SetPageStatusText(PageStatus());
}

void CQuorvexView::OnToggleReportPane() {
  if (window_) window_->ToggleReportPane();
}

void CQuorvexView::OnCyclePaneLayout() {
  if (window_) window_->CyclePaneLayout();
}

QMenu* CQuorvexView::BuildContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  // Enabled and checked states are taken once, while the menu is built, so a menu must be built
  // anew for each showing. OnCommand asks for the state again when an item is chosen.
  FillMenu(menu, PageViewContextMenu(), [this](QAction* a, const MenuEntry& item) {
    const int id = item.id;
    CommandState state;
    OnUpdateCommand(id, state);
    a->setEnabled(state.enabled);
    // The three mouse tools show which one is chosen.
    const bool tool = id == cmd::kZoomIn || id == cmd::kZoomOut || id == cmd::kMoveTool;
    a->setCheckable(tool || state.checked);
    a->setChecked(state.checked);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  });
  return menu;
}

void CQuorvexView::ShowContextMenu(QPoint global) {
  // exec() returns only after the menu has closed, and the chosen command runs before that, so the
  // menu can be deleted on leaving this method.
  std::unique_ptr<QMenu> menu(BuildContextMenu(this));
  menu->exec(global);
}

// --- commands --------------------------------------------------------------------------------

void CQuorvexView::AddCommandTarget(CommandTarget* target) {
  // A target added twice is kept once, at its first place, so it is not asked twice for one
  // command.
  if (std::find(command_targets_.begin(), command_targets_.end(), target) == command_targets_.end())
    command_targets_.push_back(target);
}

void CQuorvexView::RemoveCommandTarget(CommandTarget* target) {
  command_targets_.erase(std::remove(command_targets_.begin(), command_targets_.end(), target), command_targets_.end());
}

void CQuorvexView::AttachRunCommands(CommandTarget* run_commands, std::function<bool()> run_active) {
  // A null target with an empty function detaches the run link: run_active() then answers false
  // and OnUpdateCommand disables the check commands.
  run_commands_ = run_commands;
  run_active_ = std::move(run_active);
}

PagePrintOutcome CQuorvexView::OnPrintPages() {
  return PrintPagesJob(this, *source_, *glyphs_, run_active(), print_setup_);
}

bool CQuorvexView::OnCommand(int id) {
  // A command may come from a pane whose menu state differs (the source text has no paging
  // state), or from a key: the view's own state decides, as its menu item shows it.
  if (const CommandSpec* c = FindCommand(id); c && c->owner == CommandOwner::kPageView && c->has_update) {
    CommandState state;
    OnUpdateCommand(id, state);
    // A disabled command counts as handled, so the caller sees true although nothing was done.
    if (!state.enabled) return true;
  }
  // Check commands go to the run link before the view's own ranges and switch are tried, and its
  // answer is returned as it is.
  if (run_commands_ && CheckKindOfCommand(id)) return run_commands_->OnCommand(id);
  if (id >= cmd::kFirstZoomCommand && id <= cmd::kLastZoomCommand) {
    SetZoomCommand(id);
    return true;
  }
  if (id >= cmd::kFirstPagingCommand && id <= cmd::kLastPagingCommand) {
    GoToPageCommand(id);
    return true;
  }
  switch (id) {
    case cmd::kZoomIn: SetMouseTool(true); break;
    case cmd::kZoomOut: SetMouseTool(false); break;
    case cmd::kMoveTool:
      m_nMouseTool = MouseTool::Move;
      UpdateCursor();
      break;
    case cmd::kKeyUp: LineScroll(false); break;
    case cmd::kKeyDown: LineScroll(true); break;
    case cmd::kKeyLeft: OnCaretLeft(); break;
    case cmd::kKeyRight: OnCaretRight(); break;
    case cmd::kKeyHome:
    case cmd::kKeyEnd: break;  // act only with Ctrl held
    case cmd::kKeyPageUp: OnPageUpKey(); break;
    case cmd::kKeyPageDown: OnPageDownKey(); break;
    case cmd::kKeyCtrlHome: GoToPageCommand(cmd::kFirstPage); break;
    case cmd::kKeyCtrlEnd: GoToPageCommand(cmd::kLastPage); break;
    case cmd::kToggleReportPane:
    case cmd::kReportExit: OnToggleReportPane(); break;
    case cmd::kCyclePaneLayout: OnCyclePaneLayout(); break;
    case cmd::kPrintPages: OnPrintPages(); break;
    case cmd::kToggleOpenSourceAtStart:
    case cmd::kToggleReportAtStart:
      if (window_) window_->ToggleStartUpOption(id);
      break;
    default: {
      // Targets are asked in the order added, and the first that returns true ends the search.
      for (CommandTarget* target : command_targets_)
        if (target->OnCommand(id)) return true;
      // The rest of the page view's own commands (marks, checks, find, print, report row,
      // layout, tools) are not built yet: they do nothing.
      const CommandSpec* c = FindCommand(id);
      return c && c->owner == CommandOwner::kPageView;
    }
  }
  return true;
}

// One matching bit is enough for a repaint of the viewport; changes with none of these bits are
// ignored.
void CQuorvexView::OnDocumentChanged(DocumentChanges changes) {
  // During a run the document gathers the notices of its steps and tells them at the pace of
  // the run's display.
  if (changes & (change::kPage | change::kCaret | change::kResults | change::kFindMarks)) viewport()->update();
}

void CQuorvexView::OnUpdateCommand(int id, CommandState& state) {
  if (CheckKindOfCommand(id)) {
    if (run_commands_) {
      run_commands_->OnUpdateCommand(id, state);
    } else {
      state.enabled = false;  // no run link: no runs in this view
    }
    return;
  }
  if (id >= cmd::kFirstPagingCommand && id <= cmd::kLastPagingCommand) {
    state.enabled = HasPage() && PagingCommandEnabled(id, source_->current_page(), source_->page_count());
  } else if (id == cmd::kZoomIn) {
    state.checked = m_nMouseTool == MouseTool::ZoomIn;
  } else if (id == cmd::kZoomOut) {
    state.checked = m_nMouseTool == MouseTool::ZoomOut;
  } else if (id == cmd::kMoveTool) {
    state.checked = m_nMouseTool == MouseTool::Move;
  } else if (id == cmd::kPrintPages) {
    // Printing is offered only with a page present and no run under way.
    state.enabled = HasPage() && !run_active();
  } else if (id == cmd::kToggleOpenSourceAtStart || id == cmd::kToggleReportAtStart) {
    state.checked = window_ && window_->StartUpOption(id);
  } else {
    // Unlike in OnCommand, no target ends the loop, so a later one can change what an earlier one
    // set. The list itself is being walked, so a target must not add or remove targets from within
    // this call.
    for (CommandTarget* target : command_targets_) target->OnUpdateCommand(id, state);
  }
}

}  // namespace quorvex
