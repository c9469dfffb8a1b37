/*
 * Keeps paths unique and newest first, and maps list positions to numbered keys in the settings
 * store; position 0 is File1.
 */
#include "app/recent_files.h"

#include <algorithm>

namespace quorvex {

namespace {
std::string SlotKey(int i) { return "File" + std::to_string(i + 1); }
}  // namespace

void RecentFileList::Load(const SettingsStore& store) {
  entries_.clear();
  for (int i = 0; i < size_; ++i) {
    std::string path = store.ReadString(kSection, SlotKey(i), "");
    // A repeated path keeps its first, more recent position; skipped slots leave no gap in the
    // list.
    if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end()) {
      entries_.push_back(path);
    }
  }
}

void RecentFileList::Save(SettingsStore& store) const {
  for (int i = 0; i < size_; ++i) {
    if (static_cast<size_t>(i) < entries_.size()) {
      store.WriteString(kSection, SlotKey(i), entries_[i]);
    } else {
      // Without this, a path dropped since the last save would return at the next Load.
      store.Remove(kSection, SlotKey(i));
    }
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Removed first, so a path already listed moves up without pushing out the last entry.
  Remove(path);
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > static_cast<size_t>(size_)) entries_.resize(static_cast<size_t>(size_));
}

void RecentFileList::Remove(const std::string& path) {
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
}

}  // namespace quorvex
