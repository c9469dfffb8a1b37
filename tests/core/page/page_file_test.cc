/*
 * Checks how a page file's kind is found from its first 64 bytes and its path, how the file is
 * brought into memory, and how words are read from there. Detection is tried on byte strings first
 * and then on real files. The loader tests follow the buffer from ReadPageFileBytes into
 * PageMemory, which takes it over with zero padding after the content. Words are little-endian
 * throughout, and reads past the end give 0.
 */
#include "page/page_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "page/page_file_loader.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::WordBytes;

// Pads to 32 words by default, the 64 bytes that detection looks at. Passing 0 keeps the input
// short, for prefixes that end inside a header.
std::string Words(std::vector<uint16_t> words, size_t pad_to_words = 32) {
  if (words.size() < pad_to_words) words.resize(pad_to_words, 0);
  return WordBytes(words);
}

TEST(PageFileKind, DetectionFromPrefixAndExtension) {
  struct Case {
    std::string prefix;
    const char* path;
    PageFileKind kind;
  };
  const std::string b1 = Words({0xB1B1});
  // Kinds 0 and 5 have no magic word and are told apart by word 6: 0x8003 there makes a fourth
  // header pair and kind 0, 0x8001 makes kind 5. This agrees with their header sizes of 16 and 12
  // bytes.
  const std::string k0 = Words({0x8003, 800, 0x8003, 1000, 0x8003, 0, 0x8003, 0});
  const std::string k5 = Words({0x8003, 800, 0x8003, 1000, 0x8003, 0, 0x8001, 300});
  // After 0xB1B1 the extension picks the kind, in either letter case, and an unknown or absent one
  // gives 1. Only the last path part counts, after a slash or a backslash, so "a.s72/b" has no
  // extension. After 0xAABB the extension is ignored, and two bytes are enough.
  const std::vector<Case> cases = {
      {b1, "book.s2", 1},        {b1, "dir/x.S72", 2},      {b1, "x.ps2", 3},
      {b1, "x.s92", 4},          {b1, "x.MPS", 7},          {b1, "x.dat", 1},
      {b1, "x", 1},              {b1, "x.s2a", 1},          {b1, "x.s2k", 1},
      {b1, "a.s72\\b.s2", 1},    {b1, "a.s72/b", 1},        {Words({0xAABB}), "x.s72", 6},
      {"\xBB\xAA", "x.s2", 6},   {k0, "x.s2", 0},           {k0, "x.ps2", 0},
      {k5, "x.s2", 5},           {Words({0x8003, 1, 0x8003, 2, 0, 0}), "x.s2", 0xFF},
      {Words({0x8003, 1, 0x8003}, 0), "x.s2", 0xFF},     {"", "x.s2", 0xFF},
      {"plain text, not a page file", "notes.txt", 0xFF},
      // Only the first 64 bytes count: a magic word further on changes nothing.
      {Words({0x1234}) + Words({0xB1B1}), "x.s2", 0xFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectFileKind(c.prefix, c.path), c.kind) << c.path << " size " << c.prefix.size();
  }
}

TEST(PageFileKind, HeaderSizesNamesAndOrigins) {
  struct Case {
    PageFileKind kind;
    int header;
    const char* name;
    bool drawing_origin;
    bool readers_origin;
  };
  // Kind 6 is the one kind where drawing and readers differ about the origin. Unknown kinds get a
  // zero header and an empty name.
  const std::vector<Case> cases = {
      {0, 16, "北大方正书版 s2 结果", false, false}, {1, 64, "北大方正报版 s2 结果", true, true},
      {2, 64, "北大方正 s72 结果", true, true},      {3, 64, "北大方正 ps2 结果", true, true},
      {4, 64, "北大方正 s92 结果", true, true},      {5, 12, "华光五型 s2 结果", false, false},
      {6, 64, "华光六型 s2 结果", false, true},      {7, 64, "北大方正 mps 结果", true, true},
      {0xFF, 0, "", false, false},                   {8, 0, "", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHeaderSize(c.kind), c.header) << c.kind;
    EXPECT_EQ(KindDisplayName(c.kind), c.name) << c.kind;
    EXPECT_EQ(DrawingUsesOrigin(c.kind), c.drawing_origin) << c.kind;
    EXPECT_EQ(ReadersUseOrigin(c.kind), c.readers_origin) << c.kind;
  }
}

TEST(PageFileKind, FilesOnDisk) {
  quorvex::testing::TempDir temp;
  EXPECT_EQ(GetFileKind(temp.Write("a.S72", Words({0xB1B1}))), 2);
  EXPECT_EQ(GetFileKind(temp.Write("short.s2", "\xBB\xAA")), 6);
  EXPECT_EQ(GetFileKind(temp.Write("empty.s2", "")), 0xFF);
  EXPECT_EQ(GetFileKind(temp.File("missing.s2")), 0xFF);
  // A folder is treated like a missing file and has no kind, even with a matching extension.
  EXPECT_EQ(GetFileKind(temp.MakeDir("folder.s2")), 0xFF);
}

TEST(PageFileLoader, LoadsAnyFileAndNamesTheOneItCannotRead) {
  quorvex::testing::TempDir temp;
  std::string text = "这不是大样文件, just some text of odd length.";
  // An odd length leaves the last word half filled, so the zero bytes checked below complete it
  // and follow it.
  if (text.size() % 2 == 0) text += "!";
  LoadedPageFile file;
  ASSERT_TRUE(LoadPageFile(temp.Write("notes.txt", text), &file).ok());
  EXPECT_EQ(file.kind, 0xFF);
  EXPECT_EQ(file.memory.file_length(), text.size());
  EXPECT_EQ(file.memory.bytes(), text);
  EXPECT_EQ(file.memory.data()[text.size()], 0);
  EXPECT_EQ(file.memory.data()[text.size() + 1], 0);
  // A file of no known kind still gets one page and the terminator.
  ASSERT_EQ(file.page_count(), 1);
  EXPECT_EQ(file.page_table.back(), kPageTableTerminator);

  std::string missing = temp.File("gone.s2");
  Status s = LoadPageFile(missing, &file);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find(missing), std::string::npos);
}

// Byte offsets are signed 32-bit: a file whose bytes and padding do not fit is refused before
// it is read. A sparse file gives the size without the disk space.
TEST(PageFileLoader, FilesOf2GiBAndMoreAreRefusedUnread) {
  EXPECT_TRUE(PageFileSizeFits(0));
  EXPECT_TRUE(PageFileSizeFits(kMaxPageFileBytes));
  EXPECT_FALSE(PageFileSizeFits(kMaxPageFileBytes + 1));
  EXPECT_FALSE(PageFileSizeFits(uint64_t{1} << 31));            // 2 GiB
  EXPECT_FALSE(PageFileSizeFits((uint64_t{1} << 32) - 1));      // below 4 GiB: word indexes fit
  // The last byte of the padding still has to have a signed 32-bit offset, so the limit is
  // INT32_MAX less the padding.
  EXPECT_EQ(kMaxPageFileBytes + PageMemory::kPadding, static_cast<uint64_t>(INT32_MAX));

  quorvex::testing::TempDir temp;
  // The header is that of a valid kind 0 file, which leaves the size as the reason for the
  // refusal.
  const std::string header = Words({0x8003, 6000, 0x8003, 8000, 0x8003, 0, 0x8003, 0});
  const std::string big = temp.Write("big.s2", header);
  if (::truncate(big.c_str(), static_cast<off_t>(uint64_t{5} << 29)) != 0)  // 2.5 GiB
    GTEST_SKIP() << "the temporary folder holds no sparse file of 2.5 GiB";
  LoadedPageFile file;
  Status s = LoadPageFile(big, &file);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find(big), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("2 GiB"), std::string::npos) << s.message();
  EXPECT_TRUE(IsPageFileTooLarge(big));
  // Filled beforehand to show that a refused read clears the caller's string and leaves no old
  // content behind.
  std::string bytes = "left";
  EXPECT_FALSE(ReadPageFileBytes(big, &bytes).ok());
  EXPECT_TRUE(bytes.empty());

  const std::string small = temp.Write("small.s2", header);
  EXPECT_FALSE(IsPageFileTooLarge(small));
  EXPECT_FALSE(IsPageFileTooLarge(temp.File("gone.s2")));
}

// The page memory takes the read buffer as it is: the reader leaves room for the padding, so
// the file is never held twice while it loads.
TEST(PageFileLoader, TheFileIsReadOnceIntoThePageMemorysBuffer) {
  quorvex::testing::TempDir temp;
  // Even the smallest size is too long for the inline storage of a std::string. A shorter string
  // would keep its bytes inside the object, and moving it would change their address.
  for (size_t size : {size_t{37}, size_t{4096}, size_t{300001}}) {
    std::string content(size, '\x5A');
    const std::string path = temp.Write("p" + std::to_string(size) + ".s2", content);
    std::string bytes;
    ASSERT_TRUE(ReadPageFileBytes(path, &bytes).ok());
    EXPECT_EQ(bytes, content);
    EXPECT_GE(bytes.capacity(), size + PageMemory::kPadding) << size;
    // Taken before the move, since the string gives up its buffer there. The addresses match only
    // if the padding fits the reserved capacity; growing the buffer would copy the file.
    const char* buffer = bytes.data();
    PageMemory memory(std::move(bytes));
    EXPECT_EQ(static_cast<const void*>(memory.data()), static_cast<const void*>(buffer)) << size;
    EXPECT_EQ(memory.file_length(), size);
    EXPECT_EQ(memory.data()[size + PageMemory::kPadding - 1], 0);
  }
}

TEST(PageMemory, WordsAtAnyOffsetAndPastTheEnd) {
  PageMemory memory(std::string("\x01\x02\x03", 3));
  EXPECT_EQ(memory.file_length(), 3u);
  EXPECT_EQ(memory.data_size(), 5u);
  // Three bytes make one whole word. Word 1 can still be read and joins the last byte with a
  // padding zero, giving 0x0003.
  EXPECT_EQ(memory.word_count(), 1u);
  EXPECT_EQ(memory.Word(0), 0x0201);
  EXPECT_EQ(memory.WordAtByte(1), 0x0302);
  EXPECT_EQ(memory.Word(1), 0x0003);
  EXPECT_EQ(memory.Word(2), 0);
  // Doubling this index gives 2^31, too large for a signed 32-bit offset. In the next check,
  // adding 2 to the largest size_t wraps to 1, so the bounds test must not rely on such a sum.
  EXPECT_EQ(memory.Word(1u << 30), 0);
  EXPECT_EQ(memory.WordAtByte(~size_t{0}), 0);
  // Too short for any header word: every page-size word reads as 0.
  EXPECT_EQ(memory.page_width(), 0);
  EXPECT_EQ(memory.page_height(), 0);
  EXPECT_EQ(PageMemory().word_count(), 0u);
}

TEST(PageMemory, CountPageEndWordsLooksAtEvenWordsFromTheStart) {
  // 0x8004 at word 0 (a header word) counts, at the odd word 3 not, at 4 and 8 yes; the last
  // one lies beyond the given word count.
  PageMemory memory(WordBytes({0x8004, 0, 0, 0x8004, 0x8004, 0, 0x8004, 0, 0x8004, 0}));
  // The result is one more than the number of matches: words 0, 4 and 6 lie within the first 8,
  // which gives 4. A limit of 10 adds word 8, a limit beyond the data changes nothing more, and
  // empty memory gives 1.
  EXPECT_EQ(CountPageEndWords(memory, 8), 4);
  EXPECT_EQ(CountPageEndWords(memory, 10), 5);
  EXPECT_EQ(CountPageEndWords(memory, 1000), 5);
  EXPECT_EQ(CountPageEndWords(PageMemory(), 10), 1);
}

}  // namespace
}  // namespace quorvex
