#include "proof/chk_file.h"

#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {

std::string ChkPathFor(std::string_view page_path) { return StripExtension(page_path) + ".chk"; }

OptionalMarkBlock LoadCheckResultsFile(const std::string& chk_path) {
  std::string bytes;
  if (!ReadFileToString(chk_path, &bytes).ok()) return std::nullopt;
  return DecodeMarkBlock(bytes);
}

bool HoldsUnreadResults(const std::string& chk_path) {
  if (!FileExists(chk_path)) return false;
  std::string header;
  if (!ReadFilePrefix(chk_path, kMarkBlockHeaderSize, &header).ok()) return true;
  return !DecodeMarkBlock(header).has_value();
}

Status SaveCheckResultsFile(const std::string& chk_path, const MarkBlock* block) {
  if (!block) return RemoveFile(chk_path);
  return WriteFileAtomically(chk_path, EncodeMarkBlock(*block));
}

}  // namespace quorvex
