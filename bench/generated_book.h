// The generated book of the benchmarks: 1,000 pages of kind 1 built from one paragraph with
// its planted slips, with its character count.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/page_memory.h"
#include "page/text_reader.h"
#include "tests/support/page_builder.h"

namespace quorvex::bench {

struct Book {
  std::string bytes;
  PageMemory memory;
  int64_t chars = 0;
  Book() {
    testing::PageBuilder builder(1);
    builder.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
    testing::BookWriter book(&builder, testing::BookStyle{});
    const std::string paragraph =
        "清溪镇的纸坊沿河而建，水车日夜转动，把浸泡好的竹料捶成细浆。"
        "匠人们说，好纸要经过七十二道工序，少一道都不成样子（见图3-2）。"
        "老师傅记得，那年的洪水冲坏了三架水车，，大家一起修了半个月。";
    while (book.pages_started() < 1000) {
      if (!book.Paragraph(paragraph).ok()) std::abort();
    }
    book.Finish();
    bytes = builder.Build().bytes;
    memory = PageMemory(bytes);
    chars = CPageTextReader::CountChars(memory, 1, static_cast<int64_t>(memory.data_size())).total;
  }
};

inline const Book& TheBook() {
  static const Book book;
  return book;
}

}  // namespace quorvex::bench
