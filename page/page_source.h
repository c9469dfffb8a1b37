// What the page view, page drawing and caret need of a page document: the loaded page file,
// its page table, the current page and the marks to colour. The page document implements it;
// tests implement it over a page file built in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "page/page_file.h"
#include "page/page_file_loader.h"
#include "page/page_memory.h"
#include "page/page_table.h"

namespace quorvex {

// One mark as the drawing reads it: which page it lies on, its class (1 error, 2 suspect,
// 10 find hit; any class but 1 and 2 colours as a find hit) and the byte offset in the page
// memory of the cell of each byte of its word. Marks of a block are in block order, which
// is by position.
struct PageMark {
  bool valid = true;
  bool source_side = false;  // a mark in the source text: never drawn on the page
  int32_t page = 0;
  int32_t mark_class = 0;
  std::vector<int32_t> byte_offsets;
};

class PageSource {
 public:
  virtual ~PageSource() = default;

  // The page memory; null while no page file is loaded.
  virtual const PageMemory* page_memory() const = 0;
  virtual PageFileKind file_kind() const = 0;
  // The pages, followed by the terminator entry.
  virtual const std::vector<PageTableEntry>& page_table() const = 0;
  int page_count() const {
    return page_table().empty() ? 0 : static_cast<int>(page_table().size()) - 1;
  }
  // Page size in page units.
  virtual int page_width() const = 0;
  virtual int page_height() const = 0;

  // The page shown (`m_nCurPage`) and the caret's byte offset (`m_nCaretOffset`).
  virtual int current_page() const = 0;
  virtual void set_current_page(int page) = 0;
  virtual int32_t caret_offset() const = 0;
  virtual void set_caret_offset(int32_t offset) = 0;

  // The results block and the find-marks block, as marks.
  virtual std::span<const PageMark> result_marks() const = 0;
  virtual std::span<const PageMark> find_marks() const = 0;

  // The document's pane layout shows the source-text pane alone.
  virtual bool source_pane_only() const { return false; }

  // The results block's marks of every page, copied: page printing reads them while events
  // flow, so it keeps them apart from the block.
  virtual std::vector<PageMark> AllResultMarks() const {
    const std::span<const PageMark> marks = result_marks();
    return std::vector<PageMark>(marks.begin(), marks.end());
  }
  // The document's path (a print job's name); empty when it has none.
  virtual std::string path_name() const { return {}; }
};

// A page source over a page file loaded into memory, with marks given as they are (tools,
// benchmarks and tests; the page document is the source of a document window).
class LoadedPageSource : public PageSource {
 public:
  explicit LoadedPageSource(LoadedPageFile file) : file_(std::move(file)) {}

  const PageMemory* page_memory() const override { return &file_.memory; }
  PageFileKind file_kind() const override { return file_.kind; }
  const std::vector<PageTableEntry>& page_table() const override { return file_.page_table; }
  int page_width() const override { return file_.page_width; }
  int page_height() const override { return file_.page_height; }
  int current_page() const override { return current_page_; }
  void set_current_page(int page) override { current_page_ = page; }
  int32_t caret_offset() const override { return caret_offset_; }
  void set_caret_offset(int32_t offset) override { caret_offset_ = offset; }
  std::span<const PageMark> result_marks() const override { return results_; }
  std::span<const PageMark> find_marks() const override { return finds_; }

  void set_result_marks(std::vector<PageMark> marks) { results_ = std::move(marks); }
  void set_find_marks(std::vector<PageMark> marks) { finds_ = std::move(marks); }
  const LoadedPageFile& file() const { return file_; }

 private:
  LoadedPageFile file_;
  int current_page_ = 0;
  int32_t caret_offset_ = 0;
  std::vector<PageMark> results_, finds_;
};

}  // namespace quorvex
