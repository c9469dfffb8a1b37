#include "page/page_file_loader.h"

#include <cstdint>
#include <utility>

#include "platform/file_io.h"

namespace quorvex {

LoadedPageFile OpenPageBytes(std::string bytes, std::string_view path) {
  LoadedPageFile out;
  out.kind = DetectFileKind(bytes, path);
  out.memory = PageMemory(std::move(bytes));
  out.page_width = out.memory.page_width();
  out.page_height = out.memory.page_height();
  out.page_table = BuildPageTable(out.memory, out.kind);
  return out;
}

Status LoadPageFile(const std::string& path, LoadedPageFile* out) {
  std::string bytes;
  Status status = ReadFileToString(path, &bytes);
  if (!status.ok()) return Status::Error("cannot load page file " + path + ": " + status.message());
  if (bytes.size() / 2 > static_cast<size_t>(INT32_MAX)) {
    return Status::Error("cannot load page file " + path + ": it is too large");
  }
  *out = OpenPageBytes(std::move(bytes), path);
  return Status::Ok();
}

}  // namespace quorvex
