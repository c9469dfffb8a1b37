// The source-text editor's own message texts and the caption each is shown with.
// Core operations fail with a Status whose message is one of these texts; the UI shows it in a
// message box with CaptionOf(message).
#pragma once

#include <string_view>

namespace quorvex::editor_messages {

inline constexpr std::string_view kCaptionError = "错误";
inline constexpr std::string_view kCaptionProgram = "Velmora校对 2004  S2版";

inline constexpr std::string_view kOutOfMemory = "申请内存失败！";            // caption kCaptionError
inline constexpr std::string_view kNoRoom = "内存不够！";                     // kCaptionError, warning icon
inline constexpr std::string_view kTooManyParagraphs = "段太多！无法处理!";    // kCaptionError
inline constexpr std::string_view kRelayoutInternal = "InitFollowPara遇到内部错误";  // kCaptionProgram
inline constexpr std::string_view kRangeTooLong = "所选文本超长,应少于64K!";   // kCaptionProgram
inline constexpr std::string_view kInsertTooLong = "剪裁板内容太多!";          // kCaptionProgram
// A correction for a mark whose place the source text does not hold.
inline constexpr std::string_view kMarkNotInSource = "在小样中找不到这个错误的位置，没有改写小样。";  // kCaptionProgram
inline constexpr std::string_view kDeleteTooLong = "删除内容太多，请分别删除。";  // kCaptionProgram

// Caption for one of the texts above; the program caption for any other text.
inline std::string_view CaptionOf(std::string_view message) {
  if (message == kOutOfMemory || message == kNoRoom || message == kTooManyParagraphs) {
    return kCaptionError;
  }
  return kCaptionProgram;
}

}  // namespace quorvex::editor_messages
