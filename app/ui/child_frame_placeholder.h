// Stand-ins for the panes of a document window whose views are not there yet: they take the
// focus, accept every command routed to them (and remember it) and say what they stand for.
// The source-text stand-in shows the attached source text read-only.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <vector>

#include "document/command_table.h"
#include "document/quorvex_doc.h"

namespace quorvex {

class CChildFrame;

class PlaceholderPane : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  // `ideal` is the pane's initial size in pixels.
  PlaceholderPane(Pane pane, QSize ideal, const QString& text, QWidget* parent = nullptr);

  Pane pane() const { return pane_; }
  void OnCommand(int id) override { received_.push_back(id); }
  const std::vector<int>& received() const { return received_; }
  QSize sizeHint() const override { return ideal_; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 private:
  Pane pane_;
  QSize ideal_;
  std::vector<int> received_;
};

// The source-text stand-in: loads a pending source text when the window is first shown and
// opens the source column for it; closing never asks about it (it cannot be edited).
class PlaceholderSourcePane : public QPlainTextEdit, public CommandTarget, public SourceTextCloser {
  Q_OBJECT

 public:
  PlaceholderSourcePane(CChildFrame& frame, CQuorvexDoc& doc, QWidget* parent = nullptr);

  void OnCommand(int id) override { received_.push_back(id); }
  void OnUpdateCommand(int id, CommandState& state) override;
  const std::vector<int>& received() const { return received_; }
  PromptAnswer SaveModified() override { return PromptAnswer::kYes; }
  void ClearModified() override {}
  QSize sizeHint() const override { return {400, 500}; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 public slots:
  // Called by the frame when its window is first shown: loads a pending source text.
  void OnInitialUpdate();

 private:

  CChildFrame& frame_;
  CQuorvexDoc& doc_;
  std::vector<int> received_;
};

}  // namespace quorvex
