// The prompter: message boxes and file dialogs, asked for by the core and the UI alike.
// The Qt implementation is QtPrompter (platform/ui/); tests use FakePrompter.
//
// All texts here are UTF-8. Text that comes from GBK data (page text, words, GBK paths)
// is converted by the caller with gbk::ToUtf8. Paths are native file-system paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

enum class PromptButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class PromptIcon { kNone, kInformation, kQuestion, kWarning, kError };
enum class PromptAnswer { kOk, kCancel, kYes, kNo, kRetry };

struct FileFilter {
  std::string label;     // "S2文件"
  std::string patterns;  // "*.s2" or "*.s2;*.s72": patterns separated by ';'
};

struct FileDialogRequest {
  std::string title;           // empty: the dialog's own title
  std::string start_folder;    // empty: the dialog's choice
  std::string initial_name;    // file name proposed (save) or selected (open)
  std::vector<FileFilter> filters;  // in order; the first is selected
  std::string default_suffix;  // added to a typed name without one ("s2"), no dot
  bool confirm_overwrite = true;    // save dialogs: ask before replacing a file
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // Shows `text` with `caption` (empty: the application's name "Quorvex") and waits for
  // the answer. Closing the box answers kCancel, or kOk / kNo where there is no Cancel.
  virtual PromptAnswer Message(const std::string& text, const std::string& caption,
                               PromptButtons buttons = PromptButtons::kOk,
                               PromptIcon icon = PromptIcon::kNone) = 0;

  // The file chosen to open, or nullopt when the user cancelled.
  virtual std::optional<std::string> GetOpenFileName(const FileDialogRequest& request) = 0;
  // The files chosen to open (several may be selected); empty when the user cancelled.
  virtual std::vector<std::string> GetOpenFileNames(const FileDialogRequest& request) = 0;
  // The file to write, or nullopt when the user cancelled.
  virtual std::optional<std::string> GetSaveFileName(const FileDialogRequest& request) = 0;
};

}  // namespace quorvex
