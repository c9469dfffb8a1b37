// What the file system keeps about a file: its size and its creation and modification times.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "platform/status.h"

namespace quorvex {

struct FileInfo {
  int64_t size = 0;               // bytes
  std::optional<time_t> created;  // none where the file system keeps no creation (birth) time
  time_t modified = 0;
};

// Fails (naming `path`) when the file cannot be looked at.
Status ReadFileInfo(const std::string& path, FileInfo* out);

}  // namespace quorvex
