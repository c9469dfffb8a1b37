/*
 * Converts the edition line between plain text and its stored form. XOR with the same key both
 * scrambles and restores a byte, so the two functions are inverses for any text the encoder
 * accepts.
 */
#include "app/edition.h"

namespace quorvex {

std::string DecodeEditionLine(std::string_view file_bytes) {
  std::string edition;
  for (size_t i = 0; i < file_bytes.size() && i < kEditionMaxBytes; ++i) {
    unsigned char stored = static_cast<unsigned char>(file_bytes[i]);
    // Tested on the stored byte, before the XOR, because the line's end is stored unscrambled.
    if (stored == 0x0D) break;
    unsigned char plain = stored ^ kEditionKey;
    if (plain == 0) break;  // the field is a zero-terminated text
    edition += static_cast<char>(plain);
  }
  return edition;
}

Status EncodeEditionLine(std::string_view edition, std::string* out) {
  out->clear();
  if (edition.size() > kEditionMaxBytes) return Status::Error("edition line longer than 255 bytes");
  for (char ch : edition) {
    unsigned char b = static_cast<unsigned char>(ch);
    // 0xFF is refused because 0xFF ^ 0xF2 is 0x0D, which the decoder would take for the line's
    // end.
    if (b == 0x00 || b == 0x0A || b == 0x0D || (b ^ kEditionKey) == 0x0D) {
      out->clear();
      return Status::Error("edition line holds a byte that cannot be stored");
    }
    *out += static_cast<char>(b ^ kEditionKey);
  }
  *out += "\r\n";
  return Status::Ok();
}

}  // namespace quorvex
