// DocumentHost: what a document reads of the program's options and tells the program. The
// application object is the host of every document; tests give their own or none.
#pragma once

#include <string>

namespace quorvex {

class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // "启动时打开小样": an opened page file looks for its source text beside it.
  virtual bool OpenSourceAtStart() const = 0;
  // "启动时使用校对报告": a new document window shows its report row.
  virtual bool UseReportAtStart() const = 0;
  // A page file saved under a new path enters the recent-file list.
  virtual void AddRecentFile(const std::string& path) = 0;
};

}  // namespace quorvex
