// How many leading bytes of a text a mark's word takes: the whole text when it is shorter than
// 64 bytes, else its leading whole characters that start before byte 62 (62 or 63 bytes, never
// ending inside a two-byte character). A byte of 0x80 or more starts a two-byte character.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvex {

size_t WordCutLength(std::string_view text);

// True when walking `text` from its start by characters (loose: a byte of 0x80 or more and the
// byte after it are one character) lands exactly on `index`.
bool OnLooseBoundary(std::string_view text, size_t index);

// Characters (loose walk) before byte `index`.
int CharsBefore(std::string_view text, size_t index);

}  // namespace quorvex
