// NewWordsHost: what the new-word dialog reads and changes of the program: the threshold a
// word must reach (m_nCheckDoor) and the program folder's data files. The application object
// is the host.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

class NewWordsHost {
 public:
  virtual ~NewWordsHost() = default;
  // m_nCheckDoor: how often a word must occur to be offered.
  virtual int32_t& NewWordThreshold() = 0;
  // Full path of a data file named in the Windows manner relative to the program folder.
  virtual std::string DataPath(const std::string& relative) const = 0;
};

}  // namespace quorvex
