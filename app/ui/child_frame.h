// CChildFrame: the document window of one open page file, a sub-window of the main frame's
// QMdiArea. Two splitters divide it: the row splitter puts the page row over the report pane,
// the column splitter (in the page row) the page view beside the source-text view. The frame
// owns its document and its three panes; they live exactly as long as the window.
//
// Every command of the document window comes to the frame (menus, keys, buttons), which asks
// the command table where it goes from the pane that has the focus and calls that pane.
#pragma once

#include <QMdiSubWindow>
#include <QSplitter>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>

#include "app/child_frame_layout.h"
#include "document/command_dispatch.h"
#include "document/command_table.h"
#include "document/document_pane.h"
#include "document/document_window.h"

class QMdiArea;

namespace quorvex {

class CQuorvexDoc;
class CQuorvexView;
class PageSource;
class Prompter;

// One pane of a document window: its widget and what the window asks of it, one object that
// is both (the page view, the source-text view, the report pane).
struct PaneView {
  PaneView() = default;
  template <typename View>
    requires(std::is_base_of_v<QWidget, View> && std::is_base_of_v<DocumentPane, View>)
  PaneView(View* view) : widget(view), pane(view) {}  // NOLINT: implicit by design
  QWidget* widget = nullptr;
  DocumentPane* pane = nullptr;
};

// A splitter that keeps its first pane at an ideal size whenever it is resized, giving the
// second pane the rest (hidden below its minimum). Dragging the bar sets the ideal size.
class IdealSplitter : public QSplitter {
 public:
  explicit IdealSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
  void SetFirstPane(PaneExtent extent);
  PaneExtent first_pane() const { return first_; }
  // Applies the ideal size to the current size ("recompute the layout").
  void RecalcLayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  PaneExtent first_;
};

class CChildFrame : public QMdiSubWindow, public DocumentWindow {
  Q_OBJECT

 public:
  // Makes one pane of a new window for its document (an empty PaneView: the built-in pane).
  // The page pane is a CQuorvexView unless a factory is set; the source and report panes are
  // placeholders until their views set theirs. The window hands each pane the commands routed
  // to it, calls its OnInitialUpdate when the window is first shown, asks the source pane's
  // SaveModified before it closes, and makes every pane an observer of the document for the
  // window's life.
  using PaneFactory = std::function<PaneView(CChildFrame& frame, CQuorvexDoc& doc)>;
  struct PaneFactories {
    PaneFactory page;    // pane (0, 0) of the column splitter
    PaneFactory source;  // pane (0, 1) of the column splitter
    PaneFactory report;  // pane (1, 0) of the row splitter
  };
  // Replaces the factories of the panes given (empty ones keep what was set); Reset... goes
  // back to the built-in panes.
  static void SetPaneFactories(const PaneFactories& factories);
  static void ResetPaneFactories();

  // Takes the document; `prompter` (for the close questions) outlives the frame.
  CChildFrame(std::unique_ptr<CQuorvexDoc> doc, Prompter& prompter, QWidget* parent = nullptr);
  ~CChildFrame() override;

  CQuorvexDoc& document() const { return *doc_; }
  // The questions and file dialogs of the window and its panes.
  Prompter& prompter() const { return prompter_; }

  // The page view, or nullptr when pane (0, 0) holds another widget.
  CQuorvexView* GetPageView() const;
  // The source-text and report panes (placeholders while their views are not built yet).
  QWidget* GetSourceView() const { return source_; }
  QWidget* GetInfoView() const { return report_; }
  // The widget of a pane, whatever its class.
  QWidget* PaneWidget(Pane pane) const;
  // What the window asks of a pane.
  DocumentPane* PaneTarget(Pane pane) const { return panes_[static_cast<size_t>(pane)]; }
  // The pane holding the keyboard focus; the page view when the focus is elsewhere.
  Pane FocusPane() const;

  // A command chosen while `focus` has the focus (the current focus when omitted).
  void OnCommand(int id);
  void OnCommandFrom(Pane focus, int id);
  // The enabled, checked state and text of a command's menu item and button.
  CommandState OnUpdateCommand(int id) const;
  CommandState OnUpdateCommandFrom(Pane focus, int id) const;

  // Sets the ideal and minimum sizes of the page row and the page column and lays them out.
  void ApplyLayout(const FrameLayout& layout);
  IdealSplitter* row_splitter() const { return row_splitter_; }
  IdealSplitter* column_splitter() const { return col_splitter_; }

  // --- DocumentWindow: what the panes ask of the window --------------------------------------
  // The status panes go to the main window that holds this window (none: nothing happens).
  void SetPageStatusText(const std::string& text) override;
  void SetWindowKindPane(int kind) override;
  // The report row hidden (row 0 to the client height - 5, the focus moved to the page view
  // when the report pane had it) or shown (height - 300, the first entry selected), then the
  // main window's layout items.
  void ToggleReportPane() override;
  // The page column by the next pane layout (0 both, 1 source only, 2 page only).
  void CyclePaneLayout() override;
  // The start-up toggles, as the main window holds them.
  void ToggleStartUpOption(int id) override;
  bool StartUpOption(int id) const override;

  // Lays out every document window of `area` in the order they were opened (maximising,
  // cascade and tile). Returns 0.
  static int LayoutAllFrames(QMdiArea* area);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool OnCreateClient();
  void CreateKeyActions();
  void OnPassedOn(int id);
  PaneTargets Targets() const;

  std::unique_ptr<CQuorvexDoc> doc_;
  std::unique_ptr<PageSource> page_source_;  // what the page view reads of the document
  Prompter& prompter_;
  IdealSplitter* row_splitter_ = nullptr;
  IdealSplitter* col_splitter_ = nullptr;
  QWidget* page_ = nullptr;
  QWidget* source_ = nullptr;
  QWidget* report_ = nullptr;
  std::array<DocumentPane*, kPaneCount> panes_{};  // by Pane
  bool laid_out_ = false;
};

}  // namespace quorvex
