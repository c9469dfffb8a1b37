/*
 * Converts the user lexicon list to and from its file image, reading leniently but refusing to
 * write a path that would be cut.
 */
#include "app/user_lib_list.h"

#include "platform/coding.h"
#include "platform/gbk.h"

namespace quorvex {

// Strictly less, to leave a byte for the closing zero: 79 bytes fit, 80 do not.
bool UserLexiconPathFits(std::string_view path) { return path.size() < UserLexiconEntry::kPathBytes; }

UserLibList DecodeUserLibList(std::string_view bytes) {
  UserLibList list;
  ByteReader reader(bytes);
  int32_t in_use = -1;
  if (!reader.GetI32(&in_use)) return list;
  UserLexiconEntry entry;
  // An image of 264 bytes holds one record: after the index and 160 bytes, the 100 left cannot
  // fill both fields.
  while (reader.GetFixedString(UserLexiconEntry::kNameBytes, &entry.szName) &&
         reader.GetFixedString(UserLexiconEntry::kPathBytes, &entry.szPath)) {
    list.entries.push_back(entry);
  }
  // A partial record at the end reads its name only; it is not kept.
  if (in_use >= 0 && static_cast<size_t>(in_use) < list.entries.size()) list.in_use = in_use;
  return list;
}

Status EncodeUserLibList(const UserLibList& list, std::string* out) {
  out->clear();
  PutI32(out, list.in_use);
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const UserLexiconEntry& e = list.entries[i];
    if (!UserLexiconPathFits(e.szPath)) {
      // Drops the records already written, so a failure leaves no partial image.
      out->clear();
      return Status::Error("user lexicon " + std::to_string(i + 1) + ": path longer than " +
                           std::to_string(UserLexiconEntry::kPathBytes - 1) + " bytes: " + e.szPath);
    }
    // Cut to 79 bytes, keeping room for the closing zero.
    PutFixedString(out, gbk::CutToBoundary(e.szName, UserLexiconEntry::kNameBytes - 1), UserLexiconEntry::kNameBytes);
    PutFixedString(out, e.szPath, UserLexiconEntry::kPathBytes);
  }
  return Status::Ok();
}

}  // namespace quorvex
