// tools/pagecheck over every bundled sample kind: each planted fault of data/samples/FAULTS.md
// is marked by its check at its printed page, with the box of its text on that page, and the
// few other marks each check makes are the ones listed here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "page/code_map.h"
#include "page/page_file_loader.h"
#include "page/text_reader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

const char* const kSamples[] = {"sample.s2",     "sample_k1.s2", "sample_k2.s72", "sample_k3.ps2",
                                "sample_k4.s92", "sample_k5.s2", "sample_k6.s2",  "sample_k7.mps"};

// The checks of the table, in the spelling of pagecheck's --check.
const char* const kChecks[] = {"full", "repeat", "numbering", "contents", "titles", "leaders", "measure"};

// Marks that are no planted fault: sentences that the book repeats on purpose. Printed page
// and word, per check.
struct OtherMark {
  const char* check;
  int page;
  const char* word;
};
const OtherMark kOtherMarks[] = {
    {"repeat", 6, "老人们说，"},
    {"repeat", 13, "老人们说，"},
    {"repeat", 14, "老人们说，"},
    {"repeat", 15, "老人们说，"},
};

// One mark a row of FAULTS.md expects: the check, the printed page, the word, and the row's
// text on the page, within which the mark lies.
struct Expected {
  std::string check;
  int page = 0;
  std::string word;
  std::string context;
};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> SplitRow(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      cells.push_back(Trim(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// "5, 8, 16: `a` `b`" -> every page with every word.
void ParseMarked(const std::string& marked, const std::string& check, const std::string& context,
                 std::vector<Expected>* out) {
  const size_t colon = marked.find(':');
  ASSERT_NE(colon, std::string::npos) << marked;
  std::vector<int> pages;
  std::stringstream page_list(marked.substr(0, colon));
  for (std::string p; std::getline(page_list, p, ',');) pages.push_back(std::stoi(p));
  std::vector<std::string> words;
  for (size_t a = marked.find('`', colon); a != std::string::npos; a = marked.find('`', a)) {
    const size_t b = marked.find('`', a + 1);
    ASSERT_NE(b, std::string::npos) << marked;
    words.push_back(marked.substr(a + 1, b - a - 1));
    a = b + 1;
  }
  ASSERT_FALSE(pages.empty() || words.empty()) << marked;
  for (int page : pages)
    for (const std::string& w : words) out->push_back({check, page, w, context});
}

// The rows of the table of planted faults whose check is one of pagecheck's.
std::vector<Expected> ReadFaults() {
  std::string text;
  EXPECT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/FAULTS.md", &text).ok());
  std::vector<Expected> out;
  std::stringstream lines(text);
  std::map<std::string, size_t> column;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '|') {
      column.clear();
      continue;
    }
    const std::vector<std::string> cells = SplitRow(line);
    if (column.empty()) {
      for (size_t i = 0; i < cells.size(); ++i) column[cells[i]] = i;
      if (!column.count("check") || !column.count("marked") || !column.count("text on the page")) column.clear();
      continue;
    }
    if (cells.empty() || cells[0].rfind("---", 0) == 0 || cells.size() <= column["marked"]) continue;
    const std::string check = cells[column["check"]];
    if (check == "none") continue;
    ParseMarked(cells[column["marked"]], check, cells[column["text on the page"]], &out);
  }
  return out;
}

// A mark as pagecheck prints it.
struct Mark {
  int page = 0, printed = 0, cls = 0;
  PageRect box;
  std::string word;  // UTF-8
};

// `check` names a check of the table, or is the arguments that choose the run.
std::vector<Mark> RunPagecheck(const std::string& check, const std::string& file, int* exit_code) {
  const std::string args = check.rfind("--", 0) == 0 ? check : "--check " + check + (check == "full" ? " --speed 0" : "");
  const std::string command =
      std::string("'") + QUORVEX_BINARY_DIR + "/pagecheck' " + args + " '" + file + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<Mark> marks;
  if (!pipe) return marks;
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = pclose(pipe);
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
    EXPECT_GE(f.size(), 6u) << line;
    if (f.size() < 6) continue;
    Mark m;
    m.page = std::stoi(f[0]);
    m.printed = std::stoi(f[1]);
    EXPECT_EQ(std::sscanf(f[2].c_str(), "%d,%d,%d,%d", &m.box.left, &m.box.top, &m.box.right, &m.box.bottom), 4)
        << line;
    m.cls = std::stoi(f[3]);
    m.word = f[5];
    marks.push_back(m);
  }
  return marks;
}

// The running text of each printed page, every byte with the box of its character, as the
// checks read it.
struct PageText {
  std::string text;  // GBK, folded as the checks fold it
  std::vector<PageRect> rects;
};

std::map<int, PageText> ReadPages(const LoadedPageFile& file) {
  std::map<int, PageText> pages;
  CPageTextReader reader;
  reader.AttachPage(file.memory, file.kind);
  const auto printed_of = [&](int32_t offset) {
    for (const PageTableEntry& p : file.page_table) {
      if (p.start == 0 && p.end == 0) break;  // the terminator
      if (offset >= 2 * p.start && offset < 2 * p.end + 2) return static_cast<int>(p.printed_page);
    }
    return 0;
  };
  SegmentRequest request;
  request.offset = reader.first_line_offset();
  const int32_t end = static_cast<int32_t>(file.memory.data_size());
  for (int guard = 0; request.offset < end && guard < 100000; ++guard) {
    const TextSegment seg = reader.ExtractSegment(file.memory, file.kind, request);
    for (size_t i = 0; i < seg.text.size(); ++i) {
      PageText& page = pages[printed_of(seg.offsets[i] >= 0 ? seg.offsets[i] : seg.first)];
      page.text += seg.text[i];
      page.rects.push_back(seg.rects[i]);
    }
    request.offset = seg.next;
  }
  return pages;
}

// The text of a row as the page text holds it: GBK with the checks' folding.
std::string Folded(const std::string& utf8) {
  std::string gbk_text;
  EXPECT_TRUE(gbk::FromUtf8(utf8, &gbk_text).ok()) << utf8;
  std::string out;
  for (size_t i = 0; i < gbk_text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(gbk_text[i]);
    if (lead < 0x80 || i + 1 == gbk_text.size()) {
      out += gbk_text[i];
      continue;
    }
    uint16_t code = static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(gbk_text[i + 1]));
    ++i;
    if (FoldFullWidth(&code)) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return out;
}

// The box a mark of `n` bytes from `from` gets: the union of its bytes' boxes up to the first
// wrap (a byte left of the union or wholly above it).
PageRect BoxOf(const PageText& page, size_t from, size_t n) {
  PageRect r;
  bool started = false;
  for (size_t i = from; i < from + n && i < page.rects.size(); ++i) {
    const PageRect& b = page.rects[i];
    if (started && (b.left < r.left || b.bottom < r.top)) break;
    r.UnionWith(b);
    started = started || !b.IsEmpty();
  }
  return r;
}

bool SameBox(const PageRect& a, const PageRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string BoxText(const PageRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Whether `m` stands on an occurrence of `word` inside an occurrence of `context` on its page.
bool OnItsText(const std::map<int, PageText>& pages, const Mark& m, const Expected& e) {
  const auto it = pages.find(m.printed);
  if (it == pages.end()) return false;
  const PageText& page = it->second;
  const std::string context = Folded(e.context), word = Folded(e.word);
  for (size_t c = page.text.find(context); c != std::string::npos; c = page.text.find(context, c + 1)) {
    for (size_t w = context.find(word); w != std::string::npos; w = context.find(word, w + 1)) {
      if (SameBox(BoxOf(page, c + w, word.size()), m.box)) return true;
    }
  }
  return false;
}

TEST(Pagecheck, FindsEveryPlantedFaultOfEachCheckAtItsPageAndBoxInEverySampleKind) {
  const std::vector<Expected> faults = ReadFaults();
  std::set<std::string> checks_in_table;
  for (const Expected& e : faults) checks_in_table.insert(e.check);
  // Every check of the table has rows, and every row names a check of the table.
  for (const char* check : kChecks) EXPECT_TRUE(checks_in_table.count(check)) << check;
  for (const std::string& check : checks_in_table)
    EXPECT_NE(std::find(std::begin(kChecks), std::end(kChecks), check), std::end(kChecks)) << check;
  ASSERT_GE(faults.size(), 25u);

  for (const char* sample : kSamples) {
    SCOPED_TRACE(sample);
    const std::string path = std::string(QUORVEX_DATA_DIR) + "/samples/" + sample;
    LoadedPageFile file;
    ASSERT_TRUE(LoadPageFile(path, &file).ok());
    const std::map<int, PageText> pages = ReadPages(file);
    for (const char* check : kChecks) {
      SCOPED_TRACE(check);
      int exit_code = -1;
      const std::vector<Mark> marks = RunPagecheck(check, path, &exit_code);
      ASSERT_EQ(exit_code, 0);
      std::vector<bool> used(marks.size(), false);
      for (const Expected& e : faults) {
        if (e.check != check) continue;
        bool found = false;
        for (size_t i = 0; i < marks.size() && !found; ++i) {
          if (used[i] || marks[i].printed != e.page || marks[i].word != e.word) continue;
          EXPECT_EQ(marks[i].page, marks[i].printed - 1);  // page n carries printed number n
          EXPECT_TRUE(OnItsText(pages, marks[i], e))
              << "page " << e.page << " " << e.word << " at " << BoxText(marks[i].box) << " is not on " << e.context;
          found = used[i] = true;
        }
        EXPECT_TRUE(found) << "no mark on page " << e.page << ": " << e.word;
      }
      // The rest are the listed other marks of this check, each at most once.
      std::vector<bool> other_used(std::size(kOtherMarks), false);
      for (size_t i = 0; i < marks.size(); ++i) {
        if (used[i]) continue;
        bool listed = false;
        for (size_t k = 0; k < std::size(kOtherMarks) && !listed; ++k) {
          const OtherMark& o = kOtherMarks[k];
          if (other_used[k] || o.check != std::string(check) || o.page != marks[i].printed || o.word != marks[i].word)
            continue;
          listed = other_used[k] = true;
        }
        EXPECT_TRUE(listed) << "unexpected mark on page " << marks[i].printed << ": " << marks[i].word << " at "
                            << BoxText(marks[i].box);
      }
    }
  }
}

// Batch find with a keyword list and find-all of one string mark every occurrence of the word in
// the page text, each at the box of its characters: suspects for the batch find, class 10
// (found) for find-all.
TEST(Pagecheck, BatchFindAndFindAllMarkEveryOccurrenceAtItsBox) {
  testing::TempDir dir;
  std::string keyword;
  ASSERT_TRUE(gbk::FromUtf8("水车", &keyword).ok());
  const std::string list = dir.Write("keywords.txt", keyword + "\r\n");
  for (const char* sample : {"sample.s2", "sample_k7.mps"}) {
    SCOPED_TRACE(sample);
    const std::string path = std::string(QUORVEX_DATA_DIR) + "/samples/" + sample;
    LoadedPageFile file;
    ASSERT_TRUE(LoadPageFile(path, &file).ok());
    std::vector<std::pair<int, std::string>> expected;  // printed page, box
    for (const auto& [printed, page] : ReadPages(file)) {
      for (size_t at = page.text.find(keyword); at != std::string::npos; at = page.text.find(keyword, at + 1))
        expected.push_back({printed, BoxText(BoxOf(page, at, keyword.size()))});
    }
    ASSERT_GE(expected.size(), 5u);
    for (auto [args, cls] : {std::pair{"--find-list '" + list + "'", 2}, std::pair{std::string("--find 水车"), 10}}) {
      SCOPED_TRACE(args);
      int exit_code = -1;
      std::vector<std::pair<int, std::string>> found;
      for (const Mark& m : RunPagecheck(args, path, &exit_code)) {
        EXPECT_EQ(m.word, "水车");
        EXPECT_EQ(m.cls, cls);
        found.push_back({m.printed, BoxText(m.box)});
      }
      EXPECT_EQ(exit_code, 0);
      EXPECT_EQ(found, expected);
    }
  }
}

TEST(Pagecheck, RefusesBadArgumentsAndFilesItCannotRead) {
  struct Case {
    const char* args;
    int exit_code;
  };
  const std::string sample = std::string(QUORVEX_DATA_DIR) + "/samples/sample.s2";
  const Case cases[] = {
      {"", 2},
      {"--check nonsense '@'", 2},
      {"--check 4 '@'", 2},     // new words leave no marks to list
      {"--speed 3 '@'", 2},
      {"'@' extra", 2},
      {"/nonexistent/book.s2", 1},
      {"--program-folder /nonexistent '@'", 1},
      {"--find-list /nonexistent/keywords.txt '@'", 1},
      {"--find", 2},
      {"--check 12 '@'", 0},    // a kind number names its check
  };
  for (const Case& c : cases) {
    std::string args = c.args;
    for (size_t at = args.find('@'); at != std::string::npos; at = args.find('@')) args.replace(at, 1, sample);
    SCOPED_TRACE(args);
    const std::string command = std::string("'") + QUORVEX_BINARY_DIR + "/pagecheck' " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
  }
}

}  // namespace
}  // namespace quorvex
