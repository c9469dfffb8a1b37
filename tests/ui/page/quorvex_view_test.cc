// The page view offscreen: the sample book drawn into images (ink where the text is, marks in
// their colours, rotated and vertical runs in place), and the view's keys and mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <map>
#include <memory>

#include "page/cell_walker.h"
#include "page/page_file_loader.h"
#include "page/page_painter.h"
#include "page/ui/quorvex_view.h"
#include "platform/ui/qt_canvas.h"
#include "tests/support/page_builder.h"
#include "tests/support/recording_canvas.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

using testing::CanvasCall;
using testing::PageBuilder;
using testing::RecordingCanvas;

QApplication* const g_app = testing::TestApplication();

const CGlyphFontSet& Glyphs() {
  static CGlyphFontSet* set = [] {
    auto* s = new CGlyphFontSet;
    s->Load(QUORVEX_DATA_DIR);
    return s;
  }();
  return *set;
}

std::string SamplePath(const char* name) { return std::string(QUORVEX_DATA_DIR) + "/samples/" + name; }

// A view of `source` laid out at `size`, in the zoom mode given.
struct ShownView {
  std::unique_ptr<CQuorvexView> view;
  ShownView(PageSource* source, QSize size, int zoom_command = 32789) {
    view = std::make_unique<CQuorvexView>(source, &Glyphs());
    view->resize(size);
    view->show();
    QApplication::processEvents();
    view->SetZoomCommand(zoom_command);
  }
};

// The current page drawn as the view draws it (scrolled to the top-left), and the calls it
// made.
struct Rendered {
  QImage image;
  std::vector<CanvasCall> texts, polys;
};

Rendered Render(CQuorvexView& view, const PageSource& source) {
  Rendered r;
  const ScrollSizes& s = view.scroll_sizes();
  r.image = QImage(std::max(1, s.total_x + 40), std::max(1, s.total_y + 40), QImage::Format_RGB32);
  r.image.fill(Qt::white);
  {
    QPainter p(&r.image);
    view.ScrollToPosition(QPoint(0, 0));
    view.DrawPageInto(&p, QRect(0, 0, r.image.width(), r.image.height()));
  }
  RecordingCanvas rec;
  DrawPage(rec, view.geometry(), CurrentPageInput(source), Glyphs());
  r.texts = rec.Of(CanvasCall::Kind::Text);
  r.polys = rec.Of(CanvasCall::Kind::PolyPolygon);
  return r;
}

// Pixels in `box` whose colour is near `c` (or, with no colour, that are dark).
int CountInk(const QImage& im, QRect box, std::optional<QColor> c = std::nullopt) {
  box &= im.rect();
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor p = im.pixelColor(x, y);
      if (c) {
        if (std::abs(p.red() - c->red()) < 60 && std::abs(p.green() - c->green()) < 60 &&
            std::abs(p.blue() - c->blue()) < 60 && p != QColor(Qt::white))
          ++n;
      } else if (p.lightness() < 128) {
        ++n;
      }
    }
  return n;
}

QRect TextBox(const CanvasCall& call) {
  return QRect(call.points[0].x, call.points[0].y, std::max(1, 2 * call.style.average_width),
               std::max(1, call.style.height));
}

TEST(PageView, SampleBookPagesHaveInkWhereTheTextIs) {
  const char* samples[] = {"sample.s2", "sample_k1.s2", "sample_k5.s2", "sample_k6.s2", "sample_k7.mps"};
  for (const char* name : samples) {
    LoadedPageFile file;
    ASSERT_TRUE(LoadPageFile(SamplePath(name), &file)) << name;
    ASSERT_GE(file.page_count(), 3) << name;
    LoadedPageSource source(std::move(file));
    ShownView shown(&source, QSize(700, 900));
    int characters = 0, inked = 0;
    for (int page = 0; page < source.page_count(); ++page) {
      source.set_current_page(page);
      Rendered r = Render(*shown.view, source);
      for (const CanvasCall& t : r.texts) {
        // Full-width spaces and punctuation hold little ink; hanzi fill their box.
        ++characters;
        if (CountInk(r.image, TextBox(t)) > 3) ++inked;
      }
      if (page == 2 && std::string(name) == "sample.s2") {
        r.image.save(QString::fromStdString(std::string(QUORVEX_BINARY_DIR) + "/page_sample.png"));
      }
    }
    EXPECT_GT(characters, 500) << name;
    EXPECT_GE(inked, characters * 95 / 100) << name << ": " << inked << " of " << characters;
  }
}

TEST(PageView, MarkedCharactersShowInTheirColours) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  // Three hanzi of page 2: one error, one suspect, one find hit.
  std::vector<int64_t> cells;
  CellWalker walker(file.memory, file.kind, Stepping::kDrawing);
  const PageTableEntry page = file.page_table[2];
  for (Cell c = walker.At(static_cast<size_t>(page.start)); !c.at_end() && c.index < static_cast<size_t>(page.end);
       c = walker.Next(c))
    if (c.is_character() && c.code() >= 0xB0A1) cells.push_back(static_cast<int64_t>(c.index));
  ASSERT_GE(cells.size(), 30u);
  auto mark = [&](int64_t cell, int cls) {
    PageMark m;
    m.page = 2;
    m.mark_class = cls;
    m.byte_offsets = {static_cast<int32_t>(2 * cell), static_cast<int32_t>(2 * cell + 1)};
    return m;
  };
  LoadedPageSource source(std::move(file));
  source.set_result_marks({mark(cells[10], 1), mark(cells[20], 2)});
  source.set_find_marks({mark(cells[25], 10)});
  source.set_current_page(2);
  ShownView shown(&source, QSize(700, 900));
  Rendered r = Render(*shown.view, source);
  auto box_of = [&](size_t n) {
    // The n-th text call is the n-th hanzi (the page has no other text calls before them).
    return TextBox(r.texts.at(n));
  };
  struct Case {
    size_t n;
    QColor color;
  };
  for (const Case& c : {Case{10, QColor(255, 0, 0)}, Case{20, QColor(255, 0, 255)},
                        Case{25, QColor(0, 0, 255)}}) {
    EXPECT_GT(CountInk(r.image, box_of(c.n), c.color), 5) << c.n;
    EXPECT_EQ(CountInk(r.image, box_of(c.n + 1), c.color), 0) << c.n + 1;
  }
  EXPECT_EQ(CountInk(r.image, box_of(5), QColor(255, 0, 0)), 0);
}

TEST(PageView, RotatedAndVerticalRunsDrawInPlace) {
  PageBuilder b(1);
  b.SetOrigin(100, 100);
  b.Baseline(600);
  b.FontAndSizes(0, 11, 11);  // 246 x 246 page units
  b.VerticalOn();
  b.Baseline(700);
  b.Char(800, 0xBFDA);   // 口 at x = 600, y = 700
  b.Char(1046, 0xBFDA);  // below it
  b.VerticalOff();
  b.Baseline(2000);
  b.Rotation(90);
  b.Char(1500, 0xBFDA);  // turned a quarter clockwise about its corner (1400, 1900)
  b.Char(2000, 0xA3C1);  // a symbol: its box moved left by its width, turned about its centre
  b.DataEnd();
  auto built = b.Build();
  LoadedPageSource source(OpenPageBytes(built.bytes, "x.s2"));
  ShownView shown(&source, QSize(800, 1000), 32787);  // actual size
  Rendered r = Render(*shown.view, source);
  const PageGeometry& g = shown.view->geometry();
  auto device = [&](int x, int y, int w, int h) {
    const int l = g.PageToDeviceX(x, true), t = g.PageToDeviceY(y, true);
    return QRect(QPoint(l, t), QPoint(g.PageToDeviceX(x + w, true) - 1, g.PageToDeviceY(y + h, true) - 1));
  };
  // The vertical run: both boxes inked, nothing where the unswapped position would be.
  EXPECT_GT(CountInk(r.image, device(600, 700, 246, 246)), 20);
  EXPECT_GT(CountInk(r.image, device(600, 946, 246, 246)), 20);
  EXPECT_EQ(CountInk(r.image, device(700, 600, 50, 50).translated(200, 0)), 0);
  // The rotated hanzi hangs left of its corner; its unturned box stays empty.
  EXPECT_GT(CountInk(r.image, device(1400 - 246, 1900, 246, 246)), 20);
  EXPECT_EQ(CountInk(r.image, device(1400 + 20, 1900 + 20, 200, 200)), 0);
  // The symbol turns into the same place as a hanzi would: left of its corner (1900, 1900).
  EXPECT_GT(CountInk(r.image, device(1900 - 246, 1900, 246, 246)), 10);
  EXPECT_EQ(CountInk(r.image, device(1900 + 10, 1900 + 10, 220, 220)), 0);
}

TEST(PageView, KeysAndClicksMoveTheCaretAndTurnPages) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  const int pages = file.page_count();
  LoadedPageSource source(std::move(file));
  ShownView shown(&source, QSize(600, 500), 32787);
  CQuorvexView& view = *shown.view;
  view.setFocus();

  // Ctrl+End: the last page, caret on its first character; Ctrl+Home back.
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(source.current_page(), pages - 1);
  EXPECT_EQ(view.caret_page(), pages - 1);
  EXPECT_TRUE(view.caret_visible());
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(source.current_page(), 0);
  QTest::keyClick(&view, Qt::Key_Home);  // without Ctrl: nothing
  EXPECT_EQ(source.current_page(), 0);

  // Page 2 from the paging command, then Right moves the caret along the line.
  view.OnCommand(32800);
  view.OnCommand(32800);
  ASSERT_EQ(source.current_page(), 2);
  const int32_t first = source.caret_offset();
  const QPoint start = view.caret_point();
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_GT(source.caret_offset(), first);
  EXPECT_GT(view.caret_point().x(), start.x());
  EXPECT_EQ(view.caret_point().y(), start.y());
  QTest::keyClick(&view, Qt::Key_Left);
  EXPECT_EQ(source.caret_offset(), first);

  // Page Down scrolls within the page, then at its bottom turns to the next page's top.
  QScrollBar* v = view.verticalScrollBar();
  ASSERT_GT(v->maximum(), 0);
  QTest::keyClick(&view, Qt::Key_PageDown);
  EXPECT_GT(v->value(), 0);
  EXPECT_EQ(source.current_page(), 2);
  v->setValue(v->maximum());
  QTest::keyClick(&view, Qt::Key_PageDown);
  EXPECT_EQ(source.current_page(), 3);
  EXPECT_EQ(v->value(), 0);
  EXPECT_FALSE(view.caret_visible());  // the caret stays on page 2
  // Page Up at the top turns back, shown at the bottom.
  QTest::keyClick(&view, Qt::Key_PageUp);
  EXPECT_EQ(source.current_page(), 2);
  EXPECT_EQ(v->value(), v->maximum());

  // A click on a character puts the caret on it.
  view.ScrollToPosition(QPoint(0, 0));
  const QPoint at(view.PageToDeviceX(start.x() + 20, true), view.PageToDeviceY(start.y() + 20, true));
  QTest::keyClick(&view, Qt::Key_Right);
  QTest::keyClick(&view, Qt::Key_Right);
  ASSERT_NE(source.caret_offset(), first);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(source.caret_offset(), first);
  EXPECT_EQ(view.caret_point(), start);

  // The zoom-in tool: each click adds 0.25 at a fixed zoom; Escape leaves the tool.
  view.OnCommand(32785);
  const float before = view.geometry().zoom;
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_FLOAT_EQ(view.geometry().zoom, before + 0.25f);
  EXPECT_EQ(view.geometry().zoom_mode, ZoomMode::Fixed);
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(view.mouse_tool(), MouseTool::Move);
}

TEST(PageView, LineScrollsAtThePageEdgesTurnPages) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  LoadedPageSource source(std::move(file));
  ShownView shown(&source, QSize(600, 500), 32787);
  CQuorvexView& view = *shown.view;
  source.set_current_page(1);
  QScrollBar* v = view.verticalScrollBar();
  // The scroll bar's up arrow at the top: the previous page, shown at its bottom.
  v->setValue(0);
  v->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(source.current_page(), 0);
  EXPECT_EQ(v->value(), v->maximum());
  // The down arrow at the bottom: the next page's top.
  v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(source.current_page(), 1);
  EXPECT_EQ(v->value(), 0);
  // The Down key at the bottom neither scrolls nor turns.
  v->setValue(v->maximum());
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(source.current_page(), 1);
  EXPECT_EQ(v->value(), v->maximum());
  // Elsewhere it scrolls by a line.
  v->setValue(0);
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(v->value(), v->singleStep());
}

// Shown at its point (the source view handing the caret back), the caret belongs to the page
// shown from then on: the next paint keeps it.
TEST(PageView, TheCaretShownAtItsPointStaysThroughTheNextPaint) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  LoadedPageSource source(std::move(file));
  ShownView shown(&source, QSize(600, 500), 32787);
  CQuorvexView& view = *shown.view;
  view.OnCommand(32800);  // page 1, caret on its first character
  ASSERT_EQ(view.caret_page(), 1);
  view.OnCommand(32800);  // page 2: the caret point is set on page 2
  source.set_current_page(3);  // another page shown: the caret hides at the next paint
  view.viewport()->repaint();
  ASSERT_FALSE(view.caret_visible());

  view.ShowCaretAtCaretPoint();
  EXPECT_TRUE(view.caret_visible());
  EXPECT_EQ(view.caret_page(), 3);
  view.viewport()->repaint();
  EXPECT_TRUE(view.caret_visible());
  (void)view.grab();
  EXPECT_TRUE(view.caret_visible());
}

// The context menu shows the mouse tool chosen and enables the paging items as their update
// handlers say.
TEST(PageView, TheContextMenuShowsTheCheckedTool) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  LoadedPageSource source(std::move(file));
  ShownView shown(&source, QSize(600, 500), 32787);
  CQuorvexView& view = *shown.view;
  auto actions_of = [](QMenu* menu) {
    std::map<int, QAction*> by_id;
    for (QAction* a : menu->findChildren<QAction*>())
      if (a->data().isValid()) by_id[a->data().toInt()] = a;
    return by_id;
  };
  struct Case {
    int command;
    MouseTool tool;
  } cases[] = {{32785, MouseTool::ZoomIn}, {32786, MouseTool::ZoomOut}, {32867, MouseTool::Move}};
  for (const Case& c : cases) {
    view.OnCommand(c.command);
    ASSERT_EQ(view.mouse_tool(), c.tool);
    std::unique_ptr<QMenu> menu(view.BuildContextMenu(&view));
    std::map<int, QAction*> items = actions_of(menu.get());
    for (int tool : {32785, 32786, 32867}) {
      ASSERT_TRUE(items.count(tool)) << tool;
      EXPECT_TRUE(items[tool]->isCheckable()) << tool;
      EXPECT_EQ(items[tool]->isChecked(), tool == c.command) << c.command << " item " << tool;
    }
    ASSERT_TRUE(items.count(32799) && items.count(32800) && items.count(32789));
    EXPECT_FALSE(items[32799]->isEnabled());  // no page before the first
    EXPECT_TRUE(items[32800]->isEnabled());
    EXPECT_FALSE(items[32800]->isChecked());
  }
  // Choosing an item runs its command.
  std::unique_ptr<QMenu> menu(view.BuildContextMenu(&view));
  actions_of(menu.get())[32785]->trigger();
  EXPECT_EQ(view.mouse_tool(), MouseTool::ZoomIn);
}

// Hostile page streams draw through the Qt canvas as well without harm.
TEST(PageView, HostilePagesDrawThroughQt) {
  PageBuilder b(1);
  b.Baseline(500);
  b.FontAndExplicitSize(0, 60000, 60000, true);  // enormous characters
  b.Char(100, 0xB0A1);
  b.Char(200, 0xA3C1);
  b.Rotation(300);
  b.Char(300, 0xB121);                           // not a GBK pair
  b.Char(400, 0x8180);
  b.Rule(0x8006, 0, 0, 16000, 16000);
  b.Cmd809A(60000, -1);                          // runs past the data
  auto built = b.Build();
  LoadedPageSource source(OpenPageBytes(built.bytes, "x.s2"));
  ShownView shown(&source, QSize(300, 300), 32790);  // 400%
  Rendered r = Render(*shown.view, source);
  EXPECT_FALSE(r.image.isNull());
}

}  // namespace
}  // namespace quorvex
