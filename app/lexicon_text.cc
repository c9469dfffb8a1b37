/*
 * Moves lexicon files between their GBK form on disk and the UTF-8 text of the editor, and appends
 * single words to them. Loading refuses a file that would not convert back to the same bytes, and
 * both directions enforce the same character limit. ForEachLine gives both one view of line ends:
 * LF in the editor, CR LF in the file.
 */
#include "app/lexicon_text.h"

#include "platform/command_ids.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {

namespace {

// Characters (code points) of a UTF-8 text.
size_t CountUtf8Chars(std::string_view utf8) {
  // Continuation bytes have the form 10xxxxxx and are not counted: a three-byte character followed
  // by "a" is 4 bytes but 2 characters.
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string LimitText(const std::string& what) {
  return what + "超过" + std::to_string(kLexiconEditorLimit) + "个字符，不能在这里编辑。";
}

// Calls `line` for each line of `text` cut at CR LF, LF or CR (a final line end makes no
// further line).
template <typename F>
void ForEachLine(std::string_view text, F line) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    // The last line has no line end, so it is passed on here.
    if (end == std::string_view::npos) {
      line(text.substr(start));
      return;
    }
    line(text.substr(start, end - start));
    start = end + 1;
    // Takes CR LF as one line end; otherwise the LF would produce an extra empty line.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

}  // namespace

const std::array<LexiconEditMode, kLexiconEditModes>& LexiconEditModes() {
  static const std::array<LexiconEditMode, kLexiconEditModes> modes = {{
      {"修改错误库", "格式: 每行一个错词", "apr\\user.cuo", cmd::kEditErrorLexicon},
      {"修改建议库", "格式: 每行为\"错误词 建议词\"", "apr\\qslsug.usr", cmd::kEditSuggestionLexicon},
      {"修改职务库", "格式: 每行为\"职务+领导人名\"", "apr\\title.dat", cmd::kEditTitleLexicon},
      {"修改用户库", "格式: 每行一个新词", "apr\\user.lib", cmd::kEditUserLexicon},
      {"调整知识库", "格式: 一行一项:{\"邮政编码\"+\"CZ\\YOUMA.DAT\"[硬回车]}", "cz\\kbase.def",
       cmd::kAdjustKnowledgeBase},
      {"修改领导人排序库", "格式: 每行一个领导姓名", "apr\\leader.str", cmd::kEditLeaderOrder},
  }};
  return modes;
}

Status LexiconTextForEditing(std::string_view gbk_bytes, const std::string& path, std::string* utf8) {
  utf8->clear();
  std::string text = gbk::ToUtf8(gbk_bytes);
  std::string back;
  // A byte that does not decode shows as U+FFFD, which has no GBK form; a NUL would not
  // survive the editor either.
  if (gbk_bytes.find('\0') != std::string_view::npos || !gbk::FromUtf8(text, &back).ok() || back != gbk_bytes)
    return Status::Error("文件 " + path + " 含有不是GBK文字的字节，不能在这里编辑（保存会改变这些字节）。");
  if (CountUtf8Chars(text) > kLexiconEditorLimit) return Status::Error("文件 " + path + " " + LimitText(""));
  // One line end for the editor: LF.
  std::string joined;
  joined.reserve(text.size());
  // A flag rather than a test for empty `joined`: if the text starts with an empty line, that test
  // would lose its LF.
  bool first = true;
  ForEachLine(text, [&](std::string_view line) {
    if (!first) joined += '\n';
    joined += line;
    first = false;
  });
  // ForEachLine does not report a final line end, so it is put back here.
  if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) joined += '\n';
  *utf8 = std::move(joined);
  return Status::Ok();
}

// Empty lines are dropped and every line kept ends in CR LF: "a\n\nb" becomes "a\r\nb\r\n". The
// output stays empty on failure.
Status LexiconFileFromEditor(std::string_view utf8, std::string* gbk_bytes) {
  gbk_bytes->clear();
  if (CountUtf8Chars(utf8) > kLexiconEditorLimit) return Status::Error("文本" + LimitText(""));
  std::string out;
  Status status;
  ForEachLine(utf8, [&](std::string_view line) {
    // ForEachLine cannot be stopped early, so after a failed line the rest are passed over and the
    // first error is kept.
    if (!status.ok() || line.empty()) return;
    std::string gbk_line;
    status = gbk::FromUtf8(line, &gbk_line);
    out += gbk_line;
    out += "\r\n";
  });
  if (!status.ok()) return status;
  *gbk_bytes = std::move(out);
  return Status::Ok();
}

// Rewrites the whole file with the word added at its end. The word's bytes are taken as given,
// without conversion or a test for duplicates; a missing file is started with this one line.
Status AppendLexiconLine(const std::string& path, std::string_view word) {
  std::string bytes;
  if (FileExists(path)) {
    // Returning here keeps an unreadable file from being replaced by the new word alone.
    if (Status s = ReadFileToString(path, &bytes); !s.ok()) return s;
  }
  // Without this the word would join an unfinished last line: "ab" and "cd" would become "abcd".
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += "\r\n";
  bytes += word;
  bytes += "\r\n";
  return WriteFileAtomically(path, bytes);
}

}  // namespace quorvex
