/*
 * Holds the rules behind the lexicon dialogs: duplicate tests and checks for a new user lexicon,
 * and the mapping between professional types and list entries. FolderFileNames yields sorted
 * names, AddLibFiles filters such names into add-on lexicons, and ProfLibIndex and ProfTypeOfIndex
 * translate both ways over that result. The two translations agree only when given the same
 * vector.
 */
#include "app/lexicon_choice.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "app/status_panes.h"
#include "platform/data_path.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {

bool IsUserLibPathListed(const CUserLibArray& libs, std::string_view path) {
  return std::any_of(libs.begin(), libs.end(), [&](const UserLexiconEntry& e) { return e.szPath == path; });
}

bool IsUserLibNameListed(const CUserLibArray& libs, std::string_view name) {
  // Folded once, outside the search, since it is the same for every entry.
  const std::string folded = gbk::FoldCase(name);
  return std::any_of(libs.begin(), libs.end(),
                     [&](const UserLexiconEntry& e) { return gbk::FoldCase(e.szName) == folded; });
}

NewUserLibCheck CheckNewUserLib(const std::string& path, std::string_view gbk_name) {
  // Directories are tested separately, because opening one as a stream for reading can succeed.
  if (path.empty() || IsDirectory(path) || !std::ifstream(path, std::ios::binary).is_open())
    return NewUserLibCheck::kNoFile;
  if (!UserLexiconPathFits(path)) return NewUserLibCheck::kPathTooLong;
  if (gbk_name.empty()) return NewUserLibCheck::kNoName;
  // The longest name accepted is kNameBytes - 1 bytes, the figure the message gives.
  if (gbk_name.size() >= UserLexiconEntry::kNameBytes) return NewUserLibCheck::kNameTooLong;
  return NewUserLibCheck::kOk;
}

std::string NewUserLibCheckText(NewUserLibCheck check) {
  const std::string most = std::to_string(UserLexiconEntry::kPathBytes - 1);
  switch (check) {
    case NewUserLibCheck::kOk: return "";
    case NewUserLibCheck::kNoFile: return "库文件不存在!";
    case NewUserLibCheck::kPathTooLong: return "库文件的路径太长，最多" + most + "个字节!";
    case NewUserLibCheck::kNoName: return "请输入库文件的使用名称!";
    case NewUserLibCheck::kNameTooLong:
      return "库文件的使用名称太长，最多" + std::to_string(UserLexiconEntry::kNameBytes - 1) + "个字节!";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::vector<AddLibFile> AddLibFiles(const std::vector<std::string>& file_names) {
  std::vector<AddLibFile> out;
  for (const std::string& file : file_names) {
    // Counts accepted lexicons, so skipped files do not use up the limit.
    if (out.size() >= kMaxAddLibs) break;
    if (AsciiLower(FileExtension(file)) != ".lib") continue;
    std::string name = file;
    const int number = ParseAddLibNumber(name);
    // ProfLibIndex would resolve a lower number to a built-in subject, and the add-on could never
    // be found.
    if (number < kProfTypeCount) continue;
    out.push_back({name, number});
  }
  return out;
}

std::vector<std::string> FolderFileNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st {};
    // stat follows links, so a link to a regular file is listed; "." and ".." drop out as
    // directories.
    if (stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order; sorting keeps list positions repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// With add-on numbers 25 and 31, type 31 gives index 21, and ProfTypeOfIndex turns 21 back into
// 31.
std::optional<int> ProfLibIndex(int prof_type, const std::vector<AddLibFile>& addlibs) {
  if (prof_type >= 0 && prof_type < kProfTypeCount) return prof_type;
  for (size_t i = 0; i < addlibs.size(); ++i)
    if (addlibs[i].number == prof_type) return kProfTypeCount + static_cast<int>(i);
  return std::nullopt;
}

int ProfTypeOfIndex(int index, const std::vector<AddLibFile>& addlibs) {
  if (index < kProfTypeCount) return index;
  // An index past the last add-on makes at() throw std::out_of_range.
  return addlibs.at(static_cast<size_t>(index - kProfTypeCount)).number;
}

}  // namespace quorvex
