// The check-result file <name>.chk beside a page file: the document's results block, written
// whole (docs/formats/chk-file.md).
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "proof/mark_block.h"

namespace quorvex {

// The program's message when the results cannot be saved (shown with the .chk path as caption).
inline constexpr const char kChkSaveFailedText[] = "磁盘写保护或其他原因，不能存CHK文件";
// The questions before a save deletes or replaces a .chk that was not loaded (shown with the
// .chk path as caption, Yes and No).
inline constexpr const char kChkUnreadDeleteText[] =
    "CHK文件不能读取或不是可用的校对结果文件，保存将删除它，其中的校对结果将丢失。仍然保存吗?";
inline constexpr const char kChkUnreadReplaceText[] =
    "CHK文件不能读取或不是可用的校对结果文件，保存将覆盖它，其中的校对结果将丢失。仍然保存吗?";

// The result file of a page file: its extension replaced by ".chk", or ".chk" added when it
// has none ("/book/ch1.s2" -> "/book/ch1.chk").
std::string ChkPathFor(std::string_view page_path);

// The results stored at `chk_path`, or nullopt (no results, and nothing to report) when the
// file cannot be read, is shorter than a header, or has a version below 250.
OptionalMarkBlock LoadCheckResultsFile(const std::string& chk_path);

// True when a regular file stands at `chk_path` that does not load as check results (it cannot
// be read, is shorter than a header or has a version below 250): a save there would lose what
// it holds. Reads the header only.
bool HoldsUnreadResults(const std::string& chk_path);

// Writes the block as the new content of `chk_path` (complete file renamed over the old one;
// on failure the old file stays and the status names the file). An absent block deletes the
// file instead; a deletion that fails (a read-only folder or file) is a failure too, while
// nothing to delete is none.
Status SaveCheckResultsFile(const std::string& chk_path, const MarkBlock* block);

}  // namespace quorvex
