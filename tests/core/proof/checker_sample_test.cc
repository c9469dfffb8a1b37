// The full check and the punctuation check on the bundled sample book (data/samples/FAULTS.md
// lists the faults set into it): with a small fixed test lexicon against a golden file of the
// marks, and with the real lexicon against the list of planted faults.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lexicon/korv_api.h"
#include "page/code_map.h"
#include "page/page_file.h"
#include "page/text_reader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/document_marks.h"
#include "proof/korv_check_lexicon.h"
#include "proof/new_words.h"
#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/temp_dir.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::FakeLexicon;

std::string SamplesDir() {
  const char* env = std::getenv("QUORVEX_SAMPLES_DIR");
  return env && *env ? env : std::string(QUORVEX_DATA_DIR) + "/samples";
}

std::string GoldenPath(const char* name) {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/tests/data/marks/" + name;
}

using testing::Gbk;

struct Sample {
  std::string name;
  PageFileKind kind;
};
const Sample kSamples[] = {{"sample.s2", 0},     {"sample_k1.s2", 1}, {"sample_k2.s72", 2},
                           {"sample_k3.ps2", 3}, {"sample_k4.s92", 4}, {"sample_k5.s2", 5},
                           {"sample_k6.s2", 6},  {"sample_k7.mps", 7}};

PageMemory LoadSample(const Sample& s) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(SamplesDir() + "/" + s.name, &bytes).ok()) << s.name;
  EXPECT_EQ(DetectFileKind(bytes, s.name), s.kind) << s.name;
  return PageMemory(bytes);
}

// A run as the run driver makes it: the marks appended to the results block, which is
// closed (sorted, compacted, line starts) at the end.
MarkBlock RunCheck(const PageMemory& memory, PageFileKind kind, CheckLexicon* lexicon, const CheckerSettings& settings) {
  DocumentMarks marks;
  marks.InitResultsBlock();
  CProofChecker::Services services;
  services.lexicon = lexicon;
  services.settings = settings;
  CProofChecker checker(memory, kind, 0, std::move(services));
  checker.ResetMarkQueue();
  for (int guard = 0; guard < 1000000; ++guard) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) marks.AppendRunRecord(m);
  }
  checker.FreeBuffers();
  marks.CloseResultsRun(memory, kind);
  return *marks.results();
}

CheckerSettings FullCheck() {
  CheckerSettings s;
  s.checkKind = static_cast<uint16_t>(CheckKind::Full);
  s.optionChkChar = true;
  return s;
}
CheckerSettings PunctuationCheck() {
  CheckerSettings s;
  s.checkKind = static_cast<uint16_t>(CheckKind::Punctuation);
  return s;
}

// The planted faults that the full check finds: printed page and the marked text. The open
// bracket of page 11 （。 stays open to the end of the run, and openers still open at the end
// are not marked; the pair （。 marks its 。.
struct Fault {
  int page;
  const char* word;
  bool punctuation;
};
const Fault kFaults[] = {
    {3, "按步就班", false}, {7, "迫不急待", false}, {8, "谈笑风声", false}, {9, "走头无路", false},
    {10, "一股作气", false}, {13, "再接再励", false}, {3, ":", true},         {4, "（", true},
    {6, "，", true},         {9, "。", true},         {11, ":", true},        {11, "。", true},
    {15, "。", true},        {15, "，", true},
};

// The small fixed lexicon of the golden files: the planted wrong words, one suspect, and the
// test punctuation set with the pairs the book breaks.
void FillTestLexicon(FakeLexicon& lexicon) {
  const std::pair<const char*, const char*> wrong[] = {{"按步就班", "按部就班"}, {"迫不急待", "迫不及待"},
                                                       {"谈笑风声", "谈笑风生"}, {"走头无路", "走投无路"},
                                                       {"一股作气", "一鼓作气"}, {"再接再励", "再接再厉"}};
  for (auto [w, s] : wrong) lexicon.AddWord(Gbk(w), 1, {Gbk(s)});
  lexicon.AddWord(Gbk("纸商"), 2, {Gbk("纸行")});
  for (const char* pair : {"。。", "（。"}) lexicon.ForbidPair(Gbk(pair));
}

std::string FormatMarks(const MarkBlock& block) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "count %d errors %u suspects %u start %u\n", block.count(), block.header.errors,
                block.header.suspects, block.header.startPage);
  out += line;
  for (const MarkRecord& m : block.records) {
    std::snprintf(line, sizeof line,
                  "p%d/%d c%d %s pos %d..%d rect %d,%d,%d,%d wrap %d %d,%d,%d,%d seg %d-%d ch %d line %d sugg %s\n",
                  m.page, m.printedPage, m.markClass, gbk::ToUtf8(m.word).c_str(), m.pos[0],
                  m.pos[m.word.empty() ? 0 : m.word.size() - 1], m.rect.left, m.rect.top, m.rect.right, m.rect.bottom,
                  m.wrapPage, m.wrapRect.left, m.wrapRect.top, m.wrapRect.right, m.wrapRect.bottom, m.segStart,
                  m.segEnd, m.charIndex, m.lineStart, gbk::ToUtf8(m.sugg[0]).c_str());
    out += line;
  }
  return out;
}

void ExpectGolden(const char* name, const std::string& actual) {
  const std::string path = GoldenPath(name);
  const char* update = std::getenv("QUORVEX_UPDATE_GOLDEN");
  if (update && *update == '1') {
    ASSERT_TRUE(WriteFileAtomically(path, actual).ok()) << path;
    return;
  }
  std::string expected;
  ASSERT_TRUE(ReadFileToString(path, &expected).ok()) << path << " (QUORVEX_UPDATE_GOLDEN=1 writes it)";
  EXPECT_EQ(actual, expected) << name;
}

// Which faults a block holds; the rest of its records are false marks.
struct Match {
  std::vector<const MarkRecord*> found;  // per fault, or null
  int false_marks = 0;
};
Match MatchFaults(const MarkBlock& block, bool punctuation_only) {
  Match m;
  std::set<const MarkRecord*> used;
  for (const Fault& f : kFaults) {
    const MarkRecord* hit = nullptr;
    if (!punctuation_only || f.punctuation) {
      for (const MarkRecord& r : block.records) {
        if (!used.count(&r) && r.printedPage == f.page && gbk::ToUtf8(r.word) == f.word) {
          hit = &r;
          break;
        }
      }
    }
    if (hit) used.insert(hit);
    m.found.push_back(hit);
  }
  m.false_marks = block.count() - static_cast<int>(used.size());
  return m;
}

TEST(CheckerSample, GoldenMarksWithTheTestLexicon) {
  FakeLexicon lexicon;
  FillTestLexicon(lexicon);
  const PageMemory memory = LoadSample(kSamples[0]);
  const MarkBlock full = RunCheck(memory, 0, &lexicon, FullCheck());
  const MarkBlock punct = RunCheck(memory, 0, &lexicon, PunctuationCheck());
  ExpectGolden("sample_full_check.golden", FormatMarks(full));
  ExpectGolden("sample_punctuation.golden", FormatMarks(punct));
  const Match f = MatchFaults(full, false), p = MatchFaults(punct, true);
  for (size_t i = 0; i < std::size(kFaults); ++i) {
    EXPECT_TRUE(f.found[i]) << kFaults[i].page << " " << kFaults[i].word;
    if (kFaults[i].punctuation) {
      EXPECT_TRUE(p.found[i]) << kFaults[i].page << " " << kFaults[i].word;
    }
  }
  EXPECT_EQ(f.false_marks, 3);  // the test lexicon's suspect 纸商, on pages 2 and 8
  EXPECT_EQ(p.false_marks, 0);
}

// The box of a mark from the page cells themselves: each byte's cell carries the character,
// the first cell's x is the box's left, the Baseline in force its top.
void ExpectOnItsCells(const PageMemory& memory, PageFileKind kind, const MarkRecord& m) {
  const bool origin = ReadersUseOrigin(kind);
  const int ox = origin ? memory.origin_x() : 0, oy = origin ? memory.origin_y() : 0;
  std::string text;
  int32_t last_cell = -1;
  for (size_t i = 0; i < m.word.size(); ++i) {
    if (m.pos[i] == last_cell) continue;
    last_cell = m.pos[i];
    ASSERT_GE(m.pos[i], 0);
    const uint16_t code = memory.WordAtByte(static_cast<size_t>(m.pos[i]) + 2);
    CodeText t = CodeToText(code, kind);
    text.append(t.bytes, t.length);
  }
  EXPECT_EQ(text, m.word);
  EXPECT_EQ(m.rect.left, memory.WordAtByte(static_cast<size_t>(m.pos[0])) - ox);
  const int32_t baseline = CPageTextReader::FindLineStart(memory, m.pos[0]);
  EXPECT_EQ(m.rect.top, memory.WordAtByte(static_cast<size_t>(baseline) + 2) - oy);
  EXPECT_EQ(m.rect.bottom - m.rect.top, 108);
  EXPECT_EQ(m.page, m.printedPage - 1);  // page n carries printed number n
}

TEST(CheckerSample, RealLexiconFindsEveryPlantedFaultInEveryKind) {
  ASSERT_TRUE(KorvInit(QUORVEX_DATA_DIR).ok());
  KorvCheckLexicon lexicon;
  for (int speed : {0, 1}) {
    for (const Sample& s : kSamples) {
      SCOPED_TRACE(s.name + " speed " + std::to_string(speed));
      const PageMemory memory = LoadSample(s);
      CheckerSettings settings = FullCheck();
      settings.lexicon.checkSpeed = speed;
      const MarkBlock full = RunCheck(memory, s.kind, &lexicon, settings);
      const Match f = MatchFaults(full, false);
      for (size_t i = 0; i < std::size(kFaults); ++i) {
        ASSERT_TRUE(f.found[i]) << kFaults[i].page << " " << kFaults[i].word;
        ExpectOnItsCells(memory, s.kind, *f.found[i]);
      }
      // Quick checking marks nothing else; normal checking adds a few suspects per chapter,
      // words of the crafts the general word list does not know.
      EXPECT_LE(f.false_marks, speed == 0 ? 0 : 25);
      if (speed == 0) {
        // A checker given no lexicon asks the library itself.
        EXPECT_EQ(RunCheck(memory, s.kind, nullptr, settings), full);
        const Match p = MatchFaults(RunCheck(memory, s.kind, &lexicon, PunctuationCheck()), true);
        EXPECT_EQ(p.false_marks, 0);
      }
    }
  }
}

TEST(CheckerSample, SavedWordIsNoSuspectInTheNextRun) {
  const PageMemory memory = LoadSample(kSamples[0]);
  quorvex::testing::TempDir temp;
  const std::string user_lib = temp.Write("apr/user.lib", "");
  auto suspects_of = [](const MarkBlock& b, const std::string& word) {
    int n = 0;
    for (const MarkRecord& r : b.records) n += r.word == word && r.markClass == 2 ? 1 : 0;
    return n;
  };
  // The test lexicon, which reads the user lexicon at every check as the real one does.
  FakeLexicon fake;
  FillTestLexicon(fake);
  fake.SetUserLexicon(user_lib);
  const std::string word = Gbk("纸商");
  EXPECT_GT(suspects_of(RunCheck(memory, 0, &fake, FullCheck()), word), 0);
  Status status;
  ASSERT_EQ(AppendToUserLib(user_lib, {word}, &status), UserLibAppend::Appended);
  EXPECT_EQ(suspects_of(RunCheck(memory, 0, &fake, FullCheck()), word), 0);

  // The real lexicon, on a program folder of its own.
  quorvex::testing::TempDir folder;
  for (const char* f : {"cz/words.lex", "cz/english.lex", "cz/punct.lex"}) {
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/" + f, &bytes).ok()) << f;
    folder.Write(f, bytes);
  }
  std::filesystem::create_symlink(std::string(QUORVEX_DATA_DIR) + "/cz/zh_CN.lm", folder.File("cz/zh_CN.lm"));
  const std::string real_lib = folder.Write("apr/user.lib", "");
  ASSERT_TRUE(KorvInit(folder.path()).ok());
  KorvCheckLexicon real;
  CheckerSettings settings = FullCheck();
  settings.lexicon.checkSpeed = 1;
  const MarkBlock before = RunCheck(memory, 0, &real, settings);
  std::string suspect;
  for (const MarkRecord& r : before.records) {
    if (r.markClass == 2) {
      suspect = r.word;
      break;
    }
  }
  ASSERT_FALSE(suspect.empty()) << "the normal speed marks some suspect in the sample";
  ASSERT_EQ(AppendToUserLib(real_lib, {suspect}, &status), UserLibAppend::Appended);
  EXPECT_EQ(suspects_of(RunCheck(memory, 0, &real, settings), suspect), 0) << gbk::ToUtf8(suspect);
  EXPECT_GT(suspects_of(before, suspect), 0);

  // An unreadable user lexicon: the run goes on and marks what it finds.
  ASSERT_TRUE(::unlink(real_lib.c_str()) == 0);
  folder.MakeDir("apr/user.lib");
  const MarkBlock after = RunCheck(memory, 0, &real, settings);
  EXPECT_GT(after.header.errors, 0);
  ASSERT_TRUE(KorvInit(QUORVEX_DATA_DIR).ok());
}

}  // namespace
}  // namespace quorvex
