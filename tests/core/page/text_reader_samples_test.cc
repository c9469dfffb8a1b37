// The bundled sample books give back, as running text, the source text they were set from.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "page/code_map.h"
#include "page/page_file_loader.h"
#include "page/text_reader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/core/page/text_reader_test_util.h"
#include "tests/support/sample_book.h"

namespace quorvex {
namespace {

using testing::AsPageText;
using testing::SourceDifferences;

const std::string kSamples = std::string(QUORVEX_DATA_DIR) + "/samples/";

TEST(TextReaderSamples, EverySampleBookGivesBackItsSourceText) {
  const char* files[] = {"sample.s2",     "sample_k1.s2",  "sample_k2.s72", "sample_k3.ps2",
                         "sample_k4.s92", "sample_k5.s2",  "sample_k6.s2",  "sample_k7.mps"};
  std::string faults;
  ASSERT_TRUE(ReadFileToString(kSamples + "FAULTS.md", &faults).ok()) << kSamples;
  const auto differences = SourceDifferences(faults);
  EXPECT_FALSE(differences.empty());
  for (const char* name : files) {
    SCOPED_TRACE(name);
    LoadedPageFile file;
    ASSERT_TRUE(LoadPageFile(kSamples + name, &file).ok());
    std::string stem(name);
    stem = stem.substr(0, stem.rfind('.'));
    std::string source;
    ASSERT_TRUE(ReadFileToString(kSamples + stem + ".fbd", &source).ok());

    // Where the typesetting differs from the source, the page text is what the pages hold.
    std::string expected = AsPageText(source, file.kind);
    ASSERT_GT(expected.size(), 10000u);  // a book of 20 pages
    for (const auto& [page, src] : differences) {
      const std::string from = AsPageText(src, file.kind), to = AsPageText(page, file.kind);
      const size_t at = expected.find(from);
      ASSERT_NE(at, std::string::npos) << gbk::ToUtf8(from);
      expected.replace(at, from.size(), to);
    }

    for (bool punctuation : {false, true}) {
      CPageTextReader reader;
      reader.AttachPage(file.memory, file.kind);
      const auto segs = ReadSegments(reader, file.memory, file.kind, {.punctuation = punctuation});
      std::string running;
      for (const TakenChar& t : TakenChars(segs, /*cut_at_end=*/true)) {
        if (t.bytes != " ") running += t.bytes;
      }
      // Compare in pieces, so that a failure shows where the texts part.
      size_t same = 0;
      while (same < running.size() && same < expected.size() && running[same] == expected[same]) ++same;
      EXPECT_EQ(same, expected.size()) << "parts at: " << gbk::ToUtf8(expected.substr(same > 20 ? same - 20 : 0, 60))
                                       << "\nread:     " << gbk::ToUtf8(running.substr(same > 20 ? same - 20 : 0, 60));
      EXPECT_EQ(running.size(), expected.size());
    }
  }
}

}  // namespace
}  // namespace quorvex
