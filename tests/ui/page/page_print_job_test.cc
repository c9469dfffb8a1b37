// Page printing to PDF, read back with poppler-utils: the text of the sample pages, marks in
// colour and as underlines, the range, the choices the dialog keeps, the refusal during a run,
// and the cancel button of "正在打印". One rendered page is kept in the build tree
// (printed_page.png) for a person to look at.
#include "page/ui/page_print_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "page/cell_walker.h"
#include "page/glyph_font.h"
#include "page/page_file_loader.h"
#include "page/page_source.h"
#include "page/print_options.h"
#include "page/ui/print_dialog.h"
#include "page/ui/printing_dlg.h"
#include "platform/gbk.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/pdf_print.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// Prints sample pages to PDF files through a scripted dialog and checks the result by extracting
// text, counting sheets and counting pixels of rendered pages. The application object is made
// here, before the tests build any widget or printer. In each job test a page file is loaded, what
// must be compared is read from it, and it is then moved into a source, so the order of those
// steps matters. The fixture's dialog, option store and prompter are handed to each job by
// pointer, so what one job leaves in them is seen by the next job of the same test. The last test
// works on the options panel alone, with no job or PDF.
QApplication* const g_app = testing::TestApplication();

// Loaded on the first call and shared by the tests. The set is never deleted, so the reference
// stays valid until the process ends.
const CGlyphFontSet& Glyphs() {
  static CGlyphFontSet* set = [] {
    auto* s = new CGlyphFontSet;
    s->Load(QUORVEX_DATA_DIR);
    return s;
  }();
  return *set;
}

std::string SamplePath(const char* name) { return std::string(QUORVEX_DATA_DIR) + "/samples/" + name; }

// The hanzi cells of a page, in page order.
std::vector<Cell> HanziCells(const LoadedPageFile& file, int page) {
  // `page` counts from 0, and the entry's end is exclusive. The code limit drops ASCII and the
  // symbols that sort before the first hanzi, 0xB0A1.
  std::vector<Cell> cells;
  CellWalker walker(file.memory, file.kind, Stepping::kDrawing);
  const PageTableEntry entry = file.page_table[static_cast<size_t>(page)];
  for (Cell c = walker.At(static_cast<size_t>(entry.start)); !c.at_end() && c.index < static_cast<size_t>(entry.end);
       c = walker.Next(c))
    if (c.is_character() && c.code() >= 0xB0A1) cells.push_back(c);
  return cells;
}

QString HanziText(const std::vector<Cell>& cells) {
  std::string gbk;
  for (const Cell& c : cells) {
    // High byte first, as GBK text stores a pair: code 0xB0A1 becomes the bytes B0 A1.
    gbk += static_cast<char>(c.code() >> 8);
    gbk += static_cast<char>(c.code() & 0xFF);
  }
  return QString::fromStdString(gbk::ToUtf8(gbk));
}

// How many characters of `want` the text holds in their order.
int InOrder(const QString& want, const QString& text) {
  int found = 0, at = 0;
  for (QChar ch : want) {
    const int next = text.indexOf(ch, at);
    // A missing character leaves `at` where it was, so it costs one point and the search goes on.
    // With want "ABC" and text "AxC", A is found at 0, B is skipped, C is found at 2, and the
    // result is 2.
    if (next < 0) continue;
    ++found;
    at = next + 1;
  }
  return found;
}

PageMark Mark(const Cell& c, int page, int cls) {
  PageMark m;
  m.page = page;
  m.mark_class = cls;
  // Marks address bytes while cells are two bytes wide: cell 10 gives the offsets 20 and 21.
  m.byte_offsets = {static_cast<int32_t>(2 * c.index), static_cast<int32_t>(2 * c.index + 1)};
  return m;
}

// The four colour tests exclude one another, so a pixel is counted once at most. Blended edge
// pixels such as (255, 128, 128) fall between the limits and count nowhere.
struct InkCount {
  int red = 0, magenta = 0, blue = 0, dark = 0;
};
InkCount CountInk(const QImage& image) {
  InkCount n;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++n.red;
      if (c.red() > 200 && c.green() < 90 && c.blue() > 200) ++n.magenta;
      if (c.red() < 90 && c.green() < 90 && c.blue() > 200) ++n.blue;
      if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++n.dark;
    }
  return n;
}

class PagePrintJobTest : public ::testing::Test {
 protected:
  PagePrintSetup JobSetup() { return PagePrintSetup{&options_, &dialog_, &prompter_}; }
  // Prints the current page of `source` into a fresh PDF and renders it.
  QImage PrintCurrentPage(const PageSource& source, bool color, const std::string& stem) {
    dialog_.path = dir_.File(stem + ".pdf");
    // The callback stays installed after the return, so `color` is captured by value. A later job
    // in the same test must replace it to get another range.
    dialog_.choose = [color](PrintDialogChoice& c) {
      c.range = PrintRangeKind::kCurrentPage;
      c.options.color = color;
    };
    // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
    EXPECT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kPrinted);
    return testing::RenderPdfPage(dialog_.path, 1, 100, dir_.File(stem));
  }

  // Declared before `dialog_`, whose initialiser already asks it for a path.
  testing::TempDir dir_;
  testing::PdfPrintDialog dialog_{dir_.File("pages.pdf")};
  PrintOptionsStore options_;
  testing::FakePrompter prompter_;
};

TEST_F(PagePrintJobTest, EverySampleKindPrintsItsPageText) {
  for (const char* name : {"sample.s2", "sample_k1.s2", "sample_k2.s72", "sample_k3.ps2", "sample_k4.s92",
                           "sample_k5.s2", "sample_k6.s2", "sample_k7.mps"}) {
    SCOPED_TRACE(name);
    LoadedPageFile file;
    ASSERT_TRUE(LoadPageFile(SamplePath(name), &file));
    // Index 2 is the page the dialog calls 3. The text is taken here because `file` is moved into
    // the source below.
    const QString want = HanziText(HanziCells(file, 2));
    ASSERT_GT(want.size(), 50);
    LoadedPageSource source(std::move(file));
    dialog_.path = dir_.File(std::string(name) + ".pdf");
    dialog_.choose = [](PrintDialogChoice& c) {
      c.range = PrintRangeKind::kPages;
      c.from = c.to = 3;
    };
    ASSERT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kPrinted);
    EXPECT_EQ(dialog_.last_request.max_page, source.page_count());
    EXPECT_TRUE(dialog_.last_request.printing_pages);
    const QString text = testing::PdfText(dialog_.path);
    // A tenth may be lost in text extraction. The division rounds down: 55 characters need 49 in
    // order.
    EXPECT_GE(InOrder(want, text), want.size() * 9 / 10) << text.left(300).toStdString();
  }
}

TEST_F(PagePrintJobTest, MarksPrintInColourOrAsUnderlines) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  const std::vector<Cell> cells = HanziCells(file, 2);
  // The marks below reach up to cell 30.
  ASSERT_GE(cells.size(), 40u);
  LoadedPageSource source(std::move(file));
  source.set_current_page(2);
  // Printed before any mark is set, as the baseline for both later prints.
  const QImage plain = PrintCurrentPage(source, false, "plain");
  ASSERT_FALSE(plain.isNull());
  std::vector<PageMark> marks;
  for (int i = 10; i < 14; ++i) marks.push_back(Mark(cells[i], 2, 1));  // errors
  for (int i = 20; i < 24; ++i) marks.push_back(Mark(cells[i], 2, 2));  // suspects
  source.set_result_marks(marks);
  source.set_find_marks({Mark(cells[30], 2, 10)});

  const QImage coloured = PrintCurrentPage(source, true, "coloured");
  ASSERT_FALSE(coloured.isNull());
  // Saved ahead of the colour checks, so the picture is there to look at even when they fail.
  coloured.save(QString::fromUtf8(QUORVEX_BINARY_DIR "/printed_page.png"));
  const InkCount c = CountInk(coloured);
  EXPECT_GT(c.red, 20);
  EXPECT_GT(c.magenta, 20);
  EXPECT_EQ(c.blue, 0);  // find hits print plain
  EXPECT_EQ(CountInk(plain).red, 0);

  // Colour off: black characters with lines under the marked ones, nowhere else.
  const QImage lined = PrintCurrentPage(source, false, "lined");
  // The row scan below reads both images at the same coordinates.
  ASSERT_EQ(lined.size(), plain.size());
  const InkCount l = CountInk(lined);
  EXPECT_EQ(l.red, 0);
  EXPECT_EQ(l.magenta, 0);
  EXPECT_GT(l.dark, CountInk(plain).dark + 40);
  // The extra ink lies in horizontal runs: rows where the lined print has a dark run of several
  // pixels that the plain print lacks.
  int underline_rows = 0;
  for (int y = 0; y < lined.height(); ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < lined.width(); ++x) {
      // Nearly white before and dark now. Grey glyph edges that shift slightly between the prints
      // do not count.
      const bool extra = qGray(lined.pixel(x, y)) < 100 && qGray(plain.pixel(x, y)) > 200;
      run = extra ? run + 1 : 0;
      // Updated at each pixel, so a run that touches the right edge is counted too.
      longest = std::max(longest, run);
    }
    if (longest >= 8) ++underline_rows;
  }
  EXPECT_GE(underline_rows, 2);
}

TEST_F(PagePrintJobTest, RangeChoicesAndRefusals) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  LoadedPageSource source(std::move(file));
  const int count = source.page_count();
  ASSERT_GE(count, 3);
  // The stored scale, 3, differs from the 1 chosen below, so the later comparison shows that the
  // scale was written back while the 9 was kept.
  options_.StorePrintOptions(PrintOptions{false, false, 9, 3});
  dialog_.choose = [](PrintDialogChoice& c) {
    c.range = PrintRangeKind::kPages;
    c.from = 2;
    c.to = 3;
    c.options.scale = 1;  // 50 percent: several pages to a sheet
  };
  ASSERT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kPrinted);
  EXPECT_EQ(testing::PdfPages(dialog_.path), 1);
  // Page printing keeps the report's type size.
  EXPECT_EQ(options_.LoadPrintOptions(), (PrintOptions{false, false, 9, 1}));

  // At 100 percent the book's pages (3800 x 5400) go two to a turned A4 sheet.
  dialog_.choose = [](PrintDialogChoice& c) { c.options.scale = 3; };
  dialog_.path = dir_.File("all.pdf");
  ASSERT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kPrinted);
  // Rounded up, since an odd last page takes a sheet of its own: 5 pages give 3 sheets.
  EXPECT_EQ(testing::PdfPages(dialog_.path), (count + 1) / 2);
  dialog_.choose = [](PrintDialogChoice& c) {
    c.range = PrintRangeKind::kPages;
    c.from = 1;
    c.to = 3;
  };
  dialog_.path = dir_.File("three.pdf");
  ASSERT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kPrinted);
  // No scale was chosen this time, and pages 1 to 3 still fill sheets as at 100 percent: two on
  // the first, one on the second.
  EXPECT_EQ(testing::PdfPages(dialog_.path), 2);
  const QImage second = testing::RenderPdfPage(dialog_.path, 2, 30, dir_.File("three-2"));
  EXPECT_GT(second.width(), second.height());  // turned

  dialog_.choose = [count](PrintDialogChoice& c) {
    c.range = PrintRangeKind::kPages;
    // The first page exists and the last is one too many: a range partly outside is refused whole,
    // not cut down to what exists.
    c.from = count;
    c.to = count + 1;
  };
  // A path not used before, so the check that no file exists cannot be upset by an earlier job.
  dialog_.path = dir_.File("outside.pdf");
  EXPECT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kEmptyRange);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dialog_.path)));

  const int runs = dialog_.runs;
  EXPECT_EQ(PrintPagesJob(nullptr, source, Glyphs(), true, JobSetup()), PagePrintOutcome::kRunActive);
  EXPECT_EQ(dialog_.runs, runs);  // no dialog during a run
  dialog_.cancel = true;
  EXPECT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kDialogCancelled);
  // `cancel` is still set, so getting kNoPages shows that an empty source is reported ahead of a
  // cancelled dialog.
  LoadedPageSource empty(LoadedPageFile{});
  EXPECT_EQ(PrintPagesJob(nullptr, empty, Glyphs(), false, JobSetup()), PagePrintOutcome::kNoPages);
}

TEST_F(PagePrintJobTest, CancelButtonEndsTheJobAfterThePageUnderWay) {
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(SamplePath("sample.s2"), &file));
  LoadedPageSource source(std::move(file));
  dialog_.choose = [](PrintDialogChoice& c) { c.copies = 1; };
  int clicked = 0;
  // PrintPagesJob blocks until the job ends, so the click is scheduled beforehand and fires when
  // the job lets events run. The captured locals outlive that call.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<PrintingDlg*>(w); dlg && dlg->isVisible()) {
        // Queued, so the click arrives in a later round of events and not inside this timer
        // callback.
        QMetaObject::invokeMethod(dlg->cancel_button(), "click", Qt::QueuedConnection);
        ++clicked;
      }
  });
  EXPECT_EQ(PrintPagesJob(nullptr, source, Glyphs(), false, JobSetup()), PagePrintOutcome::kCancelled);
  // Zero would mean that the printing dialog was not yet visible when the timer fired.
  EXPECT_EQ(clicked, 1);
  EXPECT_LT(testing::PdfPages(dialog_.path), source.page_count());
}

TEST(PrintOptionsPanel, EachKindOfPrintingFillsAndWritesBackOnlyItsOwnList) {
  // Values unlike those set below, so a field passed through can be told from one written back.
  const PrintOptions before{true, true, 8, 4};
  {
    PrintOptionsPanel panel(PrintDialogRequest{true, 1, 20, before});
    EXPECT_TRUE(panel.color_box()->isChecked());
    EXPECT_FALSE(panel.collate_box()->isChecked());  // collation starts off
    EXPECT_FALSE(panel.picture_collated());
    EXPECT_FALSE(panel.size_list()->isEnabled());
    EXPECT_FALSE(panel.size_label()->isEnabled());
    EXPECT_EQ(panel.size_list()->count(), 0);
    EXPECT_EQ(panel.scale_list()->count(), kPrintScaleCount);
    EXPECT_EQ(panel.scale_list()->currentText(), QString("125"));
    panel.collate_box()->setChecked(true);
    EXPECT_TRUE(panel.picture_collated());
    panel.color_box()->setChecked(false);
    panel.scale_list()->setCurrentIndex(0);
    // The 8 survives although the size list is empty, so it comes from the request and not from
    // the list's index.
    EXPECT_EQ(panel.Accepted(), (PrintOptions{false, true, 8, 0}));
  }
  {
    PrintOptionsPanel panel(PrintDialogRequest{false, 1, 1, before});
    EXPECT_FALSE(panel.scale_list()->isEnabled());
    EXPECT_FALSE(panel.scale_label()->isEnabled());
    EXPECT_EQ(panel.size_list()->count(), kPrintFontSizeCount);
    EXPECT_EQ(panel.size_list()->currentText(), QString::fromUtf8("三号"));
    panel.size_list()->setCurrentIndex(21);
    // Scale 4 passes through its disabled list. Collation was true in the request but comes back
    // false, because its box starts off and was not ticked here.
    EXPECT_EQ(panel.Accepted(), (PrintOptions{true, false, 21, 4}));
  }
}

}  // namespace
}  // namespace quorvex
