// Stand-ins for the panes of a document window whose views are not there yet: they take the
// focus, accept every command routed to them (and remember it) and say what they stand for.
// The source-text stand-in shows the attached source text read-only.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <vector>

#include "document/document_pane.h"
#include "document/quorvex_doc.h"

namespace quorvex {

class CChildFrame;

class PlaceholderPane : public QWidget, public DocumentPane {
  Q_OBJECT

 public:
  // `ideal` is the pane's initial size in pixels.
  PlaceholderPane(Pane pane, QSize ideal, const QString& text, QWidget* parent = nullptr);

  Pane pane() const { return pane_; }
  bool OnCommand(int id) override {
    received_.push_back(id);
    return true;
  }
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
class PlaceholderSourcePane : public QPlainTextEdit, public DocumentPane {
  Q_OBJECT

 public:
  PlaceholderSourcePane(CChildFrame& frame, CQuorvexDoc& doc, QWidget* parent = nullptr);

  bool OnCommand(int id) override {
    received_.push_back(id);
    return true;
  }
  void OnUpdateCommand(int id, CommandState& state) override;
  const std::vector<int>& received() const { return received_; }
  QSize sizeHint() const override { return {400, 500}; }
  QSize minimumSizeHint() const override { return {0, 0}; }
  // When the window is first shown: loads a pending source text.
  void OnInitialUpdate() override;

 private:
  CChildFrame& frame_;
  CQuorvexDoc& doc_;
  std::vector<int> received_;
};

}  // namespace quorvex
