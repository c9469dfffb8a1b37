// The texts of batch find and find-all: their messages and the keyword-position file's name.
// UTF-8 (the messages) as the program shows them; their caption is kRunCaption.
#pragma once

namespace quorvex {

// The keyword-list file of a run cannot be read when the run starts.
inline constexpr const char kFindListMissingText[] = "文件不存在";
// The batch find's keyword-list file cannot be opened when the dialog closes.
inline constexpr const char kBatchFindListMissingText[] = "查找库文件不存在!";
// The batch-find dialog closed with neither of its two tasks ticked.
inline constexpr const char kBatchFindNoTaskText[] = "至少应选择一项功能!";
// The extension of the keyword-position file beside the page file.
inline constexpr const char kPositionFileExtension[] = ".pos";

}  // namespace quorvex
