/*
 * Formats values the caller has already gathered into the dialog's strings; nothing here reads the
 * file itself. MakeFilePropertiesTexts fills the whole set and leaves the page size and both times
 * to the two helpers above it.
 */
#include "page/file_properties.h"

#include <cstdio>

namespace quorvex {

std::string FileTimeText(std::optional<time_t> time) {
  if (!time) return kNoFileTime;
  struct tm t {};
  if (!localtime_r(&*time, &t)) return kNoFileTime;
  char text[96];
  // tm_year counts from 1900 and tm_mon from 0, so 104 and 2 print as 2004 and 3. Fields are not
  // zero-padded.
  std::snprintf(text, sizeof text, "%d年%d月%d日 %d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return text;
}

std::string PageSizeText(int page_width, int page_height) {
  const float per_unit = 0.0034246575f;  // 1 / 292: page units to centimetres
  char text[96];
  // The product is formed in float and widened just for the call: 6132 units give 21.0.
  std::snprintf(text, sizeof text, "%.1f X %.1f厘米", static_cast<double>(static_cast<float>(page_width) * per_unit),
                static_cast<double>(static_cast<float>(page_height) * per_unit));
  return text;
}

FilePropertiesTexts MakeFilePropertiesTexts(const std::string& path, PageFileKind kind, int page_width,
                                            int page_height, int page_count, int64_t size,
                                            std::optional<time_t> created, std::optional<time_t> modified) {
  FilePropertiesTexts t;
  t.kind = std::string(KindDisplayName(kind));
  t.page_size = PageSizeText(page_width, page_height);
  char text[64];
  std::snprintf(text, sizeof text, "%d页", page_count);
  t.pages = text;
  t.path = path;
  // The cast makes the argument match %lld whichever type int64_t is.
  std::snprintf(text, sizeof text, "%lld字节", static_cast<long long>(size < 0 ? 0 : size));
  t.size = text;
  t.created = FileTimeText(created);
  t.modified = FileTimeText(modified);
  return t;
}

}  // namespace quorvex
