// The edition line of prof\prof.ver, shown after the product title in the main window.
//
// The file holds one line whose bytes are each XORed with kEditionKey, ended by a carriage
// return (0x0D) that is stored as it is; the CR and whatever follows are not used.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex {

// Chosen so that no byte of GBK text scrambles to 0x0D: only 0xFF would, and 0xFF is neither
// a lead nor a trail byte.
inline constexpr unsigned char kEditionKey = 0xF2;
// The edition field holds 255 bytes and a terminator.
inline constexpr size_t kEditionMaxBytes = 255;

// The edition text of a file image: the bytes before the first CR (all the bytes read when
// there is none), unscrambled, at most kEditionMaxBytes of them, up to a zero byte.
std::string DecodeEditionLine(std::string_view file_bytes);

// The file image of `edition` (GBK): scrambled bytes, then CR LF. Fails when the edition is
// too long or holds a byte that would not read back (0x00, 0xFF, CR or LF).
Status EncodeEditionLine(std::string_view edition, std::string* out);

}  // namespace quorvex
