// The sample books of the build's program folder: every kind loads as its kind, with the
// whole book, and its source text beside it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "page/cell_walker.h"
#include "page/page_file_loader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {
namespace {

TEST(SampleBooks, EveryKindLoadsWithItsSourceText) {
  struct Case {
    const char* file;
    const char* source;
    PageFileKind kind;
  };
  const std::vector<Case> cases = {
      {"sample.s2", "sample.fbd", 0},        {"sample_k1.s2", "sample_k1.fbd", 1},
      {"sample_k2.s72", "sample_k2.fbd", 2}, {"sample_k3.ps2", "sample_k3.fbd", 3},
      {"sample_k4.s92", "sample_k4.fbd", 4}, {"sample_k5.s2", "sample_k5.fbd", 5},
      {"sample_k6.s2", "sample_k6.fbd", 6},  {"sample_k7.mps", "sample_k7.fbd", 7},
  };
  const std::string dir = std::string(QUORVEX_DATA_DIR) + "/samples/";
  // Filled by the first case, which is kind 0, and then compared with all the later ones. The kind
  // 0 case has to stay first, or the kinds before it would be compared with 0.
  int pages_of_kind0 = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileKind(dir + c.file), c.kind) << c.file;
    LoadedPageFile file;
    // Stops the test on failure, because the page table read below would not belong to this
    // sample.
    ASSERT_TRUE(LoadPageFile(dir + c.file, &file).ok()) << c.file;
    EXPECT_EQ(file.kind, c.kind) << c.file;
    EXPECT_EQ(file.page_width, 3800) << c.file;
    EXPECT_EQ(file.page_height, 5400) << c.file;
    if (c.kind == 0) pages_of_kind0 = file.page_count();
    EXPECT_EQ(file.page_count(), pages_of_kind0) << c.file;
    for (int p = 0; p < file.page_count(); ++p) {
      // Table positions count from 0 and printed numbers from 1, without gaps in the samples.
      EXPECT_EQ(file.page_table[static_cast<size_t>(p)].printed_page, p + 1) << c.file;
    }
    std::string source;
    ASSERT_TRUE(ReadFileToString(dir + c.source, &source).ok()) << c.source;
    std::string utf8 = gbk::ToUtf8(source);
    EXPECT_NE(utf8.find("第一章　河与镇\r\n"), std::string::npos) << c.source;
    // These three bytes are U+FFFD in UTF-8, the replacement character for bytes that do not
    // convert.
    EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << c.source;  // all GBK
    EXPECT_EQ(utf8.find("\n"), utf8.find("\r\n") + 1) << c.source;
    // Where the typesetting differs from the source text (see FAULTS.md).
    EXPECT_NE(utf8.find("只是按部就班地把听到的"), std::string::npos) << c.source;
    EXPECT_EQ(utf8.find("按步就班"), std::string::npos) << c.source;
    EXPECT_NE(utf8.find("一年到头双手都是蓝的"), std::string::npos) << c.source;
    EXPECT_NE(utf8.find("迫不急待"), std::string::npos) << c.source;
  }
  // The comparisons between kinds would also hold if every book were cut short alike, so a minimum
  // length is required too.
  EXPECT_GE(pages_of_kind0, 20);
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// The text of one page of a page file: its character cells' codes as GBK, in stream order.
std::string PageText(const LoadedPageFile& file, int page) {
  std::string gbk;
  const PageTableEntry& e = file.page_table[static_cast<size_t>(page)];
  CellWalker walker(file.memory, file.kind, Stepping::kDrawing);
  // The end index is the first cell after the page. The at_end check also stops the walk if the
  // stream finishes before that index.
  for (Cell c = walker.At(static_cast<size_t>(e.start)); !c.at_end() && c.index < static_cast<size_t>(e.end);
       c = walker.Next(c)) {
    // Cells that are not characters add nothing, so text on both sides of them comes out joined.
    // Codes below 0x100 have no lead byte and are passed over as well.
    if (c.is_character() && c.code() >= 0x100) {
      gbk.push_back(static_cast<char>(c.code() >> 8));
      gbk.push_back(static_cast<char>(c.code() & 0xFF));
    }
  }
  return gbk::ToUtf8(gbk);
}

// Every single-page row of the fault list names text that is on that page of every sample.
TEST(SampleBooks, PlantedFaultsAreWhereTheListSaysInEveryKind) {
  const std::string dir = std::string(QUORVEX_DATA_DIR) + "/samples/";
  std::string list;
  ASSERT_TRUE(ReadFileToString(dir + "FAULTS.md", &list).ok());
  std::vector<std::pair<std::vector<int>, std::string>> rows;
  size_t pos = 0;
  // A row begins with a newline, a bar and a space. The search resumes at the newline that ends
  // the row, since that same newline opens the next one.
  while ((pos = list.find("\n| ", pos)) != std::string::npos) {
    size_t end = list.find('\n', pos + 1);
    std::string row = list.substr(pos + 3, end - pos - 3);
    pos = end;
    std::vector<std::string> cols;
    // Only columns followed by " | " are kept, so the last one is dropped: "3 | a | b | c |"
    // yields 3, a and b. The text looked for is the third column.
    for (size_t a = 0, b; (b = row.find(" | ", a)) != std::string::npos; a = b + 3) {
      cols.push_back(row.substr(a, b - a));
    }
    // Header rows and others that do not begin with a page number are left out here.
    if (cols.size() < 3 || cols[0].empty() || cols[0][0] < '1' || cols[0][0] > '9') continue;
    if (cols[2].find(" (page") != std::string::npos) continue;  // several texts in one row
    std::vector<int> pages;
    // Reads a list such as "4, 7" number by number: atoi stops at the comma and skips the space
    // before the 7.
    for (size_t a = 0; a < cols[0].size();) {
      pages.push_back(std::atoi(cols[0].c_str() + a));
      size_t comma = cols[0].find(',', a);
      a = comma == std::string::npos ? cols[0].size() : comma + 1;
    }
    rows.push_back({pages, cols[2]});
  }
  // Without this minimum, a change in the list's layout that made no row match would let the test
  // pass without checking anything.
  ASSERT_GE(rows.size(), 15u);
  for (const char* name : {"sample.s2", "sample_k1.s2", "sample_k5.s2", "sample_k6.s2", "sample_k7.mps"}) {
    LoadedPageFile file;
    ASSERT_TRUE(LoadPageFile(dir + name, &file).ok());
    for (const auto& [pages, text] : rows) {
      for (int page : pages) {
        // PageText indexes the page table directly, so a page number past the book has to stop the
        // test first. The list counts pages from 1, hence the page - 1 below.
        ASSERT_LE(page, file.page_count());
        EXPECT_NE(PageText(file, page - 1).find(text), std::string::npos)
            << name << " page " << page << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace quorvex
