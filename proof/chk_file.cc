#include "proof/chk_file.h"

#include <unistd.h>

#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {

std::string ChkPathFor(std::string_view page_path) { return StripExtension(page_path) + ".chk"; }

OptionalMarkBlock LoadCheckResultsFile(const std::string& chk_path) {
  std::string bytes;
  if (!ReadFileToString(chk_path, &bytes).ok()) return std::nullopt;
  return DecodeMarkBlock(bytes);
}

Status SaveCheckResultsFile(const std::string& chk_path, const MarkBlock* block) {
  if (!block) {
    ::unlink(chk_path.c_str());
    return Status::Ok();
  }
  return WriteFileAtomically(chk_path, EncodeMarkBlock(*block));
}

}  // namespace quorvex
