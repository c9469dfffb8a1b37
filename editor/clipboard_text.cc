/*
 * Converts text both ways between GBK with CR LF and UTF-8 with "\n", settling line ends in a byte
 * scan around the encoding step.
 */
#include "editor/clipboard_text.h"

#include "platform/gbk.h"

namespace quorvex {

std::string SourceToClipboard(std::string_view gbk) {
  std::string lines;
  lines.reserve(gbk.size());
  // GBK trail bytes start at 0x40, so a CR byte is never half of a character.
  for (size_t i = 0; i < gbk.size(); ++i) {
    const char c = gbk[i];
    if (c == '\r') {
      lines += '\n';
      if (i + 1 < gbk.size() && gbk[i + 1] == '\n') ++i;
    } else {
      lines += c;
    }
  }
  return gbk::ToUtf8(lines);
}

Status ClipboardToSource(std::string_view utf8, std::string* out) {
  out->clear();
  std::string lines;
  lines.reserve(utf8.size() + 16);
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' || c == '\n') {
      lines += "\r\n";
      // Skips the LF of a pair, which would otherwise give a second CR LF.
      if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else {
      lines += c;
    }
  }
  Status status = gbk::FromUtf8(lines, out);
  if (!status.ok()) {
    out->clear();
    return Status::Error(std::string(kNoGbkFormText) + "\n" + status.message());
  }
  return status;
}

}  // namespace quorvex
