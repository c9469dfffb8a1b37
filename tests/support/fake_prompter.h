// A Prompter for tests: records every message and dialog, and answers from scripts.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace quorvex::testing {

class FakePrompter : public Prompter {
 public:
  struct MessageCall {
    std::string text;
    std::string caption;
    PromptButtons buttons;
    PromptIcon icon;
  };
  enum class DialogKind { kOpen, kOpenMany, kSave };
  struct DialogCall {
    DialogKind kind;
    FileDialogRequest request;
  };

  // Answers given in order; when none is left, the first button (kOk or kYes, or kRetry).
  std::deque<PromptAnswer> answers;
  // Files chosen by the next dialogs, in order; an empty entry (or none left) is a cancel.
  std::deque<std::vector<std::string>> chosen_files;

  std::vector<MessageCall> messages;
  std::vector<DialogCall> dialogs;

  PromptAnswer Message(const std::string& text, const std::string& caption, PromptButtons buttons,
                       PromptIcon icon) override;
  std::optional<std::string> GetOpenFileName(const FileDialogRequest& request) override;
  std::vector<std::string> GetOpenFileNames(const FileDialogRequest& request) override;
  std::optional<std::string> GetSaveFileName(const FileDialogRequest& request) override;

 private:
  std::vector<std::string> NextFiles(DialogKind kind, const FileDialogRequest& request);
};

}  // namespace quorvex::testing
