/*
 * Answers prompts from two queues, one for messages and one for file dialogs, and records each
 * request before it is answered. The three file dialogs share one queue through NextFiles, so a
 * test must list the choices in the order the dialogs open, whatever their kind.
 */
#include "tests/support/fake_prompter.h"

namespace quorvex::testing {

PromptAnswer FakePrompter::Message(const std::string& text, const std::string& caption, PromptButtons buttons,
                                   PromptIcon icon) {
  messages.push_back({text, caption, buttons, icon});
  if (!answers.empty()) {
    PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  switch (buttons) {
    case PromptButtons::kYesNo:
    case PromptButtons::kYesNoCancel:
      return PromptAnswer::kYes;
    case PromptButtons::kRetryCancel:
      return PromptAnswer::kRetry;
    default:
      return PromptAnswer::kOk;
  }
}

std::vector<std::string> FakePrompter::NextFiles(DialogKind kind, const FileDialogRequest& request) {
  dialogs.push_back({kind, request});
  // An empty queue cancels without using anything up, while an empty entry is taken off and
  // cancels just one dialog.
  if (chosen_files.empty()) return {};
  std::vector<std::string> files = chosen_files.front();
  chosen_files.pop_front();
  return files;
}

std::optional<std::string> FakePrompter::GetOpenFileName(const FileDialogRequest& request) {
  std::vector<std::string> files = NextFiles(DialogKind::kOpen, request);
  if (files.empty()) return std::nullopt;
  // Only the first file of the entry is returned; the others are dropped with it.
  return files.front();
}

std::vector<std::string> FakePrompter::GetOpenFileNames(const FileDialogRequest& request) {
  return NextFiles(DialogKind::kOpenMany, request);
}

std::optional<std::string> FakePrompter::GetSaveFileName(const FileDialogRequest& request) {
  std::vector<std::string> files = NextFiles(DialogKind::kSave, request);
  if (files.empty()) return std::nullopt;
  return files.front();
}

}  // namespace quorvex::testing
