// Page-file kinds: how a file is told apart from its first 64 bytes and its extension, the
// header size of each kind, and the names shown in the file properties.
//
// Kind   first word  other test                         header  page W,H   origin x,y
//  0     0x8003      words 2, 4, 6 are 0x8003            16     words 1,3  none
//  1     0xB1B1      extension ".s2" or not listed       64     words 8,9  words 6,7
//  2     0xB1B1      ".s72"                              64     words 8,9  words 6,7
//  3     0xB1B1      ".ps2"                              64     words 8,9  words 6,7
//  4     0xB1B1      ".s92"                              64     words 8,9  words 6,7
//  5     0x8003      words 2, 4 are 0x8003, 6 is not     12     words 1,3  none
//  6     0xAABB      none                                64     words 8,9  words 6,7 (readers)
//  7     0xB1B1      ".mps"                              64     words 8,9  words 6,7
//  0xFF  anything else, or a file that cannot be read      0
// Word n is the little-endian 16-bit word at byte 2n. Extensions are compared without case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

using PageFileKind = uint16_t;
constexpr PageFileKind kNotAPageFile = 0xFF;

constexpr uint16_t kShortHeaderWord = 0x8003;  // kinds 0 and 5
constexpr uint16_t kLongHeaderMagic = 0xB1B1;     // kinds 1, 2, 3, 4, 7
constexpr uint16_t kKind6Magic = 0xAABB;       // kind 6

// Bytes of the file that kind detection looks at.
constexpr size_t kKindPrefixBytes = 64;

// Kind from the first bytes of a file (`prefix`; only its first 64 bytes count and missing
// bytes count as 0) and the file's name or path (only its extension is used). Pure.
PageFileKind DetectFileKind(std::string_view prefix, std::string_view path);

// Whether the file at `path` opens and its first word is one of the magic words above: the
// quick test of the open command (the kind itself needs DetectFileKind's further tests).
bool IsPageFile(const std::string& path);

// Kind of the file at `path`: reads its first 64 bytes; kNotAPageFile when it cannot be read
// or matches no kind. (The text reader exposes this as CPageTextReader::GetFileKind.)
PageFileKind GetFileKind(const std::string& path);

// Header bytes of a kind, where the text readers start: 16 for kind 0, 12 for kind 5, 64 for
// kinds 1, 2, 3, 4, 6 and 7, and 0 for any other value.
int GetHeaderSize(PageFileKind kind);

// Whether page drawing, printing and the caret subtract the header origin (kinds 1-4, 7).
constexpr bool DrawingUsesOrigin(PageFileKind kind) {
  return (kind >= 1 && kind <= 4) || kind == 7;
}
// Whether the text readers subtract the header origin (kinds 1-4, 6 and 7).
constexpr bool ReadersUseOrigin(PageFileKind kind) {
  return DrawingUsesOrigin(kind) || kind == 6;
}
// Kinds 5 and 6 give several commands other cell counts and meanings.
constexpr bool IsKind5Or6(PageFileKind kind) { return kind == 5 || kind == 6; }

// The name of a kind in the file properties, UTF-8 ("北大方正书版 s2 结果"); "" for 0xFF and
// any value that is no kind.
std::string_view KindDisplayName(PageFileKind kind);

// The usual extension of files of a kind, with its dot (".s2", ".s72", ...); ".s2" for 0xFF.
std::string_view KindExtension(PageFileKind kind);

}  // namespace quorvex
