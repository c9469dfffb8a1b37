#include "proof/chk_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/coding.h"
#include "platform/file_io.h"
#include "tests/support/child_process.h"
#include "tests/support/mark_factory.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::MakeBlock;
using testing::MakeFullMark;

MarkBlock TwoMarkBlock() {
  MarkBlock b = MakeBlock({{.first = 100, .cls = MarkClass::Error, .word = "x"}, {.first = 200}});
  b.records[1] = MakeFullMark();
  b.records[1].pos[0] = 200;
  return b;
}

TEST(ChkFile, HeaderBytesAndByteIdenticalRoundTrip) {
  quorvex::testing::TempDir temp;
  const std::string page = temp.File("ch1.s2");
  const std::string chk = ChkPathFor(page);
  EXPECT_EQ(chk, temp.File("ch1.chk"));

  MarkBlock block = TwoMarkBlock();
  ASSERT_TRUE(SaveCheckResultsFile(chk, &block).ok());
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(chk, &bytes).ok());
  ASSERT_EQ(bytes.size(), 16u + 2 * 1276u);
  EXPECT_EQ(bytes.substr(0, 16), std::string("F#ab\xFA\x00\xFF\x70\x02\x00\x00\x00\x01\x00\x01\x00", 16));

  OptionalMarkBlock back = LoadCheckResultsFile(chk);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, block);
  const std::string again = temp.File("again.chk");
  ASSERT_TRUE(SaveCheckResultsFile(again, &*back).ok());
  std::string bytes_again;
  ASSERT_TRUE(ReadFileToString(again, &bytes_again).ok());
  EXPECT_EQ(bytes_again, bytes);
}

// A save hands the block to the file record by record: the header, then one 1276-byte piece
// per record, never the whole image; the file holds exactly the block's bytes.
TEST(ChkFile, ASaveEncodesTheBlockRecordByRecord) {
  MarkBlock block = TwoMarkBlock();
  for (int i = 0; i < 3000; ++i) block.records.push_back(testing::MakeMark({.first = 300 + i}));
  RecountMarks(block);
  std::vector<size_t> sizes;
  std::string joined;
  EXPECT_TRUE(EncodeMarkBlockPieces(block, [&](std::string_view piece) {
    sizes.push_back(piece.size());
    joined.append(piece);
    return true;
  }));
  ASSERT_EQ(sizes.size(), 1 + block.records.size());
  EXPECT_EQ(sizes[0], 16u);
  for (size_t k = 1; k < sizes.size(); ++k) ASSERT_EQ(sizes[k], 1276u) << k;
  EXPECT_EQ(joined, EncodeMarkBlock(block));
  // A sink that refuses stops the encoding there.
  int calls = 0;
  EXPECT_FALSE(EncodeMarkBlockPieces(block, [&](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);

  quorvex::testing::TempDir temp;
  const std::string chk = temp.File("big.chk");
  ASSERT_TRUE(SaveCheckResultsFile(chk, &block).ok());
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(chk, &bytes).ok());
  EXPECT_EQ(bytes.size(), 16u + 3002u * 1276u);
  EXPECT_TRUE(bytes == joined);
}

TEST(ChkFile, ResultFileNameReplacesTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/book/ch1.s2", "/book/ch1.chk"},
      {"/book/ch1", "/book/ch1.chk"},
      {"/book.v2/ch1.S72", "/book.v2/ch1.chk"},
      {"rel/a.b.ps2", "rel/a.b.chk"},
  };
  for (const auto& [page, chk] : cases) EXPECT_EQ(ChkPathFor(page), chk) << page;
}

TEST(ChkFile, AbsentBlockDeletesEmptyBlockWritesAHeader) {
  quorvex::testing::TempDir temp;
  const std::string chk = temp.Write("a.chk", "old");
  ASSERT_TRUE(SaveCheckResultsFile(chk, nullptr).ok());
  EXPECT_FALSE(FileExists(chk));
  EXPECT_TRUE(SaveCheckResultsFile(chk, nullptr).ok());  // nothing to delete: still fine

  MarkBlock empty = NewMarkBlock();
  ASSERT_TRUE(SaveCheckResultsFile(chk, &empty).ok());
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(chk, &bytes).ok());
  EXPECT_EQ(bytes.size(), 16u);
  OptionalMarkBlock back = LoadCheckResultsFile(chk);
  ASSERT_TRUE(back);  // empty, not absent
  EXPECT_EQ(back->count(), 0);
  EXPECT_FALSE(LoadCheckResultsFile(temp.File("missing.chk")));
}

TEST(ChkFile, FailedSaveKeepsTheOldFileAndSaysSo) {
  quorvex::testing::TempDir temp;
  MarkBlock block = TwoMarkBlock();
  MarkBlock other = MakeBlock({{.first = 1}});
  // A folder standing where the file should go: the write fails whoever runs the test.
  const std::string blocked = temp.MakeDir("blocked.chk");
  temp.Write("blocked.chk/keep", "k");
  Status s = SaveCheckResultsFile(blocked, &other);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find(blocked), std::string::npos);
  EXPECT_TRUE(FileExists(temp.File("blocked.chk/keep")));

  // A read-only folder, for a user whom its permissions bind: neither the write nor the
  // deletion happens, both say so, and the old file stays.
  EXPECT_CHILD_OK(quorvex::testing::RunUnprivileged(temp.path(), [&] {
    const std::string dir = temp.MakeDir("ro");
    const std::string chk = dir + "/a.chk";
    ASSERT_TRUE(SaveCheckResultsFile(chk, &block).ok());
    chmod(dir.c_str(), 0555);
    Status write = SaveCheckResultsFile(chk, &other);
    Status remove = SaveCheckResultsFile(chk, nullptr);
    chmod(dir.c_str(), 0755);
    EXPECT_FALSE(write.ok());
    EXPECT_NE(write.message().find(chk), std::string::npos);
    EXPECT_FALSE(remove.ok());
    EXPECT_NE(remove.message().find(chk), std::string::npos);
    OptionalMarkBlock back = LoadCheckResultsFile(chk);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, block);
  }));

  // A .chk the user protected (no write permission) is neither replaced nor deleted, whoever
  // saves; a linked one is written through its link.
  const std::string locked = temp.File("locked.chk");
  ASSERT_TRUE(SaveCheckResultsFile(locked, &block).ok());
  chmod(locked.c_str(), 0444);
  EXPECT_FALSE(SaveCheckResultsFile(locked, &other).ok());
  EXPECT_FALSE(SaveCheckResultsFile(locked, nullptr).ok());
  OptionalMarkBlock kept = LoadCheckResultsFile(locked);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, block);
  const std::string target = temp.File("results/ch1.chk");
  temp.MakeDir("results");
  ASSERT_EQ(symlink(target.c_str(), temp.File("ch1.chk").c_str()), 0);
  ASSERT_TRUE(SaveCheckResultsFile(temp.File("ch1.chk"), &other).ok());
  OptionalMarkBlock through = LoadCheckResultsFile(target);
  ASSERT_TRUE(through);
  EXPECT_EQ(*through, other);
}

// A disk without room for the new results: the save fails and says so, the old file stays,
// and nothing is left beside it.
TEST(ChkFile, AFullDiskKeepsTheOldResults) {
  quorvex::testing::TempDir temp;
  const std::string dir = temp.MakeDir("full");
  EXPECT_CHILD_OK(quorvex::testing::RunWithFullDisk(dir, 64 * 1024, [&] {
    const std::string chk = dir + "/ch1.chk";
    MarkBlock small = TwoMarkBlock();
    ASSERT_TRUE(SaveCheckResultsFile(chk, &small).ok());
    MarkBlock big = TwoMarkBlock();
    for (int i = 0; i < 200; ++i) big.records.push_back(testing::MakeMark({.first = 300 + i}));
    RecountMarks(big);
    Status s = SaveCheckResultsFile(chk, &big);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(chk), std::string::npos) << s.message();
    OptionalMarkBlock back = LoadCheckResultsFile(chk);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, small);
    int names = 0;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) names += e->d_name[0] == '.' && (e->d_name[1] == 0 || e->d_name[1] == '.') ? 0 : 1;
      closedir(d);
    }
    EXPECT_EQ(names, 1);
  }));
}

// The longest page-file names a folder takes have result files that save.
TEST(ChkFile, LongPageFileNamesSave) {
  quorvex::testing::TempDir temp;
  const std::string page = temp.File(std::string(246, 'p') + ".s2");  // 249 bytes
  const std::string chk = ChkPathFor(page);
  MarkBlock block = TwoMarkBlock();
  Status s = SaveCheckResultsFile(chk, &block);
  ASSERT_TRUE(s.ok()) << s.message();
  OptionalMarkBlock back = LoadCheckResultsFile(chk);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, block);
}

// Outside files: only the version decides; counts and fields are bounded by what is there.
TEST(ChkFile, HostileFilesLoadOrAreIgnored) {
  const std::string good = EncodeMarkBlock(TwoMarkBlock());
  auto with_u16 = [&](size_t at, uint16_t v) {
    std::string s = good;
    EncodeU16(&s[at], v);
    return s;
  };
  auto with_i32 = [&](size_t at, int32_t v) {
    std::string s = good;
    EncodeI32(&s[at], v);
    return s;
  };
  std::string wrong_tag = good;
  wrong_tag.replace(0, 4, "XXXX");
  std::string unterminated = good;
  unterminated.replace(16 + 316, 64, std::string(64, '\xBC'));
  unterminated.replace(16 + 720, 512, std::string(512, 'z'));
  std::string huge_fields = good;
  for (size_t at : {4u, 24u, 44u, 60u, 712u, 1272u}) EncodeI32(&huge_fields[16 + at], 0x7FFFFFFF);

  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
    int32_t count;
    uint16_t errors, suspects;
  };
  const Case cases[] = {
      {"good", good, true, 2, 1, 1},
      {"wrong tag, version 250", wrong_tag, true, 2, 1, 1},
      {"version 249", with_u16(4, 249), false, 0, 0, 0},
      {"version 300", with_u16(4, 300), true, 2, 1, 1},
      {"version 0", with_u16(4, 0), false, 0, 0, 0},
      {"count past the file", with_i32(8, 1000000), true, 2, 1, 1},
      {"count beyond any size", with_i32(8, 0x7FFFFFFF), true, 2, 1, 1},
      {"negative count", with_i32(8, -5), true, 0, 0, 0},
      {"a cut record", good.substr(0, good.size() - 100), true, 1, 1, 0},
      {"header only, count 2", good.substr(0, 16), true, 0, 0, 0},
      {"shorter than a header", good.substr(0, 10), false, 0, 0, 0},
      {"empty file", "", false, 0, 0, 0},
      {"unterminated words", unterminated, true, 2, 1, 1},
      {"huge pages and offsets", huge_fields, true, 2, 1, 1},
  };
  for (const Case& c : cases) {
    OptionalMarkBlock b = DecodeMarkBlock(c.bytes);
    ASSERT_EQ(b.has_value(), c.loads) << c.name;
    if (!b) continue;
    EXPECT_EQ(b->count(), c.count) << c.name;
    EXPECT_EQ(b->header.errors, c.errors) << c.name;
    EXPECT_EQ(b->header.suspects, c.suspects) << c.name;
    for (const MarkRecord& r : b->records) {
      EXPECT_LE(r.word.size(), 63u) << c.name;
      EXPECT_LE(r.sentence.size(), 511u) << c.name;
      for (const std::string& s : r.sugg) EXPECT_LE(s.size(), 63u) << c.name;
    }
    // Whatever was read saves again as a well-formed block of its own count.
    EXPECT_EQ(EncodeMarkBlock(*b).size(), 16u + 1276u * static_cast<size_t>(b->count())) << c.name;
  }
  OptionalMarkBlock tagged = DecodeMarkBlock(wrong_tag);
  ASSERT_TRUE(tagged);
  EXPECT_EQ(EncodeMarkBlock(*tagged), wrong_tag);  // the tag is kept as it was
}

}  // namespace
}  // namespace quorvex
