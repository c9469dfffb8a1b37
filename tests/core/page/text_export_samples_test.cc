// The export of every sample book gives back the source text it was set from, paragraph for
// paragraph: the same characters in the same order, each paragraph after the first on a line
// of its own behind CR LF and four spaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "page/code_map.h"
#include "page/text_export.h"
#include "page/text_reader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/gbk_text.h"
#include "tests/support/page_description.h"
#include "tests/support/sample_book.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::AsPageText;

const std::string kSamples = std::string(QUORVEX_DATA_DIR) + "/samples/";

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      if (at < text.size()) lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string WithoutSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::vector<std::pair<std::string, std::string>> SourceDifferences() {
  std::string faults;
  EXPECT_TRUE(ReadFileToString(kSamples + "FAULTS.md", &faults).ok());
  return testing::SourceDifferences(faults);
}

// The paragraphs the export of `name` must give: the source text's lines as the page carries
// them, where the typesetting differs from the source text the page's text.
std::vector<std::string> ExpectedParagraphs(const std::string& source, PageFileKind kind) {
  const auto differences = SourceDifferences();
  EXPECT_FALSE(differences.empty());
  std::vector<std::string> paragraphs;
  for (const std::string& line : SplitCrLf(source)) {
    std::string p = AsPageText(line, kind);
    for (const auto& [page, src] : differences) {
      const std::string from = AsPageText(src, kind), to = AsPageText(page, kind);
      if (const size_t at = p.find(from); at != std::string::npos) p.replace(at, from.size(), to);
    }
    if (!p.empty()) paragraphs.push_back(p);
  }
  return paragraphs;
}

// Checks the export against the source text: every line ends in CR LF and every paragraph
// after the first starts with four spaces; without the spaces, the paragraphs give the source
// lines in order, each paragraph one line or several whole lines that follow each other (where
// the line rules see no paragraph break between them: contents lines and table rows of one
// width, a caption and the heading below it). Returns, per paragraph, the number of source
// lines it holds.
std::vector<int> ExpectExportMatchesSource(const std::string& exported, const std::vector<std::string>& expected) {
  std::vector<int> lines_per_paragraph;
  const std::vector<std::string> lines = SplitCrLf(exported);
  size_t next = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      EXPECT_NE(line.substr(0, 1), " ") << "the first paragraph has no indent";
    } else {
      EXPECT_EQ(line.substr(0, 4), "    ") << "paragraph " << i << ": " << gbk::ToUtf8(line);
    }
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "paragraph " << i;
    const std::string paragraph = WithoutSpaces(line);
    std::string joined;
    const size_t first = next;
    while (joined.size() < paragraph.size() && next < expected.size()) joined += expected[next++];
    if (joined != paragraph) {
      ADD_FAILURE() << "paragraph " << i << " differs\nexport: " << gbk::ToUtf8(paragraph)
                    << "\nsource: " << gbk::ToUtf8(joined);
      return lines_per_paragraph;
    }
    lines_per_paragraph.push_back(static_cast<int>(next - first));
  }
  EXPECT_EQ(next, expected.size()) << "source lines left over";
  return lines_per_paragraph;
}

struct SampleCase {
  const char* file;
  PageFileKind kind;
};

// Sample files, their source texts and what their export gave, for the report of a failure.
std::string Described(const std::vector<int>& lines_per_paragraph) {
  int lines = 0;
  for (int n : lines_per_paragraph) lines += n;
  return std::to_string(lines_per_paragraph.size()) + " paragraphs of " + std::to_string(lines) + " source lines";
}

TEST(TextExportSamples, EverySampleExportsItsSourceTextParagraphForParagraph) {
  const SampleCase cases[] = {{"sample.s2", 0},     {"sample_k1.s2", 1}, {"sample_k2.s72", 2},
                              {"sample_k3.ps2", 3}, {"sample_k4.s92", 4}, {"sample_k5.s2", 5},
                              {"sample_k7.mps", 7}};
  testing::TempDir dir;
  std::vector<int> first_layout;
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string stem(c.file);
    stem = stem.substr(0, stem.rfind('.'));
    std::string source;
    ASSERT_TRUE(ReadFileToString(kSamples + stem + ".fbd", &source).ok());
    const std::string target = dir.File(stem + ".txt");
    CPageTextReader reader;
    const ExportResult result = reader.ExportText(kSamples + c.file, target);
    ASSERT_TRUE(result.written()) << result.status.message();
    std::string exported;
    ASSERT_TRUE(ReadFileToString(target, &exported).ok());
    const std::vector<int> layout = ExpectExportMatchesSource(exported, ExpectedParagraphs(source, c.kind));
    // Every kind sets the book alike: the same paragraphs.
    if (first_layout.empty()) first_layout = layout;
    EXPECT_EQ(layout, first_layout) << Described(layout) << " against " << Described(first_layout);
    std::printf("%-14s kind %d: %d characters, %s\n", c.file, c.kind, result.characters, Described(layout).c_str());
  }
}

// Kind 6 exports only the text of 0x80F2 blocks: the sample, whose text stands outside any
// block, exports nothing; the same book inside one block exports like every other kind.
TEST(TextExportSamples, Kind6ExportsTheTextOfItsBlocks) {
  testing::TempDir dir;
  CPageTextReader reader;
  const ExportResult none = reader.ExportText(kSamples + "sample_k6.s2", dir.File("sample_k6.txt"));
  EXPECT_EQ(none.outcome, ExportOutcome::kEmptyText) << none.status.message();

  std::string description, source;
  ASSERT_TRUE(ReadFileToString(kSamples + "book.desc", &description).ok());
  ASSERT_TRUE(ReadFileToString(kSamples + "sample_k6.fbd", &source).ok());
  const size_t content = description.find("\n# --- title page");
  ASSERT_NE(content, std::string::npos);
  description.insert(content + 1, "block 0x80F2\n");
  testing::DescribedPageFile book;
  testing::PageDescriptionOptions options;
  options.kind = 6;
  ASSERT_TRUE(testing::BuildPageDescription(description, options, &book).ok());
  const std::string page = dir.Write("book_k6.s2", book.file.bytes);
  const ExportResult result = reader.ExportText(page, dir.File("book_k6.txt"));
  ASSERT_TRUE(result.written()) << result.status.message();
  std::string exported;
  ASSERT_TRUE(ReadFileToString(dir.File("book_k6.txt"), &exported).ok());
  // The block's text starts on a line of its own.
  ASSERT_EQ(exported.substr(0, 2), "\r\n");
  const std::vector<int> layout = ExpectExportMatchesSource(exported.substr(2), ExpectedParagraphs(source, 6));
  std::printf("%-14s kind 6: %d characters, %s\n", "(one block)", result.characters, Described(layout).c_str());
}

}  // namespace
}  // namespace quorvex
