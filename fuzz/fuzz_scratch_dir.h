// A folder for targets that read their input from files: made once per process (removed at
// exit) and kept in memory (/dev/shm) where the machine has it, so that the saves a target
// makes on every input do not wait for a disk.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace quorvex::fuzzing {

inline testing::TempDir& ScratchDir() {
  static testing::TempDir dir = [] {
    struct stat st;
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0) {
      ::setenv("TMPDIR", "/dev/shm", 1);
    }
    return testing::TempDir();
  }();
  return dir;
}

}  // namespace quorvex::fuzzing
