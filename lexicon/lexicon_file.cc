/*
 * Packs tagged byte strings into one checksummed image and opens such an image again. A
 * LexiconFileWriter collects the bodies, and Finish lays out header, table and padded bodies
 * before SealHeader fills in checksum and size. LexiconFile::Parse takes the bytes over, refuses
 * them unless header, checksum and section bounds hold, and Section then hands out views into
 * them. Both sides rely on the same header offsets and the same Checksum, so they have to change
 * together.
 */
#include "lexicon/lexicon_file.h"

#include <cstring>

#include "platform/coding.h"

namespace quorvex::lexicon {
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'L', 'E', 'X', 'v', '1', '\0'};
// Parse accepts exactly this number, so raising it means that existing files must be built again.
constexpr uint32_t kVersion = 2;
constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 16;

// Rounds up to a multiple of 8: 13 gives 16, while 16 stays 16.
size_t AlignUp(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

void PutU64(std::string* dst, uint64_t v) {
  PutU32(dst, static_cast<uint32_t>(v));
  PutU32(dst, static_cast<uint32_t>(v >> 32));
}
uint64_t DecodeU64(const char* p) {
  return static_cast<uint64_t>(DecodeU32(p)) | (static_cast<uint64_t>(DecodeU32(p + 4)) << 32);
}

}  // namespace

uint64_t Checksum(std::string_view bytes) {
  // Four independent chains over 8-byte words (a whole image is summed at every start), the
  // tail byte by byte. Each step (xor, rotate, multiply by an odd number) is a bijection of
  // the chain's state, so any one changed word or byte changes the sum.
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  auto step = [](uint64_t h, uint64_t w) {
    h ^= w;
    h = h << 29 | h >> 35;
    return h * kMul;
  };
  uint64_t lane[4] = {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL};
  const char* p = bytes.data();
  size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32)
    for (int k = 0; k < 4; ++k) lane[k] = step(lane[k], DecodeU64(p + i + 8 * k));
  uint64_t h = lane[0];
  for (int k = 1; k < 4; ++k) h = step(h, lane[k]);
  // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
  // change the sum between platforms. An input of 70 bytes runs two rounds of 32 and sums 6 bytes
  // here.
  for (; i < bytes.size(); ++i) h = step(h, static_cast<unsigned char>(p[i]));
  return h;
}

void LexiconFileWriter::Add(uint32_t tag, std::string body) { sections_.emplace_back(tag, std::move(body)); }

// Two bodies of 5 and 8 bytes: the table ends at 32 + 2 * 16 = 64, so they start at 64 and 72 and
// the file ends at 80. The table records the true size 5, without the padding.
std::string LexiconFileWriter::Finish() const {
  std::string table;
  std::string bodies;
  size_t offset = AlignUp(kHeaderSize + kEntrySize * sections_.size());
  for (const auto& [tag, body] : sections_) {
    PutU32(&table, tag);
    PutU32(&table, static_cast<uint32_t>(offset));
    PutU32(&table, static_cast<uint32_t>(body.size()));
    PutU32(&table, 0);
    bodies += body;
    size_t padded = AlignUp(body.size());
    bodies.append(padded - body.size(), '\0');
    offset += padded;
  }
  std::string rest = table;
  // Must match the first offset computed above. With 16-byte entries it adds nothing, as the table
  // already ends on a multiple of 8.
  rest.append(AlignUp(kHeaderSize + table.size()) - kHeaderSize - table.size(), '\0');
  rest += bodies;
  std::string out(kMagic, sizeof kMagic);
  PutU32(&out, kVersion);
  PutU32(&out, static_cast<uint32_t>(sections_.size()));
  PutU64(&out, 0);  // checksum and size: sealed below
  PutU64(&out, 0);
  out += rest;
  SealHeader(&out);
  return out;
}

// The sum leaves the header out, so writing the fields does not alter it, and an image can be
// sealed again after its bodies change.
void SealHeader(std::string* image) {
  if (image->size() < kHeaderSize) return;
  const uint64_t sum = Checksum(std::string_view(*image).substr(kHeaderSize));
  const uint64_t size = image->size();
  EncodeU32(image->data() + 16, static_cast<uint32_t>(sum));
  EncodeU32(image->data() + 20, static_cast<uint32_t>(sum >> 32));
  EncodeU32(image->data() + 24, static_cast<uint32_t>(size));
  EncodeU32(image->data() + 28, static_cast<uint32_t>(size >> 32));
}

Status LexiconFile::Parse(std::string bytes, const std::string& name, LexiconFile* out) {
  auto fail = [&](const char* what) { return Status::Error("lexicon file " + name + ": " + what); };
  // The length test comes first, because the header fields are decoded without further checks.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a lexicon file (bad magic)");
  if (DecodeU32(bytes.data() + 8) != kVersion) return fail("unsupported format version");
  uint32_t count = DecodeU32(bytes.data() + 12);
  if (DecodeU64(bytes.data() + 24) != bytes.size()) return fail("file is cut or has trailing bytes");
  // Dividing instead of multiplying keeps a huge count from overflowing. A file of 80 bytes has
  // room for (80 - 32) / 16 = 3 entries.
  if (count > (bytes.size() - kHeaderSize) / kEntrySize) return fail("section table runs past the end");
  if (Checksum(std::string_view(bytes).substr(kHeaderSize)) != DecodeU64(bytes.data() + 16))
    return fail("checksum mismatch (file damaged)");
  // Filled apart from `out`, which stays untouched when a section is refused.
  LexiconFile file;
  for (uint32_t i = 0; i < count; ++i) {
    const char* e = bytes.data() + kHeaderSize + kEntrySize * i;
    uint32_t tag = DecodeU32(e), offset = DecodeU32(e + 4), size = DecodeU32(e + 8);
    // The first test keeps the subtraction in the second from wrapping. In a file of 100 bytes,
    // offset 96 with size 8 fails, since only 4 bytes remain.
    if (offset > bytes.size() || size > bytes.size() - offset || offset % 8 != 0)
      return fail("section lies outside the file");
    file.table_.push_back({tag, {offset, size}});
  }
  file.bytes_ = std::move(bytes);
  *out = std::move(file);
  return Status::Ok();
}

// With a repeated tag the first entry wins. An absent section and an empty one look alike here;
// Has tells them apart.
std::string_view LexiconFile::Section(uint32_t tag) const {
  for (const auto& [t, span] : table_)
    if (t == tag) return std::string_view(bytes_).substr(span.first, span.second);
  return {};
}

bool LexiconFile::Has(uint32_t tag) const {
  for (const auto& entry : table_)
    if (entry.first == tag) return true;
  return false;
}

}  // namespace quorvex::lexicon
