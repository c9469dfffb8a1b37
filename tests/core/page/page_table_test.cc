/*
 * Checks how page file words are cut into a table of pages, each entry giving a start word, an end
 * word and a printed number, with a terminator entry last. The small builders turn word lists into
 * file bytes, which go either straight to the table builder through a page memory or through the
 * loader, which also reports kind and page size. Expected tables are written as absolute word
 * indexes, so a change to a header length or to a body shifts the numbers after it.
 */
#include "page/page_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/page_file_loader.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::WordBytes;

// In the tables below, kPE closes a page, kDE stops the scan and kPP sets the page's printed
// number. Each is followed by one operand word, so the page after a kPE at word 36 starts at 38.
constexpr uint16_t kPE = 0x8004, kDE = 0x8005, kPP = 0x8073;

// A kind-1 file: a 64-byte header (page 800 x 1000) and then `body`; the body's first word is
// word 32.
std::string Kind1(const std::vector<uint16_t>& body) {
  std::vector<uint16_t> words(32, 0);
  words[0] = 0xB1B1;
  words[8] = 800;
  words[9] = 1000;
  words.insert(words.end(), body.begin(), body.end());
  return WordBytes(words);
}

std::vector<PageTableEntry> Table(const std::string& bytes, PageFileKind kind = 1) {
  return BuildPageTable(PageMemory(bytes), kind);
}

TEST(PageTable, ShapesOfPagesAndEnds) {
  struct Case {
    const char* what;
    std::vector<uint16_t> body;  // from word 32
    // Each entry is {start, end, printed number}: end is exclusive, and -1 means the page set no
    // number.
    std::vector<PageTableEntry> expected;
  };
  const std::vector<uint16_t> p = {0x8001, 300, 100, 0xB0A1};  // a page's text: 4 words
  auto cat = [](std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  // A closing kPE with nothing behind it still opens an empty page, as {38, 38} shows, but kDE
  // right after it does not. Printed numbers belong to one page: 7 replaces 5 on the first, and
  // the second goes back to -1. In the operand case the kPE value at word 38 lies inside the
  // 0x8006 command, so the page runs on to the real one at 46. A kPE in the last word, 40, has no
  // operand, so the next start stops at the data end, 41, instead of 42.
  const std::vector<Case> cases = {
      {"p1 PE p2 PE DE", cat({p, {kPE, 0}, p, {kPE, 0, kDE, 0}}),
       {{32, 36, -1}, {38, 42, -1}, kPageTableTerminator}},
      {"p1 PE p2 DE", cat({p, {kPE, 0}, p, {kDE, 0}}),
       {{32, 36, -1}, {38, 42, -1}, kPageTableTerminator}},
      {"p1 PE p2", cat({p, {kPE, 0}, p}), {{32, 36, -1}, {38, 42, -1}, kPageTableTerminator}},
      {"p1 PE", cat({p, {kPE, 0}}), {{32, 36, -1}, {38, 38, -1}, kPageTableTerminator}},
      {"no pages closed", p, {{32, 36, -1}, kPageTableTerminator}},
      {"empty body", {}, {{32, 32, -1}, kPageTableTerminator}},
      {"DE ends the scan", cat({p, {kDE, 0}, p, {kPE, 0}}), {{32, 36, -1}, kPageTableTerminator}},
      {"printed numbers: the last one counts",
       cat({{kPP, 5}, p, {kPP, 7, kPE, 0}, p, {kPE, 0}, {kPP, 9}, p}),
       {{32, 40, 7}, {42, 46, -1}, {48, 54, 9}, kPageTableTerminator}},
      {"an operand that looks like a PageEnd splits nothing",
       cat({p, {0x8006, 0, kPE, 10, 0x4050, 10}, p, {kPE, 0}}),
       {{32, 46, -1}, {48, 48, -1}, kPageTableTerminator}},
      {"a command cut off by the data end ends the last page",
       cat({p, {kPE, 0}, p, {0x8016, 0, 5}}), {{32, 36, -1}, {38, 45, -1}, kPageTableTerminator}},
      {"a final half cell PageEnd", cat({p, {kPE, 0}, {100, 0xB0A1, kPE}}),
       {{32, 36, -1}, {38, 40, -1}, {41, 41, -1}, kPageTableTerminator}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Table(Kind1(c.body)), c.expected) << c.what;
  }
}

TEST(PageTable, MisalignedPageEndsStillGetAnEntry) {
  // A 0x809A with a 1-word tail puts the walk at odd word indexes; the PageEnds met there are
  // not among CountPageEndWords' even words, and the table still holds every page.
  std::vector<uint16_t> body = {0x809A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 1, 0x7777,
                                kPE, 0, kPE, 0, kPE, 0, 100, 0xB0A1};
  std::string bytes = Kind1(body);
  PageMemory memory(bytes);
  // The kPE words stand at 45, 47 and 49, all odd, so this count stays at 1 while the table needs
  // four pages. It can't serve as an upper limit for the number of entries.
  EXPECT_EQ(CountPageEndWords(memory, memory.word_count()), 1);
  std::vector<PageTableEntry> expected = {
      {32, 45, -1}, {47, 47, -1}, {49, 49, -1}, {51, 53, -1}, kPageTableTerminator};
  EXPECT_EQ(BuildPageTable(memory, 1), expected);
}

TEST(PageTable, HeaderFormsAndPageSizes) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    const char* path;
    PageFileKind kind;
    int width, height;
    std::vector<PageTableEntry> expected;
  };
  // In the last case the kPE at word 4 is still header, so it closes no page and the only page
  // starts at word 6. The 10-byte file ends before words 8 and 9, so its size is 0 x 0 and its
  // start is held to the data end, word 5.
  const std::vector<Case> cases = {
      {"kind 0 starts at word 6, the 4th header cell as a no-op",
       {0x8003, 800, 0x8003, 1000, 0x8003, 0, 0x8003, 0, 0x8001, 300, kPE, 0, kDE, 0},
       "a.s2", 0, 800, 1000, {{6, 10, -1}, kPageTableTerminator}},
      {"kind 5 starts at word 6",
       {0x8003, 640, 0x8003, 900, 0x8003, 0, 0x8001, 300, kPE, 0, 100, 0xB0A1},
       "a.s2", 5, 640, 900, {{6, 8, -1}, {10, 12, -1}, kPageTableTerminator}},
      {"a 10-byte 0xB1B1 file", {0xB1B1, 1, 2, 3, 4}, "a.s2", 1, 0, 0,
       {{5, 5, -1}, kPageTableTerminator}},
      {"a short-form word 0 decides the header, not the kind", {0x8003, 10, 0, 20, kPE, 0, 100, 0},
       "a.s2", 0xFF, 10, 20, {{6, 8, -1}, kPageTableTerminator}},
  };
  for (const Case& c : cases) {
    LoadedPageFile file = OpenPageBytes(WordBytes(c.words), c.path);
    EXPECT_EQ(file.kind, c.kind) << c.what;
    EXPECT_EQ(file.page_width, c.width) << c.what;
    EXPECT_EQ(file.page_height, c.height) << c.what;
    EXPECT_EQ(file.page_table, c.expected) << c.what;
  }
  // The 64-byte form reads words 8 and 9, whatever else the header holds.
  std::string k1 = Kind1({kPE, 0, kDE, 0});
  // The same 0xB1B1 header gives kind 1 under a .s2 name and kind 3 under .ps2, so the path takes
  // part in choosing the kind.
  LoadedPageFile file = OpenPageBytes(k1, "x.ps2");
  EXPECT_EQ(file.kind, 3);
  EXPECT_EQ(file.page_width, 800);
  EXPECT_EQ(file.page_height, 1000);
  // The terminator is not counted as a page.
  EXPECT_EQ(file.page_count(), 1);
}

TEST(PageTable, OddLengthsAndShortFiles) {
  for (size_t length = 0; length <= 80; ++length) {
    // Every prefix of a small kind-1 file, odd lengths included.
    std::string full = Kind1({0x8001, 300, 100, 0xB0A1, kPE, 0, 0x8006, 0, 1, 1});
    std::string bytes = full.substr(0, std::min(length, full.size()));
    std::vector<PageTableEntry> table = Table(bytes);
    // Even zero bytes must give one page and the terminator; the loop's `size() - 1` bound also
    // relies on a table that isn't empty.
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(table.back(), kPageTableTerminator);
    for (size_t i = 0; i + 1 < table.size(); ++i) {
      EXPECT_LE(table[i].start, table[i].end) << length;
      // An odd last byte is not a word: 75 bytes allow an end of at most 37.
      EXPECT_LE(static_cast<size_t>(table[i].end), bytes.size() / 2) << length;
    }
  }
}

}  // namespace
}  // namespace quorvex
