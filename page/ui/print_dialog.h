// The print dialog that page printing and report printing share ("打印设置"): the standard
// dialog (printer, its properties, the range, the copies) with the program's own fields on a
// tab of their own: marks in colour, collation with its picture, and the type-size list
// (report printing) or the scale list (page printing), the other one disabled.
//
// The dialog is reached through PrintDialogRunner so that tests choose without a window
// (printing to PDF).
#pragma once

#include <QWidget>

#include "page/print_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;

namespace quorvex {

enum class PrintRangeKind { kAll, kPages, kCurrentPage };

struct PrintDialogRequest {
  bool printing_pages = false;  // page printing: the scale list; report printing: the size list
  int min_page = 1, max_page = 1;
  PrintOptions options;         // the choices as they stand
};

struct PrintDialogChoice {
  PrintOptions options;  // the choices after OK (only the caller's list written back)
  PrintRangeKind range = PrintRangeKind::kAll;
  int from = 1, to = 1;  // 1-based pages of a kPages range
  int copies = 1;
};

class PrintDialogRunner {
 public:
  virtual ~PrintDialogRunner() = default;
  // Shows the dialog over `owner` for `printer`, which it sets up (printer, paper, copies).
  // False when it was cancelled or no printer was chosen.
  virtual bool Run(QWidget* owner, QPrinter& printer, const PrintDialogRequest& request,
                   PrintDialogChoice* choice) = 0;
};

// The Qt print dialog with PrintOptionsPanel as its options tab.
class QtPrintDialogRunner : public PrintDialogRunner {
 public:
  bool Run(QWidget* owner, QPrinter& printer, const PrintDialogRequest& request,
           PrintDialogChoice* choice) override;
};

// The runner the program uses when its caller names none: the Qt dialog, or the one a
// ScopedPrintDialogRunner put in its place.
PrintDialogRunner& DefaultPrintDialogRunner();

// Puts `runner` in the Qt dialog's place while it lives (a program driven without a person,
// such as a test that sends every command).
class ScopedPrintDialogRunner {
 public:
  explicit ScopedPrintDialogRunner(PrintDialogRunner* runner);
  ~ScopedPrintDialogRunner();
  ScopedPrintDialogRunner(const ScopedPrintDialogRunner&) = delete;
  ScopedPrintDialogRunner& operator=(const ScopedPrintDialogRunner&) = delete;

 private:
  PrintDialogRunner* previous_;
};

// The program's fields of the print dialog, set from the request as the dialog opens: colour
// as chosen last, collation off, the caller's list filled and selected, the other one and its
// label disabled.
class PrintOptionsPanel : public QWidget {
  Q_OBJECT

 public:
  enum Control : int {
    kColor = 1039, kCollate = 1041, kCollatePicture = 1059,
    kSizeLabel = 1074, kSizeList = 1063, kScaleLabel = 1076, kScaleList = 1064,
  };
  explicit PrintOptionsPanel(const PrintDialogRequest& request, QWidget* parent = nullptr);

  // The choices on OK: colour and collation from the boxes, the type size or the scale from
  // the caller's list; the other list's value stays as it was.
  PrintOptions Accepted() const;

  QCheckBox* color_box() const { return color_; }
  QCheckBox* collate_box() const { return collate_; }
  QLabel* collate_picture() const { return picture_; }
  QComboBox* size_list() const { return sizes_; }
  QComboBox* scale_list() const { return scales_; }
  QLabel* size_label() const { return size_label_; }
  QLabel* scale_label() const { return scale_label_; }
  // The collate picture shows the collated sheets.
  bool picture_collated() const;

 private:
  void ShowCollatePicture(bool collated);

  PrintDialogRequest request_;
  QCheckBox* color_ = nullptr;
  QCheckBox* collate_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* size_label_ = nullptr;
  QComboBox* sizes_ = nullptr;
  QLabel* scale_label_ = nullptr;
  QComboBox* scales_ = nullptr;
};

}  // namespace quorvex
