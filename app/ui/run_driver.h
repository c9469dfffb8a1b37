// RunDriver: check runs in the program. It owns the one run controller and its idle driver,
// gives every document window a run link (so that its page view's check commands start runs),
// answers the controller's questions about the open documents (for the batch check), finishes
// a window's run before the window or the main window closes, and carries the application's
// run commands: the batch check (32803, Ctrl+8) and save all (32823), which it hands to the
// main frame as application commands.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "app/app_run_link.h"
#include "proof/run_controller.h"
#include "proof/ui/run_idle_driver.h"

namespace quorvex {

class CChildFrame;
class CMainFrame;
class CQuorvexApp;
class DocumentWindows;
class Prompter;
class ViewRunLink;

class RunDriver : public QObject, public RunWindows {
  Q_OBJECT

 public:
  // `app`, `prompter` and `windows` outlive the driver. `engines` makes each run's checker
  // (none: the real checker with the application's settings).
  RunDriver(CQuorvexApp& app, Prompter& prompter, DocumentWindows& windows, RunEngineFactory engines = {});
  ~RunDriver() override;

  // Links the document windows of `frame` (those open now and every later one), watches its
  // close, and gives it the batch check and save all. Once per frame.
  void AttachFrame(CMainFrame* frame);

  RunController& runs() { return *runs_; }
  RunIdleDriver& idle() { return *idle_; }
  // The run link of a document window (made on first use), or nullptr for a window without
  // a page view.
  ViewRunLink* LinkOf(CChildFrame* frame);

  // 32803 "批量校对" and 32823 "保存所有文件"; both need an open document.
  void OnBatchCheck();
  void OnSaveAll();
  bool OnUpdateNeedsDocument() const;

  // --- RunWindows -------------------------------------------------------------------------
  std::vector<int32_t> OpenDocuments() const override;
  void ShowFirstPage(int32_t document_id) override;
  bool CheckDocument(int32_t document_id) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CChildFrame* FrameOf(int32_t document_id) const;

  CQuorvexApp& app_;
  Prompter& prompter_;
  DocumentWindows& windows_;
  AppRunLink app_link_;
  std::unique_ptr<RunController> runs_;
  std::unique_ptr<RunIdleDriver> idle_;
  CMainFrame* frame_ = nullptr;
};

}  // namespace quorvex
