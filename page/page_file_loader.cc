#include "page/page_file_loader.h"

#include <sys/stat.h>

#include <optional>
#include <utility>

#include "platform/file_io.h"

namespace quorvex {

namespace {

// The size of the file at `path`, or nullopt when it cannot be told.
std::optional<uint64_t> FileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || st.st_size < 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

Status TooLarge(const std::string& path) {
  return Status::Error("cannot load page file " + path + ": it is 2 GiB or larger, more than byte offsets of 32 bits reach");
}

}  // namespace

bool PageFileSizeFits(uint64_t file_bytes) { return file_bytes <= kMaxPageFileBytes; }

bool IsPageFileTooLarge(const std::string& path) {
  const std::optional<uint64_t> size = FileSize(path);
  return size && !PageFileSizeFits(*size);
}

LoadedPageFile OpenPageBytes(std::string bytes, std::string_view path) {
  LoadedPageFile out;
  out.kind = DetectFileKind(bytes, path);
  out.memory = PageMemory(std::move(bytes));
  out.page_width = out.memory.page_width();
  out.page_height = out.memory.page_height();
  out.page_table = BuildPageTable(out.memory, out.kind);
  return out;
}

Status ReadPageFileBytes(const std::string& path, std::string* bytes) {
  bytes->clear();
  const std::optional<uint64_t> size = FileSize(path);
  if (size) {
    if (!PageFileSizeFits(*size)) return TooLarge(path);
    bytes->reserve(static_cast<size_t>(*size) + PageMemory::kPadding);
  }
  // The reader keeps the room reserved here (it only ever grows a buffer).
  Status status = ReadFileToString(path, bytes);
  if (!status.ok()) return Status::Error("cannot load page file " + path + ": " + status.message());
  // A file that grew while it was read is held to the same bound.
  if (!PageFileSizeFits(bytes->size())) {
    bytes->clear();
    bytes->shrink_to_fit();
    return TooLarge(path);
  }
  return Status::Ok();
}

Status LoadPageFile(const std::string& path, LoadedPageFile* out) {
  std::string bytes;
  if (Status s = ReadPageFileBytes(path, &bytes); !s.ok()) return s;
  *out = OpenPageBytes(std::move(bytes), path);
  return Status::Ok();
}

}  // namespace quorvex
