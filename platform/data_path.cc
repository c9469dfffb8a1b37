/*
 * Maps data paths spelt without regard to case or separator onto the names that really exist on
 * disk. A path is split into components, and each is looked up by scanning the folder reached so
 * far, so the match of one component decides where the next is sought. FindEntryIgnoringCase does
 * the scanning for both the single-file lookup and the component walk. Nothing is cached: each
 * lookup sees the disk as it is then.
 */
#include "platform/data_path.h"

#include <dirent.h>

#include <vector>

#include "platform/file_io.h"

namespace quorvex {

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string FileExtension(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder name, so "a.b/c" has no extension.
  if (dot == std::string_view::npos || dot < start) return "";
  return std::string(path.substr(dot));
}

std::string StripExtension(std::string_view path) {
  std::string ext = FileExtension(path);
  return std::string(path.substr(0, path.size() - ext.size()));
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, const std::string& name,
                                                 EntryKind kind) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  const std::string lowered = AsciiLower(name);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::optional<std::string> found;
  while (dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    if (AsciiLower(entry) != lowered) continue;
    // Tested before the exact-name check, so a folder spelt exactly as asked does not hide a file
    // that differs only in case.
    if (kind == EntryKind::NotFolder && IsDirectory(prefix + entry)) continue;
    if (entry == name) {
      found = entry;
      break;
    }
    // Keeps the smallest name in byte order, where capitals come first: a search for "USER.LIB"
    // among "user.lib" and "User.lib" gives "User.lib".
    if (!found || entry < *found) found = entry;
  }
  ::closedir(dir);
  return found;
}

std::string FindFileIgnoringCase(const std::string& path) {
  if (FileExists(path) && !IsDirectory(path)) return path;
  const std::string folder = FolderOf(path);
  const std::optional<std::string> name = FindEntryIgnoringCase(folder, NameOf(path), EntryKind::NotFolder);
  return name ? folder + *name : std::string();
}

std::string ChooseProgramFolder(const std::string& current_dir, const std::string& fallback) {
  // Both folders are looked up without case, so "FONT" and "Apr" qualify too. The fallback is
  // returned unchecked.
  if (!current_dir.empty() && IsDirectory(ResolveDataPath(current_dir, "font")) &&
      IsDirectory(ResolveDataPath(current_dir, "apr"))) {
    return current_dir;
  }
  return fallback;
}

namespace {
std::vector<std::string> SplitComponents(std::string_view relative) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The entry of `folder` that names `name` without case, else `name` as it is.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  // These two are path steps rather than names to look up, so they pass through without a scan.
  if (name == "." || name == "..") return name;
  return FindEntryIgnoringCase(folder, name, EntryKind::Any).value_or(name);
}

// With base "/p" and the parts "CZ" and "KBASE.DEF", the base grows to "/p/cz" and then
// "/p/cz/kbase.def" when those entries exist. After a component that matches nothing, the next
// folder cannot be opened, so the remaining names keep their spelling as well.
std::string JoinMatched(std::string base, const std::vector<std::string>& parts, size_t from) {
  for (size_t i = from; i < parts.size(); ++i) {
    std::string folder = base.empty() ? "/" : base;
    base += "/" + MatchEntry(folder, parts[i]);
  }
  return base;
}
}  // namespace

std::string ResolveDataPath(const std::string& program_folder, std::string_view relative) {
  std::string base = program_folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return JoinMatched(base, SplitComponents(relative), 0);
}

std::string ResolveStoredPath(const std::string& program_folder, std::string_view stored) {
  bool windows = stored.size() >= 2 && stored[1] == ':';
  bool backslashes = stored.find('\\') != std::string_view::npos;
  // With neither a drive nor a backslash the path is taken as it stands, and the program folder
  // plays no part.
  if (!windows && !backslashes) return std::string(stored);
  std::vector<std::string> parts = SplitComponents(windows ? stored.substr(2) : stored);
  std::string base = program_folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // Find the longest tail of the stored path whose first folder exists in the program folder
  // ("c:\vlqt2000\apr\user.lib" -> "apr\user.lib").
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string first = ResolveDataPath(program_folder, parts[i]);
    // Only the first component of a tail is tested: as a folder when more follow, as a file when
    // it is the last. In the example "vlqt2000" fails and "apr" succeeds, so the join starts at
    // "apr" even if user.lib itself is absent.
    if (i + 1 < parts.size() ? IsDirectory(first) : FileExists(first)) {
      return JoinMatched(base, parts, i);
    }
  }
  // No tail matched, so just the last name is placed directly in the program folder; a bare drive
  // such as "c:" yields the program folder itself.
  return JoinMatched(base, parts, parts.empty() ? 0 : parts.size() - 1);
}

}  // namespace quorvex
