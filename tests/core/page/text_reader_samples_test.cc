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

namespace quorvex {
namespace {

const std::string kSamples = std::string(QUORVEX_DATA_DIR) + "/samples/";

// Source text as the reader gives it: each character through the code mapping, without the
// line ends and without spaces (the reader puts spaces of its own between characters).
std::string AsPageText(const std::string& gbk_text, PageFileKind kind) {
  std::string out;
  for (size_t i = 0; i < gbk_text.size();) {
    const size_t n = gbk::CharLength(gbk_text, i);
    if (n == 2) {
      const uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(gbk_text[i]) << 8 |
                                                  static_cast<unsigned char>(gbk_text[i + 1]));
      const CodeText t = CodeToText(code, kind);
      for (int k = 0; k < t.length; ++k) {
        if (t.bytes[k] != ' ') out += t.bytes[k];
      }
    } else if (gbk_text[i] != ' ' && gbk_text[i] != '\r' && gbk_text[i] != '\n') {
      out += gbk_text[i];
    }
    i += n;
  }
  return out;
}

// The rows of FAULTS.md's table of places where the page text differs from the source text:
// {page text, source text}, in GBK.
std::vector<std::pair<std::string, std::string>> SourceDifferences(const std::string& faults_utf8) {
  std::vector<std::pair<std::string, std::string>> out;
  const size_t section = faults_utf8.find("## Page text and source text");
  if (section == std::string::npos) return out;
  const size_t stop = faults_utf8.find("\n## ", section + 1);
  const std::string body = faults_utf8.substr(section, stop == std::string::npos ? std::string::npos : stop - section);
  size_t at = 0;
  while ((at = body.find("\n| ", at)) != std::string::npos) {
    const size_t end = body.find('\n', at + 1);
    std::string row = body.substr(at + 1, end - at - 1);
    at = end;
    std::vector<std::string> cells;
    for (size_t p = 0; (p = row.find('|', p)) != std::string::npos;) {
      const size_t q = row.find('|', p + 1);
      if (q == std::string::npos) break;
      std::string cell = row.substr(p + 1, q - p - 1);
      while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      cells.push_back(cell);
      p = q;
    }
    if (cells.size() != 3 || cells[0] == "page" || cells[0].find("---") != std::string::npos) continue;
    std::string page, source;
    if (gbk::FromUtf8(cells[1], &page).ok() && gbk::FromUtf8(cells[2], &source).ok()) out.emplace_back(page, source);
  }
  return out;
}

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
