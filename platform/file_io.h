// Whole-file reading and writing that never loses data: a write goes to a temporary file
// beside the file it replaces and is renamed over it only when it is complete.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex {

// Reads the whole file at `path` into *out. Only regular files are read: a folder, a FIFO or
// a device (a link to /dev/zero) is refused at once, without waiting or reading.
Status ReadFileToString(const std::string& path, std::string* out);
// Reads at most `max_bytes` from the start of the (regular) file.
Status ReadFilePrefix(const std::string& path, size_t max_bytes, std::string* out);

// A new content for one file, written as it comes (for contents too large to build in memory)
// and put in place whole or not at all:
//   AtomicFileWriter w;
//   Status s = w.Open(path);
//   for (...) if (s.ok()) s = w.Write(piece);
//   if (s.ok()) s = w.Commit();
// Until Commit succeeds the file at `path` is untouched; an uncommitted writer removes its
// temporary file when it is destroyed. Every message names `path`.
//
// The file written is the one `path` names after its symbolic links are followed (the links
// stay links). It must be a regular file that may be written: a target that exists and is
// read-only (also one without any write permission bit, whoever runs the program), or that is
// not a regular file, is refused. The new content keeps the old file's permissions (and its
// owner and group where the process may set them); a new file gets 0666 less the umask.
//
// The temporary file is a hidden file of a short name (whatever the target's name) in the
// target's folder. Temporary files that a killed save left for the same target are removed
// when the next save of that target opens; one that a running save holds is left alone.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  Status Open(const std::string& path);
  // Appends bytes (buffered). After a failure every later call returns that failure.
  Status Write(std::string_view bytes);
  // Writes out, flushes to disk and renames the temporary file over the target.
  Status Commit();
  // Gives up the new content: the temporary file is removed, the target stays as it was.
  void Abandon();

  bool is_open() const { return fd_ >= 0; }
  // The file that Commit replaces: `path` with its links followed.
  const std::string& target() const { return target_; }

 private:
  Status WriteOut(const char* bytes, size_t n);
  Status Flush();
  Status Fail(Status status);

  std::string path_;
  std::string target_;
  std::string temp_;
  std::string buffer_;
  Status failure_;
  int fd_ = -1;
};

// Writes `data` as the new content of `path` with an AtomicFileWriter.
Status WriteFileAtomically(const std::string& path, std::string_view data);

// Removes the file that `path` names (its links followed: a link keeps pointing where it did,
// and a later write there makes the file again). Nothing there is no error. Refused, like a
// write, when the file is read-only or not a regular file; the failure names `path`.
Status RemoveFile(const std::string& path);

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);

}  // namespace quorvex
