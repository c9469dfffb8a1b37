// The user's lexicon files, read again whenever one changes on disk (its modification time
// or size differs from the last reading). All are GBK text, one entry per line, lines ended
// by CR LF (a lone LF also ends a line); blanks around an entry are ignored, empty lines skipped.
//
//   apr\user.lib     a word per line: words of the user, accepted and joined in splitting
//   apr\user.cuo     a wrong word per line: Error when user errors are checked
//   apr\qslsug.usr   "wrong suggestion": a wrong word, a blank, its suggestion; the wrong word
//                    is a user error too, and a word may have several lines
//   apr\title.dat    "title+name": a leader's title, a plus sign, the leader's name
//   the attached user lexicon (any path) and the add-on lexicon addlib\<name>_<NNN>.lib of
//   the professional lexicon in use: a word per line, like apr\user.lib
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lexicon/folder_watch.h"
#include "lexicon/word_set.h"

namespace quorvex::lexicon {

struct UserLexicons {
  WordSet accepted;    // user.lib, the attached lexicon and the add-on lexicon together
  WordSet errors;      // user.cuo and the wrong words of qslsug.usr
  std::unordered_map<std::string, std::vector<std::string>> suggestions;  // qslsug.usr
  std::vector<std::pair<std::string, std::string>> titles;                 // (title, name)
};

class UserFiles {
 public:
  // Checks the files against their last reading and reads again what changed. `user_lib` is
  // the stored path of the attached lexicon (a path ending in "user.xxx" means none);
  // `prof_type` of 20 or more selects the add-on lexicon with that number. Cheap when
  // nothing changed: no file query at all while the folders holding the files stay quiet
  // (change notification), else one status query per file.
  void Refresh(const std::string& program_folder, const std::string& user_lib, int prof_type);
  const UserLexicons& lexicons() const { return lexicons_; }
  // Goes up whenever the files are read again (findings made before may differ now).
  uint64_t generation() const { return generation_; }

 private:
  struct Watched {
    std::string path;
    bool exists = false;
    int64_t mtime_ns = 0;
    int64_t size = 0;
    uint64_t inode = 0;
    std::string content;
  };
  // True when the file's content differs from `w`'s; then `w` holds the new state and content.
  // The file is read again when its status differs, or always with `force`.
  static bool Update(const std::string& path, Watched* w, bool force);
  void Rebuild();
  void ResolvePaths(const std::string& program_folder, const std::string& user_lib);
  static int64_t MTime(const std::string& path);

  struct Paths {
    std::string folder, apr_dir;
    int64_t folder_mtime = -2, apr_mtime = -2;
    std::string files[4];  // user.lib, user.cuo, qslsug.usr, title.dat
    std::string stored, attached;
    std::chrono::steady_clock::time_point attached_time;
  } paths_;
  std::string AddLibPath(const std::string& program_folder, int prof_type);

  Watched user_lib_, user_cuo_, sugg_, title_, attached_, addlib_;
  std::string addlib_dir_;
  int64_t addlib_dir_mtime_ = -1;
  int addlib_type_ = -1;
  std::string addlib_path_;
  bool first_ = true;
  UserLexicons lexicons_;
  uint64_t generation_ = 0;
  // The folders holding the files, watched since before the last full look at them.
  bool Quiet(const std::string& program_folder, const std::string& user_lib, int prof_type, bool* seen);
  std::vector<std::string> Folders(int prof_type) const;
  FolderWatch watch_;
  std::vector<std::string> watched_;
  bool quiet_ok_ = false;
  std::string quiet_folder_, quiet_user_lib_;
  int quiet_prof_ = -1;
};

// Lines of a GBK text file: CR LF or LF ends a line, blanks around the text are dropped,
// empty lines skipped.
std::vector<std::string> TextLines(std::string_view bytes);

}  // namespace quorvex::lexicon
