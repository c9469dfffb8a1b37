// The program folder and the data paths built on it.
//
// The program folder holds apr/, cz/, addlib/, prof/ and font/. Data paths are written in the
// Windows manner of the data lists ("CZ\KBASE.DEF", "apr\leader.str", "_usr_add."): a
// backslash is a folder separator and every name is matched without regard to case, so
// "CZ\KBASE.DEF" and "cz/kbase.def" name one file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

// The program folder: `current_dir` when it holds font/ and apr/, else `fallback` (the data/
// folder beside the executable, or the build tree's data/). Both absolute.
std::string ChooseProgramFolder(const std::string& current_dir, const std::string& fallback);

// `program_folder` + `relative`, with `\` read as `/` and each component matched without
// regard to case against what exists. Components that match nothing keep their spelling, so
// the result is also the path at which a new file would be created.
std::string ResolveDataPath(const std::string& program_folder, std::string_view relative);

// Resolves a path as a user or a setting spelled it: an absolute POSIX path, or a Windows path
// ("c:\vlqt2000\apr\user.lib") whose drive is dropped and whose components are matched without
// case under `program_folder` when they name something there ("...\apr\user.lib" finds
// <program folder>/apr/user.lib). Used for stored paths such as the user lexicon in use.
std::string ResolveStoredPath(const std::string& program_folder, std::string_view stored);

// The folder part of `path` with its final slash ("/a/b.s2" -> "/a/"); "" when it has none.
std::string FolderOf(std::string_view path);
// The last component of `path` ("/a/b.s2" -> "b.s2").
std::string NameOf(std::string_view path);

// Which entries a lookup without case considers.
enum class EntryKind { Any, NotFolder };

// The name of the entry of `folder` that equals `name` without regard to ASCII case: `name`
// itself when an entry is spelt exactly so, else the first such entry in byte order (readdir
// order differs between file systems); nullopt when there is none or the folder cannot be read.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, const std::string& name,
                                                 EntryKind kind);

// The existing file (not a folder) in the folder of `path` whose name equals the name of
// `path` without regard to ASCII case, by the rule of FindEntryIgnoringCase; "" when none.
std::string FindFileIgnoringCase(const std::string& path);

// Lower-case ASCII copy, for comparing file names and extensions.
std::string AsciiLower(std::string_view s);
// The extension of the last path component including its dot ("x/y.S72" -> ".S72"), or "".
std::string FileExtension(std::string_view path);
// The path without its extension ("a/b.s2" -> "a/b"; "a/b" stays "a/b").
std::string StripExtension(std::string_view path);

}  // namespace quorvex
