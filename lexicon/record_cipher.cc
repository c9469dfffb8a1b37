/*
 * Moves each byte of a record along a table of 252 storable byte values, by a step that depends on
 * its position and two keys, and moves it back on reading. The file functions add the framing:
 * line ends for one format, a fixed record size for the other. Positions start from zero in every
 * record, so each decodes alone, but only from its first byte and with the keys it was written
 * with.
 */
#include "lexicon/record_cipher.h"

#include <array>

namespace quorvex::lexicon {
namespace {

constexpr int kAlphabet = 252;

struct Alphabet {
  std::array<unsigned char, kAlphabet> symbol{};
  std::array<int, 256> index{};
  Alphabet() {
    index.fill(-1);
    int n = 0;
    // Zero and the three skipped values keep index -1, and later values close up: 'A' (65) gets
    // index 61.
    for (int b = 1; b < 256; ++b) {
      if (b == 0x0A || b == 0x0D || b == 0x1A) continue;
      symbol[n] = static_cast<unsigned char>(b);
      index[b] = n++;
    }
  }
};
const Alphabet& Table() {
  static const Alphabet table;
  return table;
}

int Shift(size_t pos, int key1, int key2) {
  // Shifts repeat every 252 bytes: with keys 7 and 19, positions 0, 1 and 252 give 7, 26 and 7.
  // Negative keys can leave a negative remainder, which is lifted into 0 to 251.
  long long s = (static_cast<long long>(key1) + static_cast<long long>(key2) * static_cast<long long>(pos % kAlphabet)) % kAlphabet;
  return static_cast<int>(s < 0 ? s + kAlphabet : s);
}

}  // namespace

bool EncodeRecord(std::string* plain, int key1, int key2) {
  const Alphabet& t = Table();
  for (unsigned char c : *plain)
    if (t.index[c] < 0) return false;
  for (size_t i = 0; i < plain->size(); ++i) {
    int idx = t.index[static_cast<unsigned char>((*plain)[i])];
    (*plain)[i] = static_cast<char>(t.symbol[(idx + Shift(i, key1, key2)) % kAlphabet]);
  }
  return true;
}

void DecodeRecord(char* data, size_t size, int key1, int key2) {
  const Alphabet& t = Table();
  for (size_t i = 0; i < size; ++i) {
    int idx = t.index[static_cast<unsigned char>(data[i])];
    // A skipped byte still uses up its position, so the bytes after it keep their right shifts.
    if (idx < 0) continue;
    // The shift can exceed the index by up to 251; adding 252 keeps the dividend positive.
    data[i] = static_cast<char>(t.symbol[(idx - Shift(i, key1, key2) + kAlphabet) % kAlphabet]);
  }
}

Status EncodeFindLib(const std::vector<std::string>& entries, std::string* out) {
  std::string file;
  for (const auto& e : entries) {
    std::string rec = e;
    if (rec.empty() || rec.size() > 251 || !EncodeRecord(&rec, kFindLibKey1, kFindLibKey2))
      return Status::Error("find.lib: entry cannot be stored: " + e);
    file += rec;
    file += "\r\n";
  }
  *out = std::move(file);
  return Status::Ok();
}

std::vector<std::string> DecodeFindLib(std::string_view bytes) {
  std::vector<std::string> entries;
  while (!bytes.empty()) {
    size_t nl = bytes.find('\n');
    // Without a final LF, nl is npos and the rest of the image becomes the last line.
    std::string line(bytes.substr(0, nl));
    bytes = nl == std::string_view::npos ? std::string_view() : bytes.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    DecodeRecord(line.data(), line.size(), kFindLibKey1, kFindLibKey2);
    entries.push_back(std::move(line));
  }
  return entries;
}

Status EncodeIdiomLib(const std::vector<IdiomRecord>& records, std::string* out) {
  std::string file;
  for (const auto& r : records) {
    if (r.key.empty() || r.key.size() > kIdiomKeySize || r.idiom.size() != kIdiomRecordSize - kIdiomKeySize)
      return Status::Error("cy.lib: record cannot be stored: " + r.key);
    std::string rec = r.key;
    // Short keys are padded with blanks: a zero byte could not be stored.
    rec.append(kIdiomKeySize - rec.size(), ' ');
    rec += r.idiom;
    if (!EncodeRecord(&rec, kIdiomLibKey1, kIdiomLibKey2)) return Status::Error("cy.lib: record cannot be stored: " + r.key);
    file += rec;
  }
  *out = std::move(file);
  return Status::Ok();
}

std::vector<IdiomRecord> DecodeIdiomLib(std::string_view bytes) {
  std::vector<IdiomRecord> records;
  // Leftover bytes short of a full record are ignored: 30 bytes give two records.
  for (size_t off = 0; off + kIdiomRecordSize <= bytes.size(); off += kIdiomRecordSize) {
    std::string rec(bytes.substr(off, kIdiomRecordSize));
    DecodeRecord(rec.data(), rec.size(), kIdiomLibKey1, kIdiomLibKey2);
    std::string key = rec.substr(0, kIdiomKeySize);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    records.push_back({key, rec.substr(kIdiomKeySize)});
  }
  return records;
}

}  // namespace quorvex::lexicon
