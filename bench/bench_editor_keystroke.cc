// One keystroke in the source-text editor: a character inserted, the paragraph table brought in
// step, and the visible lines drawn into an image as the view paints them (lines unchanged by
// the keystroke copied from its cache of drawn lines), at the start, the middle and the end of
// 1 MB and 10 MB texts. Beside it, in the same run, a plain memmove of the bytes that keystroke
// moves, the floor any contiguous buffer would pay.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/offscreen_main.h"
#include "bench/source_text_fixture.h"
#include "editor/line_painter.h"
#include "editor/source_editor.h"
#include "editor/ui/line_image_cache.h"
#include "page/glyph_font.h"
#include "platform/ui/qt_canvas.h"

namespace quorvex {
namespace {

using bench::kMegabyte;

constexpr int kWidth = 800, kHeight = 600;

// Where the keystroke goes: 0 start, 1 middle, 2 end (arg 1); the text's size in MB (arg 0).
TextOffset PlaceFor(const SourceEditor& e, int64_t where) {
  const TextOffset length = e.store().GetTextLength();
  return where == 0 ? 0 : where == 1 ? length / 2 : length;
}

// The view's paint: every visible line, through the view's cache of drawn lines.
void DrawVisible(SourceEditor& e, QImage& image, LineImageCache& cache) {
  image.fill(Qt::white);
  QPainter painter(&image);
  LineText line;
  const LineMetrics metrics{e.char_width(), e.font_height()};
  for (int i = 0; i < e.VisibleLines() && e.top_line() + i < e.LineCount(); ++i) {
    e.GetLineText(e.top_line() + i, nullptr, &line);
    cache.Draw(painter, -e.left_col() * e.char_width(), i * e.line_pitch(), e.line_pitch(), line,
               metrics, &CGlyphFontSet::Instance(), true);
  }
}

void BM_Keystroke(benchmark::State& state) {
  SourceEditor e;
  e.SetFontMetrics(8, 16);
  e.SetClientSize(kWidth, kHeight);
  if (!e.SetText(bench::MakeSourceText(state.range(0) * kMegabyte, 5)).ok()) {
    state.SkipWithError("the text did not lay out");
    return;
  }
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  LineImageCache cache;
  e.SetCaret(e.SnapBack(PlaceFor(e, state.range(1))));
  e.EnsureCaretVisible();
  const TextOffset at = e.caret_pos();
  DrawVisible(e, image, cache);  // the screen as it was before the first keystroke
  uint32_t typed = 0;
  for (auto _ : state) {
    // A different character each time, so the changed line is never in the cache.
    const char ch[] = {static_cast<char>(0xB0 + typed / 94 % 0x47), static_cast<char>(0xA1 + typed % 94), 0};
    ++typed;
    e.InsertText(ch);
    DrawVisible(e, image, cache);
    state.PauseTiming();
    e.Backspace();  // the text keeps its size from one keystroke to the next
    state.ResumeTiming();
  }
  state.counters["moved_bytes"] = static_cast<double>(e.store().GetTextLength() - at);
  state.counters["paragraphs"] = e.layout().ParagraphCount();
}
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{1, 10}, {0, 1, 2}})
    ->ArgNames({"MB", "place"})
    ->Unit(benchmark::kMillisecond);

// The parts of a keystroke apart: the edit with the relayout, and the drawing of the lines.
void BM_KeystrokeEditOnly(benchmark::State& state) {
  SourceEditor e;
  e.SetFontMetrics(8, 16);
  e.SetClientSize(kWidth, kHeight);
  (void)e.SetText(bench::MakeSourceText(state.range(0) * kMegabyte, 5));
  e.SetCaret(e.SnapBack(PlaceFor(e, state.range(1))));
  for (auto _ : state) {
    e.InsertText("a");
    state.PauseTiming();
    e.Backspace();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeystrokeEditOnly)->ArgsProduct({{10}, {0, 1, 2}})->ArgNames({"MB", "place"})->Unit(benchmark::kMillisecond);

void BM_DrawVisibleLines(benchmark::State& state) {
  SourceEditor e;
  e.SetFontMetrics(8, 16);
  e.SetClientSize(kWidth, kHeight);
  (void)e.SetText(bench::MakeSourceText(kMegabyte, 5));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    LineImageCache cache;  // every line drawn afresh
    DrawVisible(e, image, cache);
  }
}
BENCHMARK(BM_DrawVisibleLines)->Unit(benchmark::kMillisecond);

// The bytes behind the keystroke moved one on in one contiguous buffer.
void BM_PlainMemmove(benchmark::State& state) {
  const std::string text = bench::MakeSourceText(state.range(0) * kMegabyte, 5);
  std::vector<char> buffer(text.size() + 2);
  std::memcpy(buffer.data(), text.data(), text.size());
  const size_t at = state.range(1) == 0 ? 0 : state.range(1) == 1 ? text.size() / 2 : text.size();
  const size_t moved = text.size() - at;
  bool open = true;
  for (auto _ : state) {
    // Opening and closing the byte in turn: one move of the same bytes each time.
    if (open) {
      std::memmove(buffer.data() + at + 1, buffer.data() + at, moved);
    } else {
      std::memmove(buffer.data() + at, buffer.data() + at + 1, moved);
    }
    open = !open;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["moved_bytes"] = static_cast<double>(moved);
}
BENCHMARK(BM_PlainMemmove)
    ->ArgsProduct({{1, 10}, {0, 1, 2}})
    ->ArgNames({"MB", "place"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) { return quorvex::bench::RunOffscreenBenchmarks(argc, argv); }
