// The settings store: named integer and text values grouped in sections, in place of the
// registry profile of the program. Values are read at start and written back at exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored integer, or nullopt when the key is missing or does not hold an integer.
  virtual std::optional<int32_t> ReadInt(std::string_view section, std::string_view key) const = 0;
  // The stored text as the bytes that were written, or nullopt when the key is missing.
  virtual std::optional<std::string> ReadString(std::string_view section, std::string_view key) const = 0;

  // Writes take effect in the store at Flush().
  virtual void WriteInt(std::string_view section, std::string_view key, int32_t value) = 0;
  virtual void WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
  virtual void Remove(std::string_view section, std::string_view key) = 0;
  // Makes every write since the last Flush durable. A failure names the store's file and
  // leaves what the file held before.
  virtual Status Flush() = 0;

  int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback) const {
    return ReadInt(section, key).value_or(fallback);
  }
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::optional<std::string> v = ReadString(section, key);
    return v ? *v : std::string(fallback);
  }
};

}  // namespace quorvex
