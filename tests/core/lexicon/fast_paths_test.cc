// The check's fast paths give what the plain ones give: the word model's filter of words it
// lacks, the score memory, and the memory of 2 MB pages.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/huge_pages.h"
#include "lexicon/word_model.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/gbk_text.h"
#include "tests/support/temp_dir.h"

namespace quorvex::lexicon {
namespace {

using testing::Gbk;

const char kModel[] = QUORVEX_DATA_DIR "/cz/zh_CN.lm";

// Sentences with common words, terms of computing the lexicon lacks and rare pairs.
std::string Sample() {
  return Gbk(
      "公钥和私钥用于加密沙盒中的程序不能访问网络在编辑器中选择文本今天天气很好我们去公园散步"
      "研究人员发现了一种新的治疗方法这个政策将会严重得危害国家的经济他继续看术我开始害怕"
      "签入代码以后再运行测试贝赛尔曲线的控制点圆化拐角信头和列标行尾的空格被删去了");
}

// Every piece of 1 to 4 characters of the sample.
std::vector<std::string> Pieces() {
  const std::string s = Sample();
  std::vector<std::string> out;
  for (size_t i = 0; i + 2 <= s.size(); i += 2)
    for (size_t len = 1; len <= 4 && i + 2 * len <= s.size(); ++len) out.push_back(s.substr(i, 2 * len));
  return out;
}

TEST(LexiconFastPaths, TheModelsIndexOfEveryPieceIsLibimesOwn) {
  WordModel model;
  ASSERT_TRUE(model.Load(kModel).ok());
  size_t known = 0;
  for (const std::string& piece : Pieces()) {
    const uint32_t expected = model.IndexAsLooked(piece);
    EXPECT_EQ(model.Index(piece), expected) << gbk::ToUtf8(piece);
    known += !model.IsUnknown(expected) && piece.size() > 2;
  }
  // The sample holds words the model knows (公钥, 沙盒 and common ones), so both answers occur.
  EXPECT_GT(known, 20u);
}

TEST(LexiconFastPaths, RememberedScoresAreTheModelsOwn) {
  WordModel model;
  ASSERT_TRUE(model.Load(kModel).ok());
  const std::string s = Sample();
  // The same words read twice after the same states: the second pass comes from the memory.
  std::vector<float> first;
  std::vector<WordModel::State> states;
  for (int pass = 0; pass < 2; ++pass) {
    WordModel::State state = model.Begin(), next;
    for (size_t i = 0, k = 0; i < s.size(); i += 2, ++k) {
      const float score = model.Score(state, model.Index(s.substr(i, 2)), &next);
      if (pass == 0) {
        first.push_back(score);
        states.push_back(next);
      } else {
        EXPECT_EQ(score, first[k]) << k;
        EXPECT_EQ(std::memcmp(next.bytes.data(), states[k].bytes.data(), next.bytes.size()), 0) << k;
      }
      state = next;
    }
  }
}

TEST(LexiconFastPaths, AFileReadIntoLargePagesIsReadWhole) {
  quorvex::testing::TempDir dir;
  std::string bytes(5 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  const std::string path = dir.Write("big.bin", bytes);
  std::string read;
  ASSERT_TRUE(ReadFileHuge(path, &read).ok());
  EXPECT_TRUE(read == bytes);
  // Failures read as those of the plain reader.
  std::string plain_out;
  const Status missing = ReadFileHuge(dir.File("none.bin"), &read);
  const Status plain = ReadFileToString(dir.File("none.bin"), &plain_out);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), plain.message());
  EXPECT_FALSE(ReadFileHuge(dir.path(), &read).ok());
}

TEST(LexiconFastPaths, AMovedMappingKeepsItsBytesAndAddresses) {
  quorvex::testing::TempDir dir;
  std::string bytes(6 << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 8192);
  const std::string path = dir.Write("mapped.bin", bytes);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  void* p = ::mmap(nullptr, bytes.size(), PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  ASSERT_NE(p, MAP_FAILED);
  auto ranges = ReadOnlyMappingsOf(path);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].first, reinterpret_cast<uintptr_t>(p));
  ASSERT_TRUE(MoveMappingToHugePages(ranges[0].first, ranges[0].second));
  EXPECT_EQ(std::memcmp(p, bytes.data(), bytes.size()), 0);
  // The file is no longer mapped: the bytes are the process's own now.
  EXPECT_TRUE(ReadOnlyMappingsOf(path).empty());
  EXPECT_FALSE(MoveMappingToHugePages(0, 4096));
  ::munmap(p, bytes.size());
}

}  // namespace
}  // namespace quorvex::lexicon
