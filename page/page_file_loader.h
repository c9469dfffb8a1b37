// Loading a page file whole: the page memory, its kind and its page table, as the page
// document keeps them (CQuorvexDoc::LoadPageFile wraps LoadPageFile).
#pragma once

#include <string>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "page/page_table.h"
#include "platform/status.h"

namespace quorvex {

struct LoadedPageFile {
  PageFileKind kind = kNotAPageFile;  // from the first 64 bytes and the file name
  PageMemory memory;                  // `m_hPageMem`, `m_nFileLength`
  std::vector<PageTableEntry> page_table;  // page_count() entries + the terminator
  int page_width = 0;                 // page units, from the header (0 when absent)
  int page_height = 0;

  int page_count() const { return page_table.empty() ? 0 : static_cast<int>(page_table.size()) - 1; }
};

// Builds everything from bytes already read; `path` only gives the extension for the kind.
LoadedPageFile OpenPageBytes(std::string bytes, std::string_view path);

// Reads the file at `path` whole and builds its kind, page table and page size. A file that
// is no page file loads all the same, as kind 0xFF with the 64-byte header form. Fails only
// when the file cannot be read or is too large for int32 word indexes (4 GB); the message
// names the file.
Status LoadPageFile(const std::string& path, LoadedPageFile* out);

}  // namespace quorvex
