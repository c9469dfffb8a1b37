/*
 * Reports changes in a set of folders by draining a non-blocking inotify descriptor. A fresh Watch
 * registers every folder and empties the queue, so that Changed sees what comes after. An event
 * that ends a watch or tells of lost events clears valid_, and Changed then answers true until
 * Watch has registered the folders again.
 */
#include "lexicon/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace quorvex::lexicon {
namespace {

constexpr uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FolderWatch::FolderWatch() { fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

void FolderWatch::Drop() {
  for (int w : watches_) inotify_rm_watch(fd_, w);
  watches_.clear();
  folders_.clear();
  valid_ = false;
}

bool FolderWatch::Watch(const std::vector<std::string>& folders) {
  if (fd_ < 0) return false;
  if (valid_ && folders == folders_) return true;
  Drop();
  for (const std::string& f : folders) {
    int w = inotify_add_watch(fd_, f.c_str(), kEvents | IN_ONLYDIR);
    if (w < 0) {
      Drop();
      return false;
    }
    watches_.push_back(w);
  }
  folders_ = folders;
  valid_ = true;
  (void)Changed();
  // The Drop above makes the kernel queue IN_IGNORED for each removed watch, and draining those
  // clears valid_. Without setting it again, the next Watch would register everything anew.
  valid_ = true;
  return true;
}

bool FolderWatch::Changed() {
  if (fd_ < 0 || !valid_) return true;
  bool changed = false;
  alignas(inotify_event) char buf[4096];
  for (;;) {
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    changed = true;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
      // A folder that went away or events that were lost: watch afresh at the next Watch.
      if (ev->mask & (IN_IGNORED | IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) valid_ = false;
      // Events vary in length: ev->len bytes of name follow the fixed header.
      at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
  }
  return changed;
}

}  // namespace quorvex::lexicon
