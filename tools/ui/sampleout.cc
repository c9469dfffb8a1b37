// sampleout: writes what the program makes of every bundled sample book, so that two builds
// can be compared file by file (tools/sample-regress does that).
//
//   sampleout DATA_DIR OUT_DIR
//
// DATA_DIR is a program folder (a build's data/), whose lexicons are used. For each sample
// <stem> and for the full check (normal speed, with punctuation) and the punctuation check,
// OUT_DIR/<stem>/ gets:
//   <check>.marks  every record of the closed results block, one line each
//   <check>.chk    the block as the check-result file holds it
//   <check>.txt    the text report     <check>.rtf  the RTF report
// and page-NNN.png, each page drawn at fit width (900 pixels) with the full check's marks.
// Report files name a fixed report path, so that the output folder does not show in them.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/doc_page_source.h"
#include "lexicon/korv_api.h"
#include "page/glyph_font.h"
#include "page/page_file_loader.h"
#include "page/page_painter.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ui/qt_canvas.h"
#include "proof/check_kind.h"
#include "proof/document_marks.h"
#include "proof/korv_check_lexicon.h"
#include "proof/mark_block.h"
#include "proof/proof_checker.h"
#include "proof/report_file.h"

namespace quorvex {
namespace {

const char* const kSamples[] = {"sample.s2",     "sample_k1.s2", "sample_k2.s72", "sample_k3.ps2",
                                "sample_k4.s92", "sample_k5.s2", "sample_k6.s2",  "sample_k7.mps"};

// A run as the run driver makes it: marks appended to the results block, closed at the end.
MarkBlock RunCheck(const LoadedPageFile& file, CheckLexicon* lexicon, CheckKind kind) {
  DocumentMarks marks;
  marks.InitResultsBlock();
  CProofChecker::Services services;
  services.lexicon = lexicon;
  services.settings.checkKind = static_cast<uint16_t>(kind);
  services.settings.optionChkChar = kind == CheckKind::Full;
  services.settings.lexicon.checkSpeed = 1;
  CProofChecker checker(file.memory, file.kind, 0, std::move(services));
  checker.ResetMarkQueue();
  for (;;) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) marks.AppendRunRecord(m);
  }
  checker.FreeBuffers();
  marks.CloseResultsRun(file.memory, file.kind);
  return *marks.results();
}

std::string FormatMarks(const MarkBlock& block) {
  std::string out;
  char line[1024];
  std::snprintf(line, sizeof line, "count %d errors %u suspects %u start %u\n", block.count(), block.header.errors,
                block.header.suspects, block.header.startPage);
  out += line;
  for (const MarkRecord& m : block.records) {
    std::string positions;
    for (size_t i = 0; i < m.word.size() && i < MarkRecord::kPositions; ++i)
      positions += (i ? "," : "") + std::to_string(m.pos[i]);
    std::snprintf(line, sizeof line,
                  "p%d/%d c%d v%d %s pos %s rect %d,%d,%d,%d wrap %d %d,%d,%d,%d seg %d-%d ch %d line %d sugg %s\n",
                  m.page, m.printedPage, m.markClass, m.valid, gbk::ToUtf8(m.word).c_str(), positions.c_str(),
                  m.rect.left, m.rect.top, m.rect.right, m.rect.bottom, m.wrapPage, m.wrapRect.left, m.wrapRect.top,
                  m.wrapRect.right, m.wrapRect.bottom, m.segStart, m.segEnd, m.charIndex, m.lineStart,
                  gbk::ToUtf8(m.sugg[0]).c_str());
    out += line;
  }
  return out;
}

bool Write(const std::string& path, const std::string& bytes) {
  const Status s = WriteFileAtomically(path, bytes);
  if (!s.ok()) std::fprintf(stderr, "sampleout: %s\n", s.message().c_str());
  return s.ok();
}

bool WritePages(const LoadedPageFile& file, const MarkBlock& marks, const CGlyphFontSet& glyphs,
                const std::string& dir) {
  PageGeometry g;
  g.zoom_mode = ZoomMode::FitWidth;
  const ScrollSizes sizes =
      RecalcPageLayout(&g, {true, false, 900, 1200, 96, file.page_width, file.page_height});
  for (int p = 0; p < file.page_count(); ++p) {
    const std::vector<PageMark> results = PageMarksOf(&marks, p);
    PagePaintInput in{&file.memory, file.kind, file.page_table[static_cast<size_t>(p)], p, results, {}};
    QImage image(sizes.total_x + 40, sizes.total_y + 40, QImage::Format_RGB32);
    QPainter painter(&image);
    QtCanvas canvas(&painter);
    DrawPageBackground(canvas, g, file.page_width, file.page_height, Rect{0, 0, image.width(), image.height()});
    DrawPage(canvas, g, in, glyphs);
    painter.end();
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03d.png", p + 1);
    if (!image.save(QString::fromStdString(dir + name), "PNG")) {
      std::fprintf(stderr, "sampleout: cannot write %s%s\n", dir.c_str(), name);
      return false;
    }
  }
  return true;
}

int Main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sampleout DATA_DIR OUT_DIR\n");
    return 2;
  }
  const std::string data = argv[1], out = argv[2];
  if (const Status s = KorvInit(data); !s.ok()) {
    std::fprintf(stderr, "sampleout: %s\n", s.message().c_str());
    return 1;
  }
  CGlyphFontSet glyphs;
  glyphs.Load(data);
  KorvCheckLexicon lexicon;
  for (const char* name : kSamples) {
    LoadedPageFile file;
    if (const Status s = LoadPageFile(data + "/samples/" + name, &file); !s.ok()) {
      std::fprintf(stderr, "sampleout: %s\n", s.message().c_str());
      return 1;
    }
    const std::string stem = std::filesystem::path(name).stem().string();
    const std::string dir = out + "/" + stem;
    std::filesystem::create_directories(dir);
    const ReportRangeText range = PageRangeText(file.memory, file.kind);
    MarkBlock full;
    for (auto [kind, check] : {std::pair{CheckKind::Full, "full"}, std::pair{CheckKind::Punctuation, "punct"}}) {
      const MarkBlock block = RunCheck(file, &lexicon, kind);
      if (kind == CheckKind::Full) full = block;
      const std::string base = dir + "/" + check;
      const std::string report = "/samples/_" + stem;
      if (!Write(base + ".marks", FormatMarks(block)) || !Write(base + ".chk", EncodeMarkBlock(block)) ||
          !Write(base + ".txt", TxtReportBytes(report + ".txt", block, file.page_width, file.page_height, range)) ||
          !Write(base + ".rtf", RtfReportBytes(report + ".rtf", block, file.page_width, file.page_height, range)))
        return 1;
    }
    if (!WritePages(file, full, glyphs, dir)) return 1;
  }
  return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) {
  // Text is drawn with the system's fonts, which need a GUI application; no display is needed.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return quorvex::Main(argc, argv);
}
