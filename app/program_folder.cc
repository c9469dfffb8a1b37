/*
 * Prefers an existing data folder beside the executable to the build tree's as the fallback, then
 * lets ChooseProgramFolder weigh the current folder against it.
 */
#include "app/program_folder.h"

#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {

std::string FindProgramFolder(const std::string& current_dir, const std::string& executable_dir,
                              const std::string& build_data_dir) {
  std::string beside = executable_dir.empty() ? std::string() : ResolveDataPath(executable_dir, "data");
  std::string fallback = !beside.empty() && IsDirectory(beside) ? beside : build_data_dir;
  return ChooseProgramFolder(current_dir, fallback);
}

}  // namespace quorvex
