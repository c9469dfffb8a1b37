// Loading a page file whole: the page memory, its kind and its page table, as the page
// document keeps them (CQuorvexDoc::LoadPageFile wraps LoadPageFile).
#pragma once

#include <cstdint>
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

// Byte offsets into the page memory are signed 32-bit everywhere (the checker's positions, the
// marks' byte positions, page starts as bytes): a file is loaded only when its bytes and the
// padding behind them fit, so page files of 2 GiB and more are refused.
inline constexpr uint64_t kMaxPageFileBytes = static_cast<uint64_t>(INT32_MAX) - PageMemory::kPadding;
bool PageFileSizeFits(uint64_t file_bytes);

// The message shown after the file's path when a page file is too large to open.
inline constexpr const char kPageFileTooLargeText[] = "文件太大（2 GB 或以上），不能打开。";

// Whether the file at `path` exists and is too large to load (see kMaxPageFileBytes).
bool IsPageFileTooLarge(const std::string& path);

// Builds everything from bytes already read; `path` only gives the extension for the kind.
LoadedPageFile OpenPageBytes(std::string bytes, std::string_view path);

// Reads the file at `path` whole, into a buffer that already holds room for the page memory's
// padding, so that the page memory takes it without a second copy. A file too large for the
// page memory's offsets is refused before anything is read; messages name the file.
Status ReadPageFileBytes(const std::string& path, std::string* bytes);

// Reads the file at `path` whole and builds its kind, page table and page size. A file that
// is no page file loads all the same, as kind 0xFF with the 64-byte header form. Fails when
// the file cannot be read or is too large (see kMaxPageFileBytes); the message names the file.
Status LoadPageFile(const std::string& path, LoadedPageFile* out);

}  // namespace quorvex
