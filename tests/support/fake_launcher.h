// A Launcher for tests: records what was opened and how, and reports scripted failures.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace quorvex::testing {

class FakeLauncher : public Launcher {
 public:
  enum class How { kDesktop, kTextEditor };
  struct Call {
    How how;
    std::string target;
  };

  // Targets whose opening fails (the call is still recorded).
  std::set<std::string> failing;
  std::vector<Call> calls;

  Status OpenWithDesktop(const std::string& path_or_link) override { return Record(How::kDesktop, path_or_link); }
  Status OpenInTextEditor(const std::string& path) override { return Record(How::kTextEditor, path); }

 private:
  Status Record(How how, const std::string& target) {
    calls.push_back({how, target});
    if (failing.count(target)) return Status::Error("cannot open " + target);
    return Status::Ok();
  }
};

}  // namespace quorvex::testing
