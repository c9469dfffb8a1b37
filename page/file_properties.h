// The texts of the file-properties dialog of a page file.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "page/page_file.h"

namespace quorvex {

// Shown where the file system keeps no creation time.
inline constexpr const char kNoFileTime[] = "—";

struct FilePropertiesTexts {
  std::string kind;       // 1024: the kind's name; "" for a file of no known kind
  std::string page_size;  // 1025: "21.0 X 29.7厘米"
  std::string pages;      // 1026: "20页"
  std::string path;       // 1060: the document's path
  std::string size;       // 1061: "12345字节"
  std::string created;    // 1062: "2004年3月5日 9:7:3", or kNoFileTime
  std::string modified;   // 1064
};

// "%d年%d月%d日 %d:%d:%d" in local time (month 1 .. 12); kNoFileTime for none.
std::string FileTimeText(std::optional<time_t> time);
// "%.1f X %.1f厘米" with the page size in page units times 1/292 (single precision).
std::string PageSizeText(int page_width, int page_height);

// All texts (UTF-8) of a page file at `path`; file size and times as the file system gives
// them (`size` < 0: unknown, shown as 0).
FilePropertiesTexts MakeFilePropertiesTexts(const std::string& path, PageFileKind kind, int page_width,
                                            int page_height, int page_count, int64_t size,
                                            std::optional<time_t> created, std::optional<time_t> modified);

}  // namespace quorvex
