// CReportDlg: the floating report window of a page view, a captionless window along the foot
// of the screen that lists the results block as report text (always numbered), 500 marks at a
// time, with its own current entry, a strip of ten picture cells, saving as RTF or text and
// printing. It shares the report pane's list (proof/report_list.h) with the window's policy
// (kReportWindowPolicy): moves that wrap round beep, a block button makes the block's second
// record current, and the page view and the source text never follow it. Nothing refreshes it
// while it is shown: its own buttons, moves and clicks do, and each show rebuilds it.
#pragma once

#include <QWidget>

#include <optional>
#include <string>

#include "proof/report_list.h"
#include "proof/ui/report_print_job.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace quorvex {

class CQuorvexDoc;
class Prompter;

class CReportDlg : public QWidget {
  Q_OBJECT

 public:
  enum Control : int {
    kExit = 1, kPrint = 2005, kSaveRtf = 2006, kSaveText = 2016, kFileLabel = 2010, kPrevBlock = 1061,
    kNextBlock = 1062, kStrip = 2022, kHint = 2023, kList = 2007, kVScroll = 2008, kHScroll = 2009,
  };
  static constexpr int kStripWidth = 224;

  // `prompter` outlives the window.
  CReportDlg(Prompter& prompter, const ReportPrintSetup& print, QWidget* parent = nullptr);
  ~CReportDlg() override;

  // The page view's toggle: hides a shown window, or places the window along the foot of the
  // screen, makes the first record current and shows `doc`'s results.
  void Toggle(CQuorvexDoc& doc);
  // Shows the document's current record (its m_nReportSel), rebuilding the text when asked or
  // when its block changed.
  void ShowReport(CQuorvexDoc* doc, const std::string& path, bool rebuild);

  // --- moves and buttons ---------------------------------------------------------------------
  void OnPrevEntry();
  void OnNextEntry();
  void OnFirstEntry();
  void OnLastEntry();
  void OnPrevBlock();
  void OnNextBlock();
  void OnCopySuggestion();
  void OnSaveRtf();
  void OnSaveText();
  ReportPrintOutcome OnPrint();
  // "退出": frees the text and hides the window.
  void OnOK();
  // The action of strip cell `cell` as a release over it does.
  void OnStripCell(int cell);

  // --- state, for tests --------------------------------------------------------------------
  int entry() const { return m_nEntry; }
  int block() const { return m_nBlock; }
  int first_row() const { return m_nFirstRow; }
  int list_count() const { return m_nListCount; }
  int beeps() const { return beeps_; }
  const std::optional<ReportListing>& listing() const { return listing_; }
  QPushButton* button(int id) const;
  QString file_label() const;
  QString hint_text() const;
  QRect list_rect() const;
  QRect strip_rect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildText();
  void OnInitDialog();
  void LayoutControls();
  void UpdateScrollRanges();
  void SetEntry(int index);
  void Beep();
  const MarkBlock* Results() const;
  int Count() const;

  Prompter& prompter_;
  ReportPrintSetup print_;
  CQuorvexDoc* m_pDoc = nullptr;
  std::string m_szDocPath;
  std::optional<ReportListing> listing_;  // m_hReportText with its entry-to-record map
  int m_nVScrollMax = 1, m_nHScrollMax = 1, m_nVisibleRows = 0;
  int m_nBlock = 0;
  int m_nBuiltBlock = 0;
  int m_nListCount = 0;
  int m_nEntry = 0;
  int m_nPressedCell = -1;
  int m_nHoverCell = -1;
  int m_nFirstColumn = 0;
  int m_nFirstRow = 0;
  int beeps_ = 0;
  QRect list_;
  QRect strip_;
  QPushButton* prev_block_ = nullptr;
  QPushButton* next_block_ = nullptr;
  QLabel* file_label_ = nullptr;
  QLabel* hint_ = nullptr;
  QScrollBar* v_bar_ = nullptr;
  QScrollBar* h_bar_ = nullptr;
};

}  // namespace quorvex
