// Text crossing between the source text and the system clipboard or an input method: the
// clipboard holds UTF-8 with "\n" line ends, the source text GBK with CR LF.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex {

// The message for typed or pasted text with a character that has no GBK form.
inline constexpr std::string_view kNoGbkFormText = "输入的文字中有GBK中没有的字符，不能插入。";

// GBK source bytes to clipboard text: CR LF and a lone CR become "\n"; a byte that does not
// convert becomes U+FFFD.
std::string SourceToClipboard(std::string_view gbk);

// Clipboard or input-method text to GBK source bytes: "\r\n", a lone "\r" and a lone "\n"
// become CR LF. Fails with kNoGbkFormText (naming the character) when a character has no GBK
// form; *out is then empty.
Status ClipboardToSource(std::string_view utf8, std::string* out);

}  // namespace quorvex
