#include "lexicon/user_files.h"

#include <sys/stat.h>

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

bool UserFiles::Update(const std::string& path, Watched* w) {
  struct stat st;
  bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  int64_t mtime = exists ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
  int64_t size = exists ? static_cast<int64_t>(st.st_size) : 0;
  if (path == w->path && exists == w->exists && mtime == w->mtime_ns && size == w->size) return false;
  w->path = path;
  w->exists = exists;
  w->mtime_ns = mtime;
  w->size = size;
  w->content.clear();
  // An unreadable file counts as empty: the check goes on without it.
  if (exists) (void)ReadFileToString(path, &w->content);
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

void UserFiles::Refresh(const std::string& program_folder, const std::string& user_lib, int prof_type) {
  std::string attached;
  if (!user_lib.empty() && AsciiLower(user_lib).size() >= 8 &&
      AsciiLower(user_lib).compare(AsciiLower(user_lib).size() - 8, 8, "user.xxx") != 0)
    attached = ResolveStoredPath(program_folder, user_lib);
  bool changed = first_;
  first_ = false;
  changed |= Update(ResolveDataPath(program_folder, "apr\\user.lib"), &user_lib_);
  changed |= Update(ResolveDataPath(program_folder, "apr\\user.cuo"), &user_cuo_);
  changed |= Update(ResolveDataPath(program_folder, "apr\\qslsug.usr"), &sugg_);
  changed |= Update(ResolveDataPath(program_folder, "apr\\title.dat"), &title_);
  changed |= Update(attached, &attached_);
  changed |= Update(AddLibPath(program_folder, prof_type), &addlib_);
  if (changed) Rebuild();
}

void UserFiles::Rebuild() {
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
