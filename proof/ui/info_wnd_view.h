// CInfoWndView: the report pane, the bottom row of a document window. It lists the marks of the
// document as report text, one report block of 500 records at a time: the results block in
// report mode, the find marks in find mode (the document's m_bFindMarksShown). One entry is
// current (the document's m_nReportSel), drawn on a grey band; every move of it sends the page
// caret to its mark. A tool row saves the report as RTF or text, a strip of twelve picture
// cells moves, copies, clears and recolours, and two tabs switch the mode.
//
// The list logic is the core's (proof/report_list.h); this class keeps the pane's state, draws
// the list onto a Canvas in the fixed-pitch face (rows of 14 pixels, columns of 7) and carries
// out the moves. It hears the document's change notices: a change of the listed block rebuilds
// the list in the next event-loop turn (without moving the page), so a pane that nobody
// refreshed by hand still never shows a stale block. ShowReport is the refresh with the flags
// of its caller.
#pragma once

#include <QWidget>

#include <optional>
#include <string>

#include "document/document_pane.h"
#include "platform/prompter.h"
#include "proof/mark_record.h"
#include "proof/report_list.h"
#include "proof/run_links.h"
#include "proof/ui/report_print_job.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace quorvex {

class CQuorvexDoc;

// What the pane asks of the rest of its window.
class InfoWndHost {
 public:
  virtual ~InfoWndHost() = default;
  // The page view follows a page-side record (caret point at the top-left of its box, the
  // page turned and scrolled) and shrinks its caret for a source-side one.
  virtual void FollowMark(const MarkRecord& record) = 0;
  // The source-text view locates the record's text (nothing while it cannot).
  virtual void LocateMarkInSource(const MarkRecord& record) { (void)record; }
  // The source-text view's correction menu for the record (strip cell 10).
  virtual void ShowCorrectionMenu(const MarkRecord& record) { (void)record; }
  // A command of the page view's (the strip's clear and recolour cells, "退出").
  virtual void PageCommand(int id) = 0;
  // The status bar's window-kind pane: 1 the report.
  virtual void SetWindowKindPane(int kind) { (void)kind; }
  // What "打印" prints with: the print choices of the program and its print dialog (none: the
  // defaults and the Qt dialog; the pane's prompter warns).
  virtual ReportPrintSetup PrintSetup() { return {}; }
};

class CInfoWndView : public QWidget, public DocumentPane, public ReportPaneLink {
  Q_OBJECT

 public:
  // Control ids of the pane's form.
  enum Control : int {
    kPrint = 2005, kSaveRtf = 2006, kSaveText = 2016, kExit = 2017,
    kPrevBlock = 1061, kNextBlock = 1062,
  };
  // `doc`, `prompter` and `host` outlive the pane.
  CInfoWndView(CQuorvexDoc& doc, Prompter& prompter, InfoWndHost& host, QWidget* parent = nullptr);
  ~CInfoWndView() override;

  // --- what other panes call ---------------------------------------------------------------
  // Shows the document's current record as the current entry, rebuilding the text when asked
  // or when its block changed. The flags are kept for the later moves' refreshes.
  void ShowReport(bool rebuild, bool no_source_sync, bool highlight_on_page, bool numbered) override;
  // While a check run fills the listed block, its many refreshes wait for the document's next
  // notice of the run's marks (the latest of them is shown); any other refresh is shown at once
  // and drops a waiting one.
  // Recomputes the pane from the current record (rebuilding first when m_bRebuild is set).
  int RefreshReport();
  // Places the controls for the pane's size and mode.
  void LayoutControls() override;
  void set_rebuild(bool rebuild) { m_bRebuild = rebuild; }

  // --- entry moves (also the keys and the strip) --------------------------------------------
  void OnPrevEntry();
  void OnNextEntry();
  void OnPageUp();
  void OnPageDown();
  void OnFirstEntry();
  void OnLastEntry();
  void OnPrevBlock();
  void OnNextBlock();
  void OnCopySuggestion();
  void OnSaveRtf();
  void OnSaveText();
  // "打印": the report block shown, printed with its title.
  ReportPrintOutcome OnPrint();
  void GoToRelatedEntry();
  // The action of strip cell `cell` (0 to 11) as a release over it does.
  void OnStripCell(int cell);

  // --- DocumentPane ------------------------------------------------------------------------
  bool OnCommand(int id) override;
  void OnUpdateCommand(int id, CommandState& state) override;
  void OnInitialUpdate() override;
  void OnDocumentChanged(DocumentChanges changes) override;
  // WM_CLOSE: frees the text; the pane stays.
  void OnClose();

  // --- state, for the window and tests -----------------------------------------------------
  int entry() const { return m_nEntry; }
  int band_entry() const { return m_nBandEntry; }
  int block() const { return m_nBlock; }
  int first_row() const { return m_nFirstRow; }
  int first_column() const { return m_nFirstColumn; }
  int list_count() const { return m_nListCount; }
  int visible_rows() const { return m_nVisibleRows; }
  int hover_cell() const { return m_nHoverCell; }
  bool find_mode() const;
  const std::optional<ReportListing>& listing() const { return listing_; }
  QString hint_text() const;
  QString file_label() const;
  const ReportPaneLayout& pane_layout() const { return layout_; }
  QPushButton* button(int id) const;
  QScrollBar* v_scroll_bar() const { return v_bar_; }
  QScrollBar* h_scroll_bar() const { return h_bar_; }
  // The red text shown for an empty list (UTF-8).
  static const char* EmptyListText(bool find_mode);

  QSize sizeHint() const override { return {800, 200}; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowReportNow(bool rebuild, bool no_source_sync, bool highlight_on_page, bool numbered);
  const MarkBlock* ListedBlock() const;
  int ListedCount() const;
  void BuildText();
  void UpdateScrollRanges();
  void UpdateBlockButtons();
  void UpdateBand();
  // Makes record `index` current: band, first row, caret offset; the page and the source follow.
  void ShowEntry(int index);
  void SwitchBlock(int block, int index);
  void Move(EntryMove move, int step);
  void FollowCurrent(bool page, bool source);
  void SetReportSel(int index);
  void SwitchMode(bool find_mode);
  void DrawList(class QPainter& painter);
  void DrawButtonStrip(QPainter& painter);
  void DrawModeTabs(QPainter& painter);
  void SaveReport(bool rtf);
  void OnQueuedRefresh();

  CQuorvexDoc& doc_;
  Prompter& prompter_;
  InfoWndHost& host_;

  std::string m_szDocPath;
  std::optional<ReportListing> listing_;  // m_hReportText with its entry-to-record map
  int m_nVScrollMax = 1;
  int m_nHScrollMax = 1;
  int m_nVisibleRows = 0;
  int m_nBlock = 0;
  int m_nBuiltBlock = 0;
  int m_nListCount = 0;
  int m_nBandEntry = 0;  // record whose entry carries the band
  int m_nEntry = 0;      // the current record
  std::optional<int> band_row_;  // first text row of the band's entry, none when not shown
  int m_nPressedCell = -1;
  int m_nHoverCell = -1;
  bool m_bNoSourceSync = false;
  bool m_bHighlightOnPage = false;
  bool m_bNumbered = true;
  bool m_bRebuild = false;
  int m_nFirstColumn = 0;
  int m_nFirstRow = 0;
  QString m_strHint;
  ReportPaneLayout layout_;

  QPushButton* exit_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* save_text_ = nullptr;
  QPushButton* save_rtf_ = nullptr;
  QLabel* file_label_ = nullptr;
  QPushButton* prev_block_ = nullptr;
  QPushButton* next_block_ = nullptr;
  QLabel* hint_ = nullptr;
  QScrollBar* v_bar_ = nullptr;
  QScrollBar* h_bar_ = nullptr;
  bool refresh_queued_ = false;
  bool run_report_pending_ = false;  // a ShowReport during a run waits for the next notice
  struct Flags {
    bool rebuild, no_source_sync, highlight_on_page, numbered;
  } run_flags_{};
  int own_changes_ = 0;  // depth of the pane's own changes of the document
};

}  // namespace quorvex
