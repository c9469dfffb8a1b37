// The source-text file (小样) on disk: GBK bytes with CR LF line ends, no header, read and
// written whole and kept byte for byte (bytes that are not valid GBK, lone CRs and LFs, NULs).
// Beside it two backups: <path>.bak, refreshed at every load, and <path>.bkh, made once when no
// such file exists and never touched again. Every write goes to a temporary file in the same
// folder that is flushed and renamed over the target, keeping the target's file mode.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex {

class TextStore;

// The messages of the file side and their captions.
namespace source_file_messages {
inline constexpr std::string_view kReadFailed = "读文件时出错";          // caption kCaptionOpen, warning
inline constexpr std::string_view kCaptionOpen = "打开文件";
inline constexpr std::string_view kWriteFailed = "不能将文件写入磁盘";   // caption kCaptionWrite, warning
inline constexpr std::string_view kCaptionWrite = "写文件";
inline constexpr std::string_view kInitFailed = "初始化数据失败";        // the program caption
}  // namespace source_file_messages

// `path` + "." + `extension`, without a second "." when the path already ends in one.
std::string BackupPath(const std::string& path, std::string_view extension);

// Writes `bytes` (the source file as read) to its .bak (always) and to its .bkh (only when
// absent). Failures are not reported: a backup that cannot be made leaves the load to go on.
void MakeSourceBackups(const std::string& path, std::string_view bytes);

// Paragraphs the layout would make of `bytes` (line ends up to the first NUL, plus one).
int64_t CountSourceParagraphs(std::string_view bytes);

// Reads the whole file. Fails with kReadFailed (the file does not open or read) or with the
// layout's kTooManyParagraphs (the text has too many paragraphs), before anything else is
// allocated or written.
Status ReadSourceFile(const std::string& path, std::string* bytes);

// Writes every byte of the store to `path` (temporary file, flush, rename). Fails with
// kWriteFailed, the old file left whole; `detail` (may be null) gets what failed.
Status WriteSourceText(const std::string& path, const TextStore& store, std::string* detail = nullptr);

}  // namespace quorvex
