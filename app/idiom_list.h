// The idioms of cz\cy.lib for the idiom lookup: a headerless run of 12-byte records, each
// stored enciphered and read through the lexicon library's KorvDecodeRecord with the file's two
// integers; a decoded record is a 4-byte key (pinyin initials) and an 8-byte idiom, both GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct IdiomEntry {
  std::string key;    // GBK, up to its first zero byte and without the blanks that pad it
  std::string idiom;  // GBK, up to its first zero byte, at most 8 bytes
};

// Every whole record of the file image, in file order; a trailing part of fewer than 12 bytes
// is ignored.
std::vector<IdiomEntry> LoadIdioms(std::string_view file_bytes);

// The first entry whose key begins with `typed`; none when no key does.
std::optional<size_t> FindIdiomKey(const std::vector<IdiomEntry>& idioms, std::string_view typed);

}  // namespace quorvex
