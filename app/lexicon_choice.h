// The choices of the lexicon dialogs apart from their widgets: the attached user lexicons (which
// are listed, whether a new one may be added) and the professional lexicon (the built-in
// subjects and the add-on lexicon files of addlib\).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/user_lib_list.h"

namespace quorvex {

// An entry of the list has this path (compared exactly: file names differ by case here).
bool IsUserLibPathListed(const CUserLibArray& libs, std::string_view path);
// An entry has this name (GBK), letter case of one-byte characters not counted.
bool IsUserLibNameListed(const CUserLibArray& libs, std::string_view name);

// What the OK of the add-user-lexicon dialog finds, in the order it tests.
enum class NewUserLibCheck {
  kOk,
  kNoFile,       // "库文件不存在!": the path does not open as a file for reading
  kPathTooLong,  // the path does not fit its field of _usr_add.
  kNoName,       // "请输入库文件的使用名称!"
  kNameTooLong,  // the name does not fit its field
};
NewUserLibCheck CheckNewUserLib(const std::string& path, std::string_view gbk_name);
// The message of a failed check (UTF-8; "" for kOk).
std::string NewUserLibCheckText(NewUserLibCheck check);

// An add-on lexicon file of addlib\: its name shown in the list (before the "_") and its number.
struct AddLibFile {
  std::string display_name;  // UTF-8
  int number = 0;
};
// The most add-on lexicons listed.
inline constexpr size_t kMaxAddLibs = 50;
// The add-on lexicons among `file_names` (UTF-8 names of addlib\, in listing order): each
// "*.lib" (any letter case) whose number is 20 or more (others would stand for a built-in
// subject), at most kMaxAddLibs.
std::vector<AddLibFile> AddLibFiles(const std::vector<std::string>& file_names);
// The names of the files in `folder`, in byte order (empty when it cannot be read).
std::vector<std::string> FolderFileNames(const std::string& folder);

// The list entry of `prof_type`: itself for a built-in subject (0 .. 19), else 20 + the index
// of the first add-on lexicon of that number; none when there is no such entry.
std::optional<int> ProfLibIndex(int prof_type, const std::vector<AddLibFile>& addlibs);
// The professional type that list entry `index` stands for.
int ProfTypeOfIndex(int index, const std::vector<AddLibFile>& addlibs);

}  // namespace quorvex
