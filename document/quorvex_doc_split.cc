#include <string>

#include "document/frame_title.h"
#include "document/quorvex_doc.h"

namespace quorvex {

namespace {

// The files of `names`, one a line, after a line break ("" for none).
std::string FileLines(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n" + name;
  return text;
}

}  // namespace

SplitOutcome CQuorvexDoc::SplitPageFile(SplitMode mode, int parts, const std::string& list, Prompter& prompter) const {
  const std::vector<int> points = SplitPoints(mode, parts, page_count(), list);
  auto overwrite = [&prompter](const std::string& part_path) {
    return prompter.Message("文件 " + part_path + " 已经存在，覆盖吗?", kProductCaption, PromptButtons::kYesNo,
                            PromptIcon::kQuestion) == PromptAnswer::kYes;
  };
  SplitOutcome outcome = quorvex::SplitPageFile(path_, page_memory(), file_kind(), page_table(), points, overwrite);
  if (!outcome.status.ok()) {
    std::string text = outcome.status.message();
    if (!outcome.written.empty()) text += "\n已经写入的文件：" + FileLines(outcome.written);
    prompter.Message(text, kProductCaption, PromptButtons::kOk, PromptIcon::kError);
    return outcome;
  }
  // The count is of the files written: parts the user kept or that held no page are not.
  std::string text = SplitDoneText(path_, static_cast<int>(outcome.written.size())) + FileLines(outcome.written);
  if (!outcome.removed.empty()) text += "\n没有页面的部分，已经删除的旧文件：" + FileLines(outcome.removed);
  prompter.Message(text, kProductCaption, PromptButtons::kOk, PromptIcon::kInformation);
  return outcome;
}

}  // namespace quorvex
