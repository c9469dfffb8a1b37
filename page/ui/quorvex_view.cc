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

#include "page/caret_moves.h"
#include "page/page_painter.h"
#include "platform/ui/qt_canvas.h"
#include "proof/mark_record.h"

namespace quorvex {
namespace {

constexpr int kCmdZoomIn = 32785, kCmdZoomOut = 32786, kCmdMoveTool = 32867;
constexpr int kCmdFirstZoom = 32787, kCmdLastZoom = 32797;
constexpr int kCmdFirstPage = 32798, kCmdLastPage = 32801;
constexpr int kCmdKeyUp = 32853, kCmdKeyDown = 32854, kCmdKeyLeft = 32855, kCmdKeyRight = 32856;
constexpr int kCmdKeyHome = 32857, kCmdKeyEnd = 32858;
constexpr int kCmdKeyPageUp = 32878, kCmdKeyPageDown = 32879;
constexpr int kCmdKeyCtrlHome = 32880, kCmdKeyCtrlEnd = 32881;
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
  return QCursor(pm, 11, 11);
}

struct ZoomMenuItem {
  int id;
  const char* text;
};
constexpr ZoomMenuItem kZoomItems[] = {
    {32787, "实际大小"}, {32788, "整页"}, {32789, "按窗口宽度"}, {32790, "400%"},
    {32791, "300%"},     {32792, "200%"}, {32793, "150%"},       {32794, "125%"},
    {32795, "75%"},      {32796, "50%"},  {32797, "25%"}};
constexpr ZoomMenuItem kPagingItems[] = {
    {32798, "首页"}, {32799, "上一页"}, {32800, "下一页"}, {32801, "尾页"}};

}  // namespace

CQuorvexView::CQuorvexView(PageSource* source, const CGlyphFontSet* glyphs, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_source(source),
      m_glyphs(glyphs),
      m_zoomInCursor(MagnifierCursor(true)),
      m_zoomOutCursor(MagnifierCursor(false)) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          &CQuorvexView::OnVerticalAction);
  UpdateCursor();
}

CQuorvexView::~CQuorvexView() = default;

// --- geometry --------------------------------------------------------------------------------

void CQuorvexView::RecalcPageLayout() {
  LayoutInput in;
  in.has_page_memory = HasPage();
  in.source_pane_only = m_source->source_pane_only();
  in.client_width = viewport()->width();
  in.client_height = viewport()->height();
  in.dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  in.page_width = m_source->page_width();
  in.page_height = m_source->page_height();
  m_scroll = quorvex::RecalcPageLayout(&m_geometry, in);
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setRange(0, std::max(0, m_scroll.total_x - viewport()->width()));
  h->setPageStep(std::max(1, m_scroll.page_x));
  h->setSingleStep(std::max(1, m_scroll.line_x));
  v->setRange(0, std::max(0, m_scroll.total_y - viewport()->height()));
  v->setPageStep(std::max(1, m_scroll.page_y));
  v->setSingleStep(std::max(1, m_scroll.line_y));
  UpdatePageStatus();
}

void CQuorvexView::RelayoutAndRepaint() {
  RecalcPageLayout();
  CreateNormalCaret();
  viewport()->update();
}

void CQuorvexView::SetZoomCommand(int command_id) {
  auto cmd = ZoomCommandFor(command_id);
  if (!cmd) return;
  m_geometry.zoom_mode = cmd->mode;
  if (cmd->mode == ZoomMode::Fixed) m_geometry.zoom = cmd->zoom;
  RelayoutAndRepaint();
}

void CQuorvexView::SetMouseTool(bool zoom_in) {
  m_nMouseTool = zoom_in ? MouseTool::ZoomIn : MouseTool::ZoomOut;
  UpdateCursor();
}

void CQuorvexView::ZoomStep(MouseTool tool) {
  m_geometry.zoom = quorvex::ZoomStep(static_cast<int>(tool), m_geometry.zoom);
  m_geometry.zoom_mode = ZoomMode::Fixed;
  RelayoutAndRepaint();
}

void CQuorvexView::UpdateCursor() {
  switch (m_nMouseTool) {
    case MouseTool::ZoomIn: viewport()->setCursor(m_zoomInCursor); break;
    case MouseTool::ZoomOut: viewport()->setCursor(m_zoomOutCursor); break;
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

void CQuorvexView::scrollContentsBy(int, int) { viewport()->update(); }

// --- drawing ---------------------------------------------------------------------------------

void CQuorvexView::DrawPageInto(QPainter* painter, const QRect& logical_area) {
  QtCanvas canvas(painter, Rect{logical_area.left(), logical_area.top(),
                                logical_area.left() + logical_area.width(),
                                logical_area.top() + logical_area.height()});
  const QPoint s = ScrollPosition();
  const Rect area{0, 0, std::max(s.x() + m_geometry.cx_client, m_scroll.total_x),
                  std::max(s.y() + m_geometry.cy_client, m_scroll.total_y)};
  if (!HasPage()) {
    canvas.FillRect(Rect{logical_area.left(), logical_area.top(),
                         logical_area.left() + logical_area.width(),
                         logical_area.top() + logical_area.height()},
                    kLightGrey);
    return;
  }
  DrawPageBackground(canvas, m_geometry, m_source->page_width(), m_source->page_height(), area);
  DrawPage(canvas, m_geometry, CurrentPageInput(*m_source), *m_glyphs);
}

void CQuorvexView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QPoint s = ScrollPosition();
  p.translate(-s);
  DrawPageInto(&p, event->rect().translated(s));
  DrawPopupLeaderLine();
  // The caret at its point, drawn inverted over the page.
  PlaceCaret(m_ptCaret.x(), m_ptCaret.y());
  if (m_caretShown) {
    p.resetTransform();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(caret_rect(), Qt::white);
  }
}

void CQuorvexView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (viewport()->width() > 0 && viewport()->height() > 0) RelayoutAndRepaint();
}

// --- caret -----------------------------------------------------------------------------------

CaretWalker CQuorvexView::Walker() const {
  static const PageMemory kEmpty;
  const int page = m_source->current_page();
  const PageMemory* memory = m_source->page_memory();
  if (!memory || page < 0 || page >= m_source->page_count())
    return CaretWalker(kEmpty, m_source->file_kind(), kPageTableTerminator);
  return CaretWalker(*memory, m_source->file_kind(), m_source->page_table()[static_cast<size_t>(page)]);
}

ViewState CQuorvexView::CurrentViewState() const {
  ViewState v;
  v.geometry = m_geometry;
  v.scroll_x = ScrollPosition().x();
  v.scroll_y = ScrollPosition().y();
  v.current_page = m_source->current_page();
  v.page_count = m_source->page_count();
  v.page_width = m_source->page_width();
  return v;
}

void CQuorvexView::CreateNormalCaret() {
  m_caretSize = QSize(3, std::max(1, PageToDeviceX(108, false)));
}

QRect CQuorvexView::caret_rect() const {
  if (!m_caretShown) return QRect();
  return QRect(m_caretPos, m_caretSize);
}

void CQuorvexView::PlaceCaret(int x, int y) {
  if (m_bRunActive || m_nCaretPage == m_source->current_page()) {
    const QPoint s = ScrollPosition();
    m_caretPos = QPoint(PageToDeviceX(x, true) - s.x(), PageToDeviceY(y, true) - s.y());
    m_caretShown = true;
  } else {
    m_caretShown = false;
  }
}

std::optional<QPoint> CQuorvexView::ShowCaret(int x, int y) {
  const QRect old = caret_rect();
  PlaceCaret(x, y);
  if (old != caret_rect()) {
    viewport()->update(old);
    viewport()->update(caret_rect());
  }
  if (!m_caretShown) return std::nullopt;
  return m_caretPos;
}

void CQuorvexView::ShowCaretAtCaretPoint() {
  // Shown unconditionally: the caret point now belongs to the page shown, so that the next
  // paint keeps it.
  m_nCaretPage = m_source->current_page();
  ShowCaret(m_ptCaret.x(), m_ptCaret.y());
}

void CQuorvexView::SetCaretBox(int x, int y, int w, int h) {
  if (m_bRunActive) w = h = 108;
  m_caretSize = QSize(std::max(1, PageToDeviceX(w, false)), std::max(1, PageToDeviceY(h, false)));
  const QPoint s = ScrollPosition();
  viewport()->update(QRect(QPoint(PageToDeviceX(x, true) - s.x(), PageToDeviceY(y, true) - s.y()),
                           m_caretSize));
}

void CQuorvexView::MoveCaretTo(int x, int y, int page, int w, int h) {
  const CaretMove m = PlanMoveCaretTo(x, y, page, w, h, CurrentViewState());
  if (m.ignored) return;
  m_ptCaret = QPoint(x, y);
  m_nCaretPage = m.caret_page;
  if (m.page != m_source->current_page()) m_source->set_current_page(m.page);
  if (m.scroll) ScrollToPosition(QPoint(m.scroll_to.x, m.scroll_to.y));
  if (m.box_caret) SetCaretBox(x, y, w, h);
  if (m.show_caret) ShowCaret(x, y);
  if (m.status) UpdatePageStatus();
  if (m.repaint) viewport()->update();
}

void CQuorvexView::GoToMark(const MarkRecord& mark) {
  const CaretMove m = PlanGoToMark(mark.markClass, mark.page, Point{mark.caretX, mark.caretY},
                                   CurrentViewState());
  if (m.ignored) return;
  m_ptCaret = QPoint(mark.caretX, mark.caretY);
  m_nCaretPage = m.caret_page;
  if (m.page != m_source->current_page()) m_source->set_current_page(m.page);
  if (m.scroll) ScrollToPosition(QPoint(m.scroll_to.x, m.scroll_to.y));
  if (m.status) UpdatePageStatus();
  if (m.repaint) viewport()->update();
  if (m.repaint_mark) {
    const QPoint s = ScrollPosition();
    viewport()->update(QRect(QPoint(PageToDeviceX(mark.rect.left, true) - s.x(),
                                    PageToDeviceY(mark.rect.top, true) - s.y()),
                             QPoint(PageToDeviceX(mark.rect.right, true) - s.x(),
                                    PageToDeviceY(mark.rect.bottom, true) - s.y())));
  }
}

void CQuorvexView::OnCaretLeft() {
  CaretCell cell;
  if (Walker().CaretPrevChar(m_source->caret_offset(), &cell)) PlaceSteppedCaret(cell);
}

void CQuorvexView::OnCaretRight() {
  CaretCell cell;
  if (Walker().CaretNextChar(m_source->caret_offset(), &cell)) PlaceSteppedCaret(cell);
}

void CQuorvexView::PlaceSteppedCaret(const CaretCell& cell) {
  m_source->set_caret_offset(static_cast<int32_t>(cell.index * 2));
  m_ptCaret = QPoint(cell.x, cell.y);
  // The stepping keys place the caret on the page shown.
  m_nCaretPage = m_source->current_page();
  CreateNormalCaret();
  if (auto p = ShowCaret(cell.x, cell.y)) {
    if (p->x() > m_geometry.cx_client - kCaretRightMargin) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (p->x() < kCaretLeftMargin) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    ShowCaret(cell.x, cell.y);
  }
}

void CQuorvexView::OnPageUpKey() {
  const PageKeyMove m = PlanPageUp(ScrollPosition().y(), m_source->current_page());
  if (m.action == PageKeyMove::Action::ScrollPage) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (m.action == PageKeyMove::Action::TurnPage) {
    m_source->set_current_page(m.page);
    m_source->set_caret_offset(m_source->page_table()[static_cast<size_t>(m.page)].start * 2);
    UpdatePageStatus();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    ShowCaret(m_ptCaret.x(), m_ptCaret.y());  // hidden: it stays on its page
    viewport()->update();
  }
}

void CQuorvexView::OnPageDownKey() {
  const PageKeyMove m = PlanPageDown(ScrollPosition().y(), m_geometry.cy_client, m_scroll.total_y,
                                     m_source->current_page(), m_source->page_count());
  if (m.action == PageKeyMove::Action::ScrollPage) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (m.action == PageKeyMove::Action::TurnPage) {
    m_source->set_current_page(m.page);
    m_source->set_caret_offset(m_source->page_table()[static_cast<size_t>(m.page)].start * 2);
    UpdatePageStatus();
    verticalScrollBar()->setValue(0);
    ShowCaret(m_ptCaret.x(), m_ptCaret.y());  // hidden: it stays on its page
    viewport()->update();
  }
}

void CQuorvexView::GoToPageCommand(int command_id) {
  if (!HasPage()) return;
  auto target = PagingCommandTarget(command_id, m_source->current_page(), m_source->page_count());
  if (!target) return;
  const int page = *target;
  m_source->set_current_page(page);
  m_source->set_caret_offset(m_source->page_table()[static_cast<size_t>(page)].start * 2);
  UpdatePageStatus();
  viewport()->update();
  QPoint point(1, 1);
  if (auto first = Walker().FirstCharOfPage()) {
    m_source->set_caret_offset(static_cast<int32_t>(first->index * 2));
    point = QPoint(std::max(1, first->x), std::max(1, first->y));
  }
  // Always the other-page branch: scroll into view, box caret of the caret's size, status.
  const int w = DeviceToPage(3), h = 108;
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
  if (action != QAbstractSlider::SliderSingleStepAdd && action != QAbstractSlider::SliderSingleStepSub)
    return;
  const bool down = action == QAbstractSlider::SliderSingleStepAdd;
  const LineScrollAction what = DecideLineScroll(down, verticalScrollBar()->value(), m_geometry,
                                                 m_source->page_height(), m_bArrowKeyScroll);
  if (what == LineScrollAction::Scroll) return;
  // Turning the page (or nothing) instead of the line scroll itself.
  verticalScrollBar()->setSliderPosition(verticalScrollBar()->value());
  if (!HasPage()) return;
  if (what == LineScrollAction::PageDown) OnPageDownKey();
  else if (what == LineScrollAction::PageUp) OnPageUpKey();
}

void CQuorvexView::LineScroll(bool down) {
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
      if (shift) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
      else OnCaretLeft();
      break;
    case Qt::Key_Right:
      if (shift) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      else OnCaretRight();
      break;
    case Qt::Key_Home:
      if (ctrl) GoToPageCommand(kCmdFirstPage);
      break;
    case Qt::Key_End:
      if (ctrl) GoToPageCommand(kCmdLastPage);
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
  verticalScrollBar()->setValue(s.y() + m_ptDrag.y() - pos.y());
  horizontalScrollBar()->setValue(s.x() + m_ptDrag.x() - pos.x());
  m_ptDrag = pos;
}

void CQuorvexView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_bDragging = false;
  const QPoint pos = event->position().toPoint();
  const QPoint s = ScrollPosition();
  const int x = DeviceToPage(pos.x() - m_geometry.offset_x + s.x());
  const int y = DeviceToPage(pos.y() - m_geometry.offset_y + s.y());
  if (auto hit = Walker().HitTestChar(x, y)) {
    m_source->set_caret_offset(static_cast<int32_t>(hit->index * 2));
    m_ptCaret = QPoint(hit->x, hit->y);
    m_nCaretPage = m_source->current_page();
    CreateNormalCaret();
    ShowCaret(hit->x, hit->y);
  }
  viewport()->update();
  UpdateCursor();
}

void CQuorvexView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  CreateNormalCaret();
  UpdatePageStatus();
}

QMenu* CQuorvexView::BuildContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  auto add = [&](QMenu* m, int id, const char* text) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    CommandState state;
    OnUpdateCommand(id, state);
    a->setEnabled(state.enabled);
    // The three mouse tools show which one is chosen.
    const bool tool = id == kCmdZoomIn || id == kCmdZoomOut || id == kCmdMoveTool;
    a->setCheckable(tool || state.checked);
    a->setChecked(state.checked);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  };
  add(menu, kCmdZoomIn, "放大");
  add(menu, kCmdZoomOut, "缩小");
  add(menu, kCmdMoveTool, "移动页面/点中文字");
  QMenu* zoom = menu->addMenu(QString::fromUtf8("显示比例"));
  for (const ZoomMenuItem& item : kZoomItems) add(zoom, item.id, item.text);
  menu->addSeparator();
  for (const ZoomMenuItem& item : kPagingItems) add(menu, item.id, item.text);
  return menu;
}

void CQuorvexView::ShowContextMenu(QPoint global) {
  std::unique_ptr<QMenu> menu(BuildContextMenu(this));
  menu->exec(global);
}

// --- commands --------------------------------------------------------------------------------

void CQuorvexView::OnCommand(int id) {
  if (id >= kCmdFirstZoom && id <= kCmdLastZoom) return SetZoomCommand(id);
  if (id >= kCmdFirstPage && id <= kCmdLastPage) return GoToPageCommand(id);
  switch (id) {
    case kCmdZoomIn: SetMouseTool(true); break;
    case kCmdZoomOut: SetMouseTool(false); break;
    case kCmdMoveTool:
      m_nMouseTool = MouseTool::Move;
      UpdateCursor();
      break;
    case kCmdKeyUp: LineScroll(false); break;
    case kCmdKeyDown: LineScroll(true); break;
    case kCmdKeyLeft: OnCaretLeft(); break;
    case kCmdKeyRight: OnCaretRight(); break;
    case kCmdKeyHome:
    case kCmdKeyEnd: break;  // act only with Ctrl held
    case kCmdKeyPageUp: OnPageUpKey(); break;
    case kCmdKeyPageDown: OnPageDownKey(); break;
    case kCmdKeyCtrlHome: GoToPageCommand(kCmdFirstPage); break;
    case kCmdKeyCtrlEnd: GoToPageCommand(kCmdLastPage); break;
    default: break;
  }
}

void CQuorvexView::OnUpdateCommand(int id, CommandState& state) {
  if (id >= kCmdFirstPage && id <= kCmdLastPage) {
    state.enabled = HasPage() && PagingCommandEnabled(id, m_source->current_page(), m_source->page_count());
  } else if (id == kCmdZoomIn) {
    state.checked = m_nMouseTool == MouseTool::ZoomIn;
  } else if (id == kCmdZoomOut) {
    state.checked = m_nMouseTool == MouseTool::ZoomOut;
  } else if (id == kCmdMoveTool) {
    state.checked = m_nMouseTool == MouseTool::Move;
  }
}

}  // namespace quorvex
