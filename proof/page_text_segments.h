// The checker's segment source on a real page memory: its own page-stream text reader.
#pragma once

#include "page/page_file.h"
#include "page/page_memory.h"
#include "page/text_reader.h"
#include "proof/segment_source.h"

namespace quorvex {

class PageTextSegments : public SegmentSource {
 public:
  // Attaches a reader of its own to `memory`, which must outlive this object.
  PageTextSegments(const PageMemory& memory, PageFileKind kind);

  void Extract(const SegmentRequest& request, TextSegment* out) override;
  std::string RangeText(int32_t from, int32_t to) override;
  int32_t LineStart(int32_t offset) override;

 private:
  const PageMemory& memory_;
  PageFileKind kind_;
  CPageTextReader reader_;
};

}  // namespace quorvex
