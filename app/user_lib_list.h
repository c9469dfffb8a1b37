// The list of attached user lexicons and its file _usr_add. in the program folder.
//
// File layout (little-endian): a signed 32-bit index of the lexicon in use (-1 none), then
// one 160-byte record per lexicon: the name (80 bytes) and the full path (80 bytes), each a
// zero-terminated text. The record count is (length - 4) / 160; a partial record is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex {

struct UserLexiconEntry {
  static constexpr size_t kNameBytes = 80;
  static constexpr size_t kPathBytes = 80;
  static constexpr size_t kRecordBytes = kNameBytes + kPathBytes;

  std::string szName;  // GBK, shown in the attach dialog; at most kNameBytes - 1 bytes on disk
  std::string szPath;  // full path of the lexicon file; at most kPathBytes - 1 bytes on disk

  bool operator==(const UserLexiconEntry&) const = default;
};

// Copied by value: the attach dialog keeps a copy to undo a cancelled edit.
using CUserLibArray = std::vector<UserLexiconEntry>;

// True when the entry's path fits its field on disk (a cut path would name another file).
bool UserLexiconPathFits(std::string_view path);

struct UserLibList {
  int32_t in_use = -1;  // index into entries, -1 for none
  CUserLibArray entries;
};

// Reads the file image. Never fails: a short image gives an empty list with none in use, and
// an in-use index outside the entries read counts as -1.
UserLibList DecodeUserLibList(std::string_view bytes);

// The file image. A name longer than its field is cut on a character boundary; a path that
// does not fit fails the whole encoding, naming the entry, so that no wrong path is stored.
Status EncodeUserLibList(const UserLibList& list, std::string* out);

}  // namespace quorvex
