// Reads outside bytes as each of the program folder's data lists: the user-lexicon list,
// the knowledge-base list, the leader table and the edition line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/edition.h"
#include "app/knowledge_base.h"
#include "app/leader_list.h"
#include "app/user_lib_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  UserLibList libs = DecodeUserLibList(bytes);
  if (size >= 4 && libs.entries.size() != (size - 4) / UserLexiconEntry::kRecordBytes) __builtin_trap();
  if (libs.in_use < -1 || libs.in_use >= static_cast<int32_t>(libs.entries.size())) __builtin_trap();
  // Writing what was read and reading it back is stable (long names are cut once).
  std::string once, twice;
  if (EncodeUserLibList(libs, &once).ok()) {
    UserLibList reread = DecodeUserLibList(once);
    if (reread.entries.size() != libs.entries.size() || !EncodeUserLibList(reread, &twice).ok() || twice != once) {
      __builtin_trap();
    }
  }

  std::vector<KnowledgeBaseEntry> kbase = ParseKnowledgeBase(bytes);
  if (kbase.size() > kMaxKnowledgeBaseEntries) __builtin_trap();
  for (const KnowledgeBaseEntry& e : kbase) {
    if (e.szPath.empty()) __builtin_trap();
  }

  for (const LeaderEntry& e : ParseLeaderList(bytes)) {
    if (e.szName.empty() || e.nFirstPos != -1) __builtin_trap();
  }

  std::string edition = DecodeEditionLine(bytes);
  if (edition.size() > kEditionMaxBytes) __builtin_trap();
  return 0;
}
