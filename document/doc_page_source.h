// The page document as the page view's source: its page file, current page, caret offset and
// mark blocks. The marks handed out are those of the current page (all the drawing looks at),
// made afresh from the blocks at every call, so that the view always draws the blocks as they
// are, also while a check run fills them.
#pragma once

#include <vector>

#include "page/page_source.h"
#include "document/quorvex_doc.h"

namespace quorvex {

class DocPageSource : public PageSource {
 public:
  // `doc` must outlive the source.
  explicit DocPageSource(CQuorvexDoc& doc) : doc_(doc) {}

  const PageMemory* page_memory() const override;
  PageFileKind file_kind() const override { return doc_.file_kind(); }
  const std::vector<PageTableEntry>& page_table() const override { return doc_.page_table(); }
  int page_width() const override { return doc_.page_width(); }
  int page_height() const override { return doc_.page_height(); }
  int current_page() const override { return doc_.current_page(); }
  void set_current_page(int page) override { doc_.SetCurrentPage(page); }
  int32_t caret_offset() const override { return doc_.caret_offset(); }
  void set_caret_offset(int32_t offset) override { doc_.SetCaretOffset(offset); }
  std::span<const PageMark> result_marks() const override;
  std::span<const PageMark> find_marks() const override;
  bool source_pane_only() const override { return doc_.pane_layout() == 1; }
  std::vector<PageMark> AllResultMarks() const override;
  std::string path_name() const override { return doc_.path(); }

 private:
  CQuorvexDoc& doc_;
  mutable std::vector<PageMark> results_, finds_;
};

// The marks of `block` on `page`, in block order; an absent block gives none. Each mark takes
// the byte offsets of its word's bytes (at most the record's 64 positions).
std::vector<PageMark> PageMarksOf(const MarkBlock* block, int page);
// The same for the marks of every page.
std::vector<PageMark> AllPageMarksOf(const MarkBlock* block);

}  // namespace quorvex
