// The binary lexicon container: one file of tagged sections, checked as a whole before use.
//
// Layout (all integers little-endian):
//   header, 32 bytes: magic "QVLEXv1\0" (8), u32 format version (2), u32 section count,
//                     u64 checksum of every byte after the header, u64 total file size;
//   section table:    per section 16 bytes: u32 tag, u32 offset, u32 size, u32 zero;
//   section bodies:   each starting on an 8-byte boundary (tries are mapped in place).
// The checksum (Checksum below: four chains of 8-byte words, then the tail bytes) covers the
// bytes after the header, so a damaged or cut file is refused before any section is
// interpreted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex::lexicon {

constexpr uint32_t SectionTag(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[0])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(s[3])) << 24);
}

uint64_t Checksum(std::string_view bytes);
// Writes the header's checksum and file size from the bytes behind the header, as a new file
// has them; `image` shorter than a header is left alone.
void SealHeader(std::string* image);

class LexiconFileWriter {
 public:
  void Add(uint32_t tag, std::string body);
  // The whole file: header, table and bodies.
  std::string Finish() const;

 private:
  std::vector<std::pair<uint32_t, std::string>> sections_;
};

// A parsed container. Owns the file bytes; section views stay valid while it lives and is
// not moved from (the bytes live on the heap, so moving keeps them valid too).
class LexiconFile {
 public:
  // Checks header, table bounds and checksum. `name` names the file in messages.
  static Status Parse(std::string bytes, const std::string& name, LexiconFile* out);
  // The body of the section with `tag`, empty when absent.
  std::string_view Section(uint32_t tag) const;
  bool Has(uint32_t tag) const;

 private:
  std::string bytes_;
  std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> table_;
};

}  // namespace quorvex::lexicon
