/*
 * Fetches size and times in one Linux statx call, which can report a creation time where plain
 * stat cannot.
 */
#include "platform/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace quorvex {

Status ReadFileInfo(const std::string& path, FileInfo* out) {
  struct statx st {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_SIZE | STATX_MTIME | STATX_BTIME, &st) != 0) {
    return Status::Error("cannot look at " + path + ": " + std::strerror(errno));
  }
  *out = FileInfo{};
  out->size = static_cast<int64_t>(st.stx_size);
  out->modified = static_cast<time_t>(st.stx_mtime.tv_sec);
  // The kernel sets this bit only when it filled in the birth time; otherwise created stays empty.
  if ((st.stx_mask & STATX_BTIME) != 0) out->created = static_cast<time_t>(st.stx_btime.tv_sec);
  return Status::Ok();
}

}  // namespace quorvex
