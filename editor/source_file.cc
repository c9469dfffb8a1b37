#include "editor/source_file.h"

#include "editor/editor_messages.h"
#include "editor/text_layout.h"
#include "editor/text_store.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {

std::string BackupPath(const std::string& path, std::string_view extension) {
  std::string out = path;
  if (out.empty() || out.back() != '.') out += '.';
  out += extension;
  return out;
}

void MakeSourceBackups(const std::string& path, std::string_view bytes) {
  (void)WriteFileAtomically(BackupPath(path, "bak"), bytes);
  const std::string bkh = BackupPath(path, "bkh");
  if (!FileExists(bkh) && !IsDirectory(bkh)) (void)WriteFileAtomically(bkh, bytes);
}

int64_t CountSourceParagraphs(std::string_view bytes) {
  // The layout's walk: characters by the strict GBK rule; a CR ends a paragraph (CR LF counts
  // once), and so does a 0x8D standing alone before an LF, which the layout turns into a CR.
  int64_t count = 1;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0) break;
    const bool next_lf = i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (b == '\r' || (b == 0x8D && next_lf)) {
      ++count;
      i += next_lf ? 2 : 1;
      continue;
    }
    i += std::max<size_t>(1, gbk::CharLength(bytes, i));
  }
  return count;
}

Status ReadSourceFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  if (!ReadFileToString(path, bytes).ok()) {
    bytes->clear();
    return Status::Error(std::string(source_file_messages::kReadFailed));
  }
  if (CountSourceParagraphs(*bytes) >= MAX_PARAGRAPHS) {
    std::string().swap(*bytes);
    return Status::Error(std::string(editor_messages::kTooManyParagraphs));
  }
  return Status::Ok();
}

Status WriteSourceText(const std::string& path, const TextStore& store, std::string* detail) {
  Status status = WriteFileAtomically(path, store.Text());
  if (status.ok()) return status;
  if (detail) *detail = status.message();
  return Status::Error(std::string(source_file_messages::kWriteFailed));
}

}  // namespace quorvex
