// Whole-file reading and writing that never loses data: a write goes to a temporary file
// in the target's folder and is renamed over the target only when it is complete.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex {

// Reads the whole file at `path` into *out.
Status ReadFileToString(const std::string& path, std::string* out);
// Reads at most `max_bytes` from the start of the file.
Status ReadFilePrefix(const std::string& path, size_t max_bytes, std::string* out);
// Writes `data` as the new content of `path`: temporary file, flush to disk, rename. On any
// failure the old file is left as it was and the message names the file.
Status WriteFileAtomically(const std::string& path, std::string_view data);
bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);

}  // namespace quorvex
