/*
 * Tells page-file kinds apart by their leading words, with the extension deciding only among files
 * that begin with 0xB1B1, and maps a kind to its header size, display name and extension.
 * GetFileKind reads the prefix and hands it to DetectFileKind, which touches no file. IsPageFile
 * looks at the first word alone, so it can accept a file that DetectFileKind rejects.
 */
#include "page/page_file.h"

#include "platform/coding.h"
#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {

namespace {
// Each byte is bounds-checked on its own, so a 3-byte prefix gives word 1 its low byte and a zero
// high byte.
uint16_t PrefixWord(std::string_view prefix, size_t n) {
  unsigned char b[2] = {0, 0};
  if (2 * n < prefix.size()) b[0] = static_cast<unsigned char>(prefix[2 * n]);
  if (2 * n + 1 < prefix.size()) b[1] = static_cast<unsigned char>(prefix[2 * n + 1]);
  return DecodeU16(b);
}
}  // namespace

PageFileKind DetectFileKind(std::string_view prefix, std::string_view path) {
  if (prefix.size() > kKindPrefixBytes) prefix = prefix.substr(0, kKindPrefixBytes);
  uint16_t w0 = PrefixWord(prefix, 0);
  if (w0 == kKind6Magic) return 6;
  if (w0 == kLongHeaderMagic) {
    std::string ext = AsciiLower(FileExtension(path));
    if (ext == ".s2") return 1;
    if (ext == ".s72") return 2;
    if (ext == ".ps2") return 3;
    if (ext == ".s92") return 4;
    if (ext == ".mps") return 7;
    return 1;
  }
  if (w0 == kShortHeaderWord && PrefixWord(prefix, 2) == kShortHeaderWord &&
      PrefixWord(prefix, 4) == kShortHeaderWord) {
    // Word 6 lies at byte 12: the 16-byte header has its fourth 0x8003 cell there, while the
    // 12-byte header has already ended.
    return PrefixWord(prefix, 6) == kShortHeaderWord ? 0 : 5;
  }
  return kNotAPageFile;
}

bool IsPageFile(const std::string& path) {
  std::string head;
  // A file of one byte is refused here instead of having its word filled up with zero.
  if (!ReadFilePrefix(path, 2, &head).ok() || head.size() < 2) return false;
  const uint16_t magic = PrefixWord(head, 0);
  return magic == kShortHeaderWord || magic == kKind6Magic || magic == kLongHeaderMagic;
}

PageFileKind GetFileKind(const std::string& path) {
  std::string prefix;
  if (!ReadFilePrefix(path, kKindPrefixBytes, &prefix).ok()) return kNotAPageFile;
  return DetectFileKind(prefix, path);
}

int GetHeaderSize(PageFileKind kind) {
  switch (kind) {
    case 0: return 16;
    case 5: return 12;
    case 1: case 2: case 3: case 4: case 6: case 7: return 64;
    default: return 0;
  }
}

std::string_view KindDisplayName(PageFileKind kind) {
  switch (kind) {
    case 0: return "北大方正书版 s2 结果";
    case 1: return "北大方正报版 s2 结果";
    case 2: return "北大方正 s72 结果";
    case 3: return "北大方正 ps2 结果";
    case 4: return "北大方正 s92 结果";
    case 5: return "华光五型 s2 结果";
    case 6: return "华光六型 s2 结果";
    case 7: return "北大方正 mps 结果";
    default: return "";
  }
}

std::string_view KindExtension(PageFileKind kind) {
  switch (kind) {
    case 2: return ".s72";
    case 3: return ".ps2";
    case 4: return ".s92";
    case 7: return ".mps";
    default: return ".s2";
  }
}

}  // namespace quorvex
