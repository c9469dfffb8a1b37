#include "proof/chk_file.h"

#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {

namespace {

// The block encoded record by record into the temporary file: a large block (two million
// marks make 2.5 GB) is never held as one image.
Status WriteMarkBlockFile(const std::string& path, const MarkBlock& block) {
  AtomicFileWriter writer;
  Status status = writer.Open(path);
  if (!status.ok()) return status;
  EncodeMarkBlockPieces(block, [&](std::string_view piece) {
    status = writer.Write(piece);
    return status.ok();
  });
  if (!status.ok()) return status;
  return writer.Commit();
}

}  // namespace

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
  return WriteMarkBlockFile(chk_path, *block);
}

}  // namespace quorvex
