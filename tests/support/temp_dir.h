// A fresh temporary folder for one test, removed with everything in it at destruction.
#pragma once

#include <string>
#include <string_view>

namespace quorvex::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative.
  std::string File(std::string_view relative) const;
  // Writes `bytes` to `relative`, creating its folders; returns the full path.
  std::string Write(std::string_view relative, std::string_view bytes) const;
  // Creates the folder `relative` (and its parents); returns the full path.
  std::string MakeDir(std::string_view relative) const;

 private:
  std::string path_;
};

}  // namespace quorvex::testing
