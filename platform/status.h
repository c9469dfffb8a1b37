// Errors as values: a Status says whether an operation worked and, when not, what failed
// and on which file. No exception crosses a layer; the UI turns the message into its own text.
#pragma once

#include <string>
#include <utility>

namespace quorvex {

class Status {
 public:
  Status() = default;  // success
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message), true); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Human-readable description of the failure ("cannot open /x/y.chk: No such file"); empty when ok.
  const std::string& message() const { return message_; }

 private:
  Status(std::string message, bool failed) : message_(std::move(message)), failed_(failed) {}
  std::string message_;
  bool failed_ = false;
};

}  // namespace quorvex
