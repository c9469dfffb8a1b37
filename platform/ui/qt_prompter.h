// The Prompter on Qt widgets: QMessageBox and QFileDialog, over a parent window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/prompter.h"

namespace quorvex {

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  // The window the boxes and dialogs are modal to (the main frame once it exists).
  void SetParent(QWidget* parent) { parent_ = parent; }

  PromptAnswer Message(const std::string& text, const std::string& caption, PromptButtons buttons,
                       PromptIcon icon) override;
  std::optional<std::string> GetOpenFileName(const FileDialogRequest& request) override;
  std::vector<std::string> GetOpenFileNames(const FileDialogRequest& request) override;
  std::optional<std::string> GetSaveFileName(const FileDialogRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace quorvex
