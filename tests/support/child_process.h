// File tests that need a user who cannot write everywhere, or a disk that is full, run their
// body in a child process: as an unprivileged user when the tests run as root (root writes into
// read-only folders and reads unreadable files), and on a small tmpfs (or, where nothing can be
// mounted, under a file-size limit, which fails writes the same way).
//
// The body uses the usual EXPECT_/ASSERT_ macros: the child prints its failures and exits with
// a non-zero code, which the caller checks:
//   EXPECT_CHILD_OK(RunUnprivileged(temp.path(), [&] { ... }));
// Header-only because it needs GoogleTest, which the support library does not link.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>

#include <cstdio>
#include <functional>
#include <string>

namespace quorvex::testing {

// How a child run ended.
struct ChildResult {
  int exit_code = -1;   // 0: the body ran without a failure
  std::string skipped;  // not empty: the body could not be run here, and why
};

inline constexpr uid_t kUnprivilegedId = 65534;  // "nobody"
inline constexpr int kChildSkipped = 77;

// Runs `body` in a forked child and waits for it. `prepare` runs first in the child and returns
// an empty string, or why the body cannot run (the child then ends with kChildSkipped).
inline ChildResult RunInChild(const std::function<std::string()>& prepare, const std::function<void()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {-1, ""};
  pid_t pid = ::fork();
  if (pid < 0) return {-1, ""};
  if (pid == 0) {
    ::close(pipe_fds[0]);
    const std::string why = prepare();
    if (!why.empty()) {
      (void)!::write(pipe_fds[1], why.data(), why.size());
      ::_exit(kChildSkipped);
    }
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(pipe_fds[1]);
  std::string why;
  char buf[256];
  ssize_t n;
  while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) why.append(buf, static_cast<size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  ChildResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (result.exit_code == kChildSkipped) result.skipped = why.empty() ? "skipped" : why;
  return result;
}

// Runs `body` as an unprivileged user. `folder` (the test's temporary folder) is handed to that
// user first so that the body can make its files there.
inline ChildResult RunUnprivileged(const std::string& folder, const std::function<void()>& body) {
  return RunInChild(
      [&]() -> std::string {
        if (::geteuid() != 0) return "";
        if (::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return "cannot hand the folder over";
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
            ::setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0) {
          return "cannot run as an unprivileged user here";
        }
        return "";
      },
      body);
}

// Runs `body` with `folder` full but for about `room` bytes: a tmpfs of that size mounted over
// the (empty) folder in a mount namespace of the child's own. Where the child may not mount,
// a file-size limit of `room` bytes makes every write past that size fail instead.
inline ChildResult RunWithFullDisk(const std::string& folder, size_t room, const std::function<void()>& body) {
  return RunInChild(
      [&]() -> std::string {
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                                     ("size=" + std::to_string(room) + ",mode=0777").c_str()) == 0;
        if (!mounted) {
          ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
          struct rlimit limit = {static_cast<rlim_t>(room), static_cast<rlim_t>(room)};
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the disk here";
        }
        return "";
      },
      body);
}

}  // namespace quorvex::testing

// Checks a ChildResult: a skipped body is reported as a skipped test, else the exit code is 0.
#define EXPECT_CHILD_OK(call)                                                      \
  do {                                                                             \
    const ::quorvex::testing::ChildResult child_result_ = (call);                  \
    if (!child_result_.skipped.empty()) GTEST_SKIP() << child_result_.skipped;     \
    EXPECT_EQ(child_result_.exit_code, 0) << "the child process failed (see above)"; \
  } while (0)
