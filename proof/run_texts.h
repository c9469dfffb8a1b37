// The texts of check runs: progress-window task texts, the messages of the finish, the
// questions of the full-check command and the batch. UTF-8.
#pragma once

#include <string>

#include "proof/check_kind.h"

namespace quorvex {

// Caption of the program's own message boxes.
inline constexpr const char kRunCaption[] = "Velmora校对 2004  S2版";

inline constexpr const char kNoFurtherMarkText[] = "以下没有错误标记了!";
inline constexpr const char kLargeSourceQuestion[] =
    "小样行数大于5000,文件比较大，建议关闭“小样同步显示选项”，以提高校对速度，关闭此项参数吗?";
inline constexpr const char kContentsStoppedText[] = "用户中断校对目录操作!";
inline constexpr const char kBatchQuestion[] = "文件校对后是否自动保存？";
inline constexpr const char kBatchCaption[] = "批量校对";
inline constexpr const char kOutOfMemoryText[] = "内存不足，将要结束校对";
inline constexpr const char kOutOfMemoryCaption[] = "错误！";
// A check command while another run or walk is under way somewhere in the program.
// A run asked for while a find-in-page dialog is open.
inline constexpr const char kCloseFindDialogText[] = "请先取消查找对话框!";
inline constexpr const char kRunBusyText[] = "另一个校对正在进行，请先停止它。";

// More source lines than this make the full-check command offer to switch synchronised
// source display off.
inline constexpr int kLargeSourceLines = 5000;

// The progress window's task text of a kind; kind 0 shows the document's path instead.
std::string RunTaskText(CheckKind kind, const std::string& document_path);

// The finish's message of kinds 0 to 3 and 9 to 12 (n records, e errors, u suspects);
// "" for the kinds that show none of their own.
std::string RunResultText(CheckKind kind, int n, int e, int u);
// "本次共找到 %d 处词": batch find and find-all.
std::string FoundWordsText(int n);
// "校对%d个文件，共发现 %d 处错误": the totals of a batch.
std::string BatchTotalsText(int files, int marks);

}  // namespace quorvex
