#include "tests/support/page_description.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/file_io.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::BuildPageDescription;
using testing::DescribedPageFile;
using testing::PageDescriptionOptions;

std::string Describe(const std::string& description, std::string* error, PageDescriptionOptions options = {}) {
  DescribedPageFile out;
  Status s = BuildPageDescription(description, options, &out);
  *error = s.ok() ? "" : s.message();
  return out.file.bytes;
}

uint16_t WordAt(const std::string& bytes, size_t index) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * index]) |
                               static_cast<unsigned char>(bytes[2 * index + 1]) << 8);
}

// Every value that does not fit the word it goes into is refused with its line; none is cut
// or wrapped into a file.
TEST(PageDescription, ValuesOutsideTheirFieldsAreRefusedWithTheirLine) {
  const std::string long_para = "para " + std::string(600, 'x');  // ten lines
  struct Case {
    std::string description;
    std::string error;
  } cases[] = {
      {"char 70000 0x1", "line 1: character position 70000 is outside 0..32767"},
      {"char -1 0x1", "line 1: character position -1 is outside 0..32767"},
      {"char 10 0x10000", "line 1: code 65536 is outside 0..65535"},
      {"margins 40000 40000", "line 1: left margin 40000 is outside 0..32767"},
      {"margins 400 70000", "line 1: top margin 70000 is outside 0..65535"},
      {"page-size 70000 70000", "line 1: page width 70000 is outside 0..65535"},
      {"origin 10 -2", "line 1: origin y -2 is outside 0..65535"},
      {"baseline -5", "line 1: line position -5 is outside 0..65535"},
      {"# a comment\n\nbaseline 65536", "line 3: line position 65536 is outside 0..65535"},
      {"kind 5\ncell 0x8003 0", "line 2: the first cell of a kind-5 body must not start with 0x8003"},
      {"kind 5\nword 0x8003\nword 0", "line 2: the first cell of a kind-5 body must not start with 0x8003"},
      {"font 64 5 5", "line 1: font 64 is outside 0..63"},
      {"body-size 5 32", "line 1: height index 32 is outside 0..31"},
      {"heading 40 5 0 标题", "line 1: width index 40 is outside 0..31"},
      {"size-pair 256 5", "line 1: width index 256 is outside 0..255"},
      {"text 33000 字", "line 1: character position 33000 is outside 0..32767"},
      {"rule 0x8006 20000 0 10 10", "line 1: x 20000 is outside 0..16383"},
      {"box 0x8016 10 10 10 70000", "line 1: y 70000 is outside 0..65535"},
      {"rotation 512", "line 1: angle 512 is outside 0..511"},
      {"block 0x8100", "line 1: not a block marker"},
      {"cmd802b 5000", "line 1: cells 5000 is outside 0..4095"},
      {"printed 65536", "line 1: printed page 65536 is outside 0..65535"},
      {"cell 1 2 3", "line 1: wrong number of values"},
      // Values the book text reaches: the line runs past the last character position, the
      // pages past the last line position or the last page number.
      {"margins 32000 400\n" + long_para, "line 2: character position 32"},
      {"margins 400 65000\nlines 100\n" + long_para, "line 3: line position 65"},
      {"first-page 65535\npara 一\nnewpage\npara 二", "line 3: printed page number 65536 is outside 0..65535"},
  };
  for (const Case& c : cases) {
    std::string error;
    Describe(c.description, &error);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.description << "\n  gave: " << error;
  }
  // The kind given from outside counts like the description's own.
  std::string error;
  PageDescriptionOptions kind5;
  kind5.kind = 5;
  Describe("cell 0x8003 0", &error, kind5);
  EXPECT_EQ(error.rfind("line 1: the first cell of a kind-5 body", 0), 0u) << error;
}

TEST(PageDescription, TheLargestValuesOfEachFieldAreWrittenAsGiven) {
  std::string error;
  const std::string bytes =
      Describe("page-size 65535 65535\nbaseline 65535\nchar 32767 0xFFFF\nno-end", &error);
  ASSERT_EQ(error, "");
  // Kind 0: four 0x8003 cells with the page size in words 1 and 3, then the cells.
  ASSERT_EQ(bytes.size(), 2u * 12);
  EXPECT_EQ(WordAt(bytes, 1), 0xFFFF);
  EXPECT_EQ(WordAt(bytes, 3), 0xFFFF);
  EXPECT_EQ(WordAt(bytes, 9), 0xFFFF);   // Baseline argument
  EXPECT_EQ(WordAt(bytes, 10), 0x7FFF);  // character position
  EXPECT_EQ(WordAt(bytes, 11), 0xFFFF);  // its code
}

// The tool writes nothing for a description it refuses, and leaves a file already there.
TEST(PageDescription, TheToolWritesNothingForARefusedDescription) {
  const std::string tool = QUORVEX_BINARY_DIR "/mkpagefile";
  if (!FileExists(tool)) GTEST_SKIP() << "no " << tool;
  testing::TempDir dir;
  const std::string in = dir.Write("bad.desc", "para 一\nbaseline -5\n");
  const std::string fresh = dir.File("fresh.s2");
  const std::string kept = dir.Write("kept.s2", "old bytes");
  const std::string source = dir.File("fresh.fbd");
  for (const std::string& out : {fresh, kept}) {
    const std::string command = "'" + tool + "' --source '" + source + "' '" + in + "' '" + out + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
  EXPECT_FALSE(FileExists(fresh));
  EXPECT_FALSE(FileExists(source));
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(kept, &bytes).ok());
  EXPECT_EQ(bytes, "old bytes");
}

}  // namespace
}  // namespace quorvex
