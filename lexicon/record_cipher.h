// The stored form of the records of cz\find.lib and cz\cy.lib.
//
// A record is enciphered byte by byte with a position-dependent rotation over the 252 byte
// values other than 0x00, CR (0x0D), LF (0x0A) and 0x1A, keyed by two integers per file. The
// scheme keeps the length, and its output never holds a zero byte, a CR, an LF or 0x1A: a
// find.lib line can be read as a text line before it is decoded, and a cy.lib record copied
// into a zero-filled buffer one byte longer reads as a zero-terminated string of exactly its
// 12 bytes. Plain text holding one of those four bytes cannot be stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex::lexicon {

// The two integers of each file, passed to KorvDecodeRecord by its readers.
constexpr int kFindLibKey1 = 7;
constexpr int kFindLibKey2 = 19;
constexpr int kIdiomLibKey1 = 3;
constexpr int kIdiomLibKey2 = 11;
constexpr size_t kIdiomRecordSize = 12;
constexpr size_t kIdiomKeySize = 4;

// Enciphers `plain` in place; false (and `plain` unchanged) when it holds 0x00, CR, LF or 0x1A.
bool EncodeRecord(std::string* plain, int key1, int key2);
// Deciphers `size` bytes in place. Bytes outside the stored alphabet are left as they are.
void DecodeRecord(char* data, size_t size, int key1, int key2);

struct IdiomRecord {
  std::string key;    // pinyin initials, upper case, at most 4 bytes
  std::string idiom;  // four Chinese characters, GBK, 8 bytes
};

// cz\find.lib: one enciphered entry per line, CR LF after each. Entries that cannot be stored
// (empty, over 251 bytes, or holding a line break) fail the whole write.
Status EncodeFindLib(const std::vector<std::string>& entries, std::string* out);
// Reads the lines of a find.lib image and deciphers each.
std::vector<std::string> DecodeFindLib(std::string_view bytes);
// cz\cy.lib: a headerless run of 12-byte enciphered records (4-byte key, zero padded, then
// the 8-byte idiom).
Status EncodeIdiomLib(const std::vector<IdiomRecord>& records, std::string* out);
std::vector<IdiomRecord> DecodeIdiomLib(std::string_view bytes);

}  // namespace quorvex::lexicon
