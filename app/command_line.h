// The program's command line: an optional page file to open at start.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The page file named by `arguments` (those after the program's name, toolkit options
// already removed): the first argument that is not an option ("-x"); after "--" the next
// argument whatever it is. nullopt when there is none.
std::optional<std::string> PageFileArgument(const std::vector<std::string>& arguments);

}  // namespace quorvex
