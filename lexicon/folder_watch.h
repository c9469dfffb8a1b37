// Tells whether anything changed in a set of folders since the last question, through the
// kernel's change notification (inotify), without a status query per file. Events of the
// folders themselves (removed, renamed) and lost events count as changes; when notification
// is not available every question answers "changed".
#pragma once

#include <string>
#include <vector>

namespace quorvex::lexicon {

class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Watches exactly these folders from now on; false when one of them cannot be watched
  // (then Changed() stays true until a later Watch succeeds).
  bool Watch(const std::vector<std::string>& folders);
  // True when something changed in a watched folder since the last call (or since Watch).
  bool Changed();

 private:
  void Drop();
  int fd_ = -1;
  bool valid_ = false;
  std::vector<std::string> folders_;
  std::vector<int> watches_;
};

}  // namespace quorvex::lexicon
