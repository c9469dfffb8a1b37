// Printing to PDF in tests: a print dialog that chooses a PDF file without showing anything,
// and the poppler-utils readers of the file (pdftotext for the text, pdftoppm for pictures).
#pragma once

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "page/ui/print_dialog.h"

namespace quorvex::testing {

class PdfPrintDialog : public PrintDialogRunner {
 public:
  explicit PdfPrintDialog(std::string pdf_path) : path(std::move(pdf_path)) {}

  bool Run(QWidget*, QPrinter& printer, const PrintDialogRequest& request, PrintDialogChoice* choice) override {
    ++runs;
    last_request = request;
    if (cancel) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(resolution);
    choice->options = request.options;
    if (choose) choose(*choice);
    printer.setCopyCount(choice->copies);
    return true;
  }

  std::string path;
  int resolution = 300;
  bool cancel = false;
  // Sets what the user picks, starting from the request's choices.
  std::function<void(PrintDialogChoice&)> choose;
  int runs = 0;
  PrintDialogRequest last_request;
};

// The output of a poppler tool, empty when it fails.
inline QByteArray RunPoppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

// The text of a PDF in reading order. The CJK faces share some glyphs between an ideograph and
// its radical, and the PDF names the radical: such characters are read back as the ideograph.
inline QString PdfText(const std::string& pdf) {
  QString text = QString::fromUtf8(RunPoppler("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}));
  text = text.normalized(QString::NormalizationForm_KC);
  text.replace(QChar(0x2EDA), QString::fromUtf8("页"));
  return text;
}

inline int PdfPages(const std::string& pdf) {
  const QString info = QString::fromUtf8(RunPoppler("pdfinfo", {QString::fromStdString(pdf)}));
  for (const QString& line : info.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// Page `page` (1-based) of a PDF rendered at `dpi` into a PNG at `png_stem`.png; the image.
inline QImage RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& png_stem) {
  const QString n = QString::number(page);
  RunPoppler("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", n, "-l", n, "-singlefile",
                          QString::fromStdString(pdf), QString::fromStdString(png_stem)});
  return QImage(QString::fromStdString(png_stem + ".png"));
}

}  // namespace quorvex::testing
