// The recent-file list of the File menu: the most recently opened page files first.
#pragma once

#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace quorvex {

class RecentFileList {
 public:
  static constexpr int kDefaultSize = 10;
  // Kept in the settings store beside the program's settings, as keys File1 ... FileN.
  static constexpr const char* kSection = "Recent File List";

  explicit RecentFileList(int size = kDefaultSize) : size_(size) {}

  // Replaces the list with the store's entries (missing or empty keys are skipped).
  void Load(const SettingsStore& store);
  // Writes every entry and removes the keys of unused slots.
  void Save(SettingsStore& store) const;

  // Puts `path` first; an entry already listed moves up, and the list keeps `size` entries.
  void Add(const std::string& path);
  void Remove(const std::string& path);

  const std::vector<std::string>& entries() const { return entries_; }
  int size() const { return size_; }

 private:
  int size_;
  std::vector<std::string> entries_;
};

}  // namespace quorvex
