// Drawing one dense page of the sample book into an image, at 100% and at fit-width, beside
// filling the same image (the floor any drawing pays). Times are per page.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "bench/offscreen_main.h"
#include "page/cell_walker.h"
#include "page/page_file_loader.h"
#include "page/page_painter.h"
#include "platform/ui/qt_canvas.h"

namespace quorvex {
namespace {

// The build's program folder: data/ beside the benchmark executable.
std::string DataDir() {
  return QCoreApplication::applicationDirPath().toStdString() + "/data";
}

// Loads the sample book and the glyphs once, then picks the page to draw by counting the character
// cells of each page.
struct Fixture {
  LoadedPageFile file;
  CGlyphFontSet glyphs;
  int dense_page = 0;
  int characters = 0;

  Fixture() {
    const std::string path = DataDir() + "/samples/sample.s2";
    if (!LoadPageFile(path, &file)) {
      std::fprintf(stderr, "cannot load %s\n", path.c_str());
      std::exit(1);
    }
    glyphs.Load(DataDir());
    // The page with the most character cells.
    for (int p = 0; p < file.page_count(); ++p) {
      // Cells are counted from e.start up to but not including e.end, and the walk also stops at
      // the end of the memory if that comes first.
      CellWalker walker(file.memory, file.kind, Stepping::kDrawing);
      const PageTableEntry& e = file.page_table[static_cast<size_t>(p)];
      int n = 0;
      for (Cell c = walker.At(static_cast<size_t>(e.start)); !c.at_end() && c.index < static_cast<size_t>(e.end);
           c = walker.Next(c))
        n += c.is_character();
      // The strict comparison keeps the first of several equally full pages: counts of 500, 700
      // and 700 choose page 1. With no characters at all, page 0 stays chosen.
      if (n > characters) {
        characters = n;
        dense_page = p;
      }
    }
  }
};

// Built on the first call, not at program start, because DataDir needs the Qt application object
// to exist. Both benchmark bodies reach it through Geometry before their timed loops, so loading
// is not measured.
Fixture& F() {
  static Fixture f;
  return f;
}

// Geometry of a view of `client_width` x 1000 pixels at 96 dpi.
PageGeometry Geometry(ZoomMode mode, int client_width, ScrollSizes* sizes) {
  PageGeometry g;
  g.zoom_mode = mode;
  g.zoom = 1.0f;
  *sizes = RecalcPageLayout(&g, {true, false, client_width, 1000, 96, F().file.page_width,
                                 F().file.page_height});
  return g;
}

// Layout, image and paint input are prepared outside the loop; an iteration pays for the painter,
// the background and the page.
void DrawInto(benchmark::State& state, ZoomMode mode, int client_width) {
  ScrollSizes sizes;
  const PageGeometry g = Geometry(mode, client_width, &sizes);
  // FillOnly must use the same 40 pixel margin, or its time is no longer the floor for the same
  // number of pixels.
  QImage image(sizes.total_x + 40, sizes.total_y + 40, QImage::Format_RGB32);
  PagePaintInput in{&F().file.memory, F().file.kind,
                    F().file.page_table[static_cast<size_t>(F().dense_page)], F().dense_page, {}, {}};
  for (auto _ : state) {
    QPainter p(&image);
    QtCanvas canvas(&p);
    DrawPageBackground(canvas, g, F().file.page_width, F().file.page_height,
                       Rect{0, 0, image.width(), image.height()});
    DrawPage(canvas, g, in, F().glyphs);
    // Ends painting before the pixels are handed to the benchmark, so the iteration includes all
    // work the painter does on closing.
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["chars"] = F().characters;
  state.counters["px_wide"] = image.width();
}

void BM_DrawDensePageActualSize(benchmark::State& state) { DrawInto(state, ZoomMode::Fixed, 1000); }
void BM_DrawDensePageFitWidth(benchmark::State& state) { DrawInto(state, ZoomMode::FitWidth, 1200); }

// Calls Geometry only for the sizes, so that the filled image matches the one DrawInto makes for
// the same mode and width.
void FillOnly(benchmark::State& state, ZoomMode mode, int client_width) {
  ScrollSizes sizes;
  Geometry(mode, client_width, &sizes);
  QImage image(sizes.total_x + 40, sizes.total_y + 40, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["px_wide"] = image.width();
}

void BM_FillImageActualSize(benchmark::State& state) { FillOnly(state, ZoomMode::Fixed, 1000); }
void BM_FillImageFitWidth(benchmark::State& state) { FillOnly(state, ZoomMode::FitWidth, 1200); }

// Each drawing benchmark is followed by its fill, so the two times stand together in the output.
BENCHMARK(BM_DrawDensePageActualSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillImageActualSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDensePageFitWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillImageFitWidth)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) { return quorvex::bench::RunOffscreenBenchmarks(argc, argv); }
