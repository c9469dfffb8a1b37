// Where the program folder is found at start.
#pragma once

#include <string>

namespace quorvex {

// The current folder when it holds font/ and apr/; else a data/ folder beside the
// executable when there is one; else `build_data_dir` (the build tree's program folder).
std::string FindProgramFolder(const std::string& current_dir, const std::string& executable_dir,
                              const std::string& build_data_dir);

}  // namespace quorvex
