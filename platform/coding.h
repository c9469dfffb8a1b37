// Little-endian fixed-width integers on byte buffers, and a bounds-checked reader.
// Every on-disk format of the program is read and written field by field through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quorvex {

inline uint16_t DecodeU16(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t DecodeU32(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline int32_t DecodeI32(const void* p) { return static_cast<int32_t>(DecodeU32(p)); }
inline int16_t DecodeI16(const void* p) { return static_cast<int16_t>(DecodeU16(p)); }

inline void EncodeU16(void* p, uint16_t v) {
  auto* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
}
inline void EncodeU32(void* p, uint32_t v) {
  auto* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
  b[2] = static_cast<unsigned char>(v >> 16);
  b[3] = static_cast<unsigned char>(v >> 24);
}
inline void EncodeI32(void* p, int32_t v) { EncodeU32(p, static_cast<uint32_t>(v)); }

inline void PutU16(std::string* dst, uint16_t v) {
  char buf[2];
  EncodeU16(buf, v);
  dst->append(buf, 2);
}
inline void PutU32(std::string* dst, uint32_t v) {
  char buf[4];
  EncodeU32(buf, v);
  dst->append(buf, 4);
}
inline void PutI32(std::string* dst, int32_t v) { PutU32(dst, static_cast<uint32_t>(v)); }

// Appends exactly `width` bytes: `text` cut to width - 1 bytes, then zero padding, so the
// field always holds a terminator (the fixed-size zero-terminated text fields of the formats).
inline void PutFixedString(std::string* dst, std::string_view text, size_t width) {
  if (width == 0) return;
  size_t n = text.size() < width - 1 ? text.size() : width - 1;
  dst->append(text.data(), n);
  dst->append(width - n, '\0');
}

// Reads a zero-terminated text out of a fixed field of `width` bytes; an unterminated field
// yields its whole width, never more.
inline std::string GetFixedString(const void* field, size_t width) {
  const char* p = static_cast<const char*>(field);
  const void* nul = std::memchr(p, 0, width);
  return std::string(p, nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : width);
}

// Sequential reader over a byte span. Each Get returns false, and reads nothing, when the
// bytes are not there; the position never passes the end.
class ByteReader {
 public:
  ByteReader(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
  explicit ByteReader(std::string_view s) : ByteReader(s.data(), s.size()) {}

  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  bool GetU16(uint16_t* v) {
    if (remaining() < 2) return false;
    *v = DecodeU16(data_ + pos_);
    pos_ += 2;
    return true;
  }
  bool GetU32(uint32_t* v) {
    if (remaining() < 4) return false;
    *v = DecodeU32(data_ + pos_);
    pos_ += 4;
    return true;
  }
  bool GetI32(int32_t* v) {
    uint32_t u;
    if (!GetU32(&u)) return false;
    *v = static_cast<int32_t>(u);
    return true;
  }
  bool GetBytes(size_t n, std::string* out) {
    if (remaining() < n) return false;
    out->assign(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return true;
  }
  bool GetFixedString(size_t width, std::string* out) {
    if (remaining() < width) return false;
    *out = quorvex::GetFixedString(data_ + pos_, width);
    pos_ += width;
    return true;
  }
  bool Skip(size_t n) {
    if (remaining() < n) return false;
    pos_ += n;
    return true;
  }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace quorvex
