// The settings store as an INI file, read and written through QSettings.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "platform/settings_store.h"

namespace quorvex {

class IniSettingsStore : public SettingsStore {
 public:
  // The store kept in `ini_path`, which need not exist yet. The file is read once, here.
  explicit IniSettingsStore(std::string ini_path);
  // The user's store: <configuration folder>/<organisation>/<application>.ini.
  static std::unique_ptr<IniSettingsStore> ForUser(const std::string& organisation, const std::string& application);

  const std::string& path() const { return path_; }
  // False when the file existed but could not be read or parsed at open. Such a file is
  // never written over: the values read as missing and Flush() fails without touching it.
  bool readable() const { return readable_; }

  std::optional<int32_t> ReadInt(std::string_view section, std::string_view key) const override;
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const override;
  void WriteInt(std::string_view section, std::string_view key, int32_t value) override;
  void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  void Remove(std::string_view section, std::string_view key) override;
  Status Flush() override;

  using SettingsStore::ReadInt;
  using SettingsStore::ReadString;

 private:
  struct Removed {};
  using Pending = std::variant<int32_t, std::string, Removed>;
  using Key = std::pair<std::string, std::string>;  // section, key

  // The value as text: a pending write, else what the file held at open.
  std::optional<std::string> ReadRaw(std::string_view section, std::string_view key) const;

  std::string path_;
  bool readable_ = true;
  // The file's values as read at open ("section/key" -> text).
  std::map<std::string, std::string> values_;
  std::map<Key, Pending> pending_;
};

}  // namespace quorvex
