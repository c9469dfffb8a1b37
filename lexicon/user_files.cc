#include "lexicon/user_files.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex::lexicon {
namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  // A full-width blank (A1 A1) around an entry is a blank too.
  while (s.size() >= 2 && s[0] == '\xA1' && s[1] == '\xA1') s.remove_prefix(2);
  while (s.size() >= 2 && s[s.size() - 2] == '\xA1' && s.back() == '\xA1') s.remove_suffix(2);
  return s;
}

}  // namespace

std::vector<std::string> TextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    size_t nl = bytes.find('\n');
    std::string_view line = Trim(bytes.substr(0, nl));
    bytes = nl == std::string_view::npos ? std::string_view() : bytes.substr(nl + 1);
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

bool UserFiles::Update(const std::string& path, Watched* w, bool force) {
  struct stat st;
  bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  int64_t mtime = exists ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
  int64_t size = exists ? static_cast<int64_t>(st.st_size) : 0;
  uint64_t inode = exists ? static_cast<uint64_t>(st.st_ino) : 0;
  if (!force && path == w->path && exists == w->exists && mtime == w->mtime_ns && size == w->size && inode == w->inode)
    return false;
  bool same_path = path == w->path;
  w->path = path;
  w->exists = exists;
  w->mtime_ns = mtime;
  w->size = size;
  w->inode = inode;
  std::string content;
  // An unreadable file counts as empty: the check goes on without it.
  if (exists) (void)ReadFileToString(path, &content);
  if (same_path && content == w->content) return false;
  w->content = std::move(content);
  return true;
}

std::string UserFiles::AddLibPath(const std::string& program_folder, int prof_type) {
  if (prof_type < 20) return std::string();
  std::string dir = ResolveDataPath(program_folder, "addlib");
  struct stat st;
  int64_t mtime = ::stat(dir.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : -2;
  if (dir == addlib_dir_ && mtime == addlib_dir_mtime_ && prof_type == addlib_type_) return addlib_path_;
  addlib_dir_ = dir;
  addlib_dir_mtime_ = mtime;
  addlib_type_ = prof_type;
  addlib_path_.clear();
  std::error_code ec;
  // addlib\<display name>_<NNN>.lib: the number after the last "_" selects the file.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (AsciiLower(FileExtension(name)) != ".lib") continue;
    std::string stem = StripExtension(name);
    size_t us = stem.rfind('_');
    if (us == std::string::npos || us + 1 >= stem.size()) continue;
    std::string digits = stem.substr(us + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) continue;
    if (std::stoi(digits) == prof_type) {
      addlib_path_ = entry.path().string();
      break;
    }
  }
  return addlib_path_;
}

int64_t UserFiles::MTime(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void UserFiles::ResolvePaths(const std::string& program_folder, const std::string& user_lib) {
  // Resolving a name without regard to case lists folders; that is done again only when a
  // folder changed (a file was created, renamed or removed in it), not at every check.
  int64_t folder_mtime = MTime(program_folder);
  if (program_folder != paths_.folder || folder_mtime != paths_.folder_mtime) {
    paths_.folder = program_folder;
    paths_.folder_mtime = folder_mtime;
    paths_.apr_dir = ResolveDataPath(program_folder, "apr");
    paths_.apr_mtime = -2;
  }
  int64_t apr_mtime = MTime(paths_.apr_dir);
  if (apr_mtime != paths_.apr_mtime) {
    paths_.apr_mtime = apr_mtime;
    const char* names[4] = {"apr\\user.lib", "apr\\user.cuo", "apr\\qslsug.usr", "apr\\title.dat"};
    for (int i = 0; i < 4; ++i) paths_.files[i] = ResolveDataPath(program_folder, names[i]);
  }
  // A stored path ending in "user.xxx" means no attached lexicon.
  std::string lower = AsciiLower(user_lib);
  bool none = user_lib.empty() || (lower.size() >= 8 && lower.compare(lower.size() - 8, 8, "user.xxx") == 0);
  auto now = std::chrono::steady_clock::now();
  if (none) {
    paths_.stored.clear();
    paths_.attached.clear();
  } else if (user_lib != paths_.stored ||
             (MTime(paths_.attached) < 0 && now - paths_.attached_time > std::chrono::seconds(1))) {
    paths_.stored = user_lib;
    paths_.attached = ResolveStoredPath(program_folder, user_lib);
    paths_.attached_time = now;
  }
}

bool UserFiles::Quiet(const std::string& program_folder, const std::string& user_lib, int prof_type, bool* seen) {
  *seen = false;
  if (!quiet_ok_ || prof_type != quiet_prof_ || program_folder != quiet_folder_ || user_lib != quiet_user_lib_)
    return false;
  // A change in a watched folder: every file is read again, as a file replaced within the
  // same clock tick may keep its size and time.
  *seen = watch_.Changed();
  return !*seen;
}

std::vector<std::string> UserFiles::Folders(int prof_type) const {
  // Only plain files in folders that can be watched: a missing attached lexicon is looked
  // for again at every check, and a linked file may change where no watch sees it.
  std::vector<std::string> dirs{paths_.folder, paths_.apr_dir};
  if (!paths_.attached.empty()) {
    size_t slash = paths_.attached.rfind('/');
    if (slash == std::string::npos || MTime(paths_.attached) < 0) return {};
    dirs.push_back(slash == 0 ? "/" : paths_.attached.substr(0, slash));
  }
  if (prof_type >= 20) dirs.push_back(addlib_dir_);
  for (const std::string* f : {&paths_.files[0], &paths_.files[1], &paths_.files[2], &paths_.files[3],
                               &paths_.attached, &addlib_path_}) {
    struct stat st;
    if (!f->empty() && ::lstat(f->c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return {};
  }
  for (const auto& d : dirs)
    if (d.empty()) return {};
  return dirs;
}

void UserFiles::Refresh(const std::string& program_folder, const std::string& user_lib, int prof_type) {
  bool seen;
  if (Quiet(program_folder, user_lib, prof_type, &seen)) return;
  quiet_ok_ = false;
  // The watch is set before the files are looked at, so that no change after the look is missed.
  bool watching = !watched_.empty() && watch_.Watch(watched_);
  ResolvePaths(program_folder, user_lib);
  bool changed = first_;
  first_ = false;
  changed |= Update(paths_.files[0], &user_lib_, seen);
  changed |= Update(paths_.files[1], &user_cuo_, seen);
  changed |= Update(paths_.files[2], &sugg_, seen);
  changed |= Update(paths_.files[3], &title_, seen);
  changed |= Update(paths_.attached, &attached_, seen);
  changed |= Update(AddLibPath(program_folder, prof_type), &addlib_, seen);
  if (changed) Rebuild();
  std::vector<std::string> folders = Folders(prof_type);
  if (watching && !folders.empty() && folders == watched_) {
    quiet_ok_ = true;
    quiet_folder_ = program_folder;
    quiet_user_lib_ = user_lib;
    quiet_prof_ = prof_type;
  } else {
    watched_ = std::move(folders);
  }
}

void UserFiles::Rebuild() {
  ++generation_;
  UserLexicons lex;
  for (const Watched* w : {&user_lib_, &attached_, &addlib_})
    for (const auto& line : TextLines(w->content)) lex.accepted.Add(line);
  for (const auto& line : TextLines(user_cuo_.content)) lex.errors.Add(line);
  for (const auto& line : TextLines(sugg_.content)) {
    size_t sp = line.find_first_of(" \t");
    if (sp == std::string::npos) continue;
    std::string wrong = line.substr(0, sp);
    std::string right(Trim(std::string_view(line).substr(sp + 1)));
    if (right.empty() || right == wrong) continue;
    lex.errors.Add(wrong);
    auto& list = lex.suggestions[wrong];
    bool dup = false;
    for (const auto& s : list) dup |= s == right;
    if (!dup) list.push_back(right);
  }
  for (const auto& line : TextLines(title_.content)) {
    size_t plus = line.find('+');
    if (plus == std::string::npos) continue;
    std::string title(Trim(std::string_view(line).substr(0, plus)));
    std::string name(Trim(std::string_view(line).substr(plus + 1)));
    if (!title.empty() && !name.empty()) lex.titles.emplace_back(title, name);
  }
  lexicons_ = std::move(lex);
}

}  // namespace quorvex::lexicon
