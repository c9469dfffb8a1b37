// Locating the marks of the full check and of the punctuation check of every sample kind in
// the sample's source text (.fbd), and one-step corrections of the planted wrong words there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/correction_suggestions.h"
#include "editor/source_editor.h"
#include "editor/source_locate.h"
#include "lexicon/korv_api.h"
#include "page/page_file.h"
#include "platform/file_io.h"
#include "proof/document_marks.h"
#include "proof/korv_check_lexicon.h"
#include "proof/proof_checker.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

// Proof-checks the page file of each sample and has a SourceLocator select every reported mark in
// the matching .fbd text, which is loaded into a SourceEditor. RunCheck collects the marks; the
// selected bytes are then compared with the mark's word in the spelling that SourceForm derives
// for the selected offset. The second test goes one step further, replaces the selection by the
// first suggestion and compares the whole text with a plain string edit. Both tests need KorvInit
// to succeed before they build the lexicon. A samples directory named in the environment wins over
// the built-in one unless it is empty.
std::string SamplesDir() {
  const char* env = std::getenv("QUORVEX_SAMPLES_DIR");
  return env && *env ? env : std::string(QUORVEX_DATA_DIR) + "/samples";
}

struct Sample {
  const char* name;
  const char* source;
  PageFileKind kind;
};
const Sample kSamples[] = {{"sample.s2", "sample.fbd", 0},       {"sample_k1.s2", "sample_k1.fbd", 1},
                           {"sample_k2.s72", "sample_k2.fbd", 2}, {"sample_k3.ps2", "sample_k3.fbd", 3},
                           {"sample_k4.s92", "sample_k4.fbd", 4}, {"sample_k5.s2", "sample_k5.fbd", 5},
                           {"sample_k6.s2", "sample_k6.fbd", 6},  {"sample_k7.mps", "sample_k7.fbd", 7}};

// Drains a new checker into a list. The settings have to be complete before the checker is built,
// because the services are moved into it.
std::vector<MarkRecord> RunCheck(const PageMemory& memory, PageFileKind kind, CheckLexicon* lexicon, int check_kind) {
  CProofChecker::Services services;
  services.lexicon = lexicon;
  services.settings.checkKind = static_cast<uint16_t>(check_kind);
  services.settings.optionChkChar = true;
  services.settings.lexicon.checkSpeed = 0;
  CProofChecker checker(memory, kind, 0, std::move(services));
  checker.ResetMarkQueue();
  std::vector<MarkRecord> out;
  // The guard bounds the loop at a million marks, so a checker that never reports its end cannot
  // hang the test. A negative class ends the list, class 0 is skipped, and a positive class is
  // kept.
  for (int guard = 0; guard < 1000000; ++guard) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) out.push_back(m);
  }
  return out;
}

// The word as the source text writes it: the page text folds full-width ASCII forms.
std::string SourceForm(const std::string& word, const std::string& source, TextOffset at) {
  // The offset must not be negative: converted to size_t it would lie beyond the text and compare
  // would throw. The caller asserts this first.
  if (source.compare(static_cast<size_t>(at), word.size(), word) == 0) return word;
  std::string wide;
  for (char c : word) {
    // Bytes 0x21 to 0x7E become a 0xA3 pair: 'A' (0x41) turns into 0xA3 0xC1. The unsigned casts
    // keep high bytes, negative in a signed char, out of the wrong branch.
    if (static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F) {
      wide += '\xA3';
      wide += static_cast<char>(c + 0x80);
    } else {
      wide += c;
    }
  }
  return wide;
}

// Where the page text and the source text differ (FAULTS.md).
bool SourceDiffers(const MarkRecord& m) {
  return m.sentence.find(Gbk("按步就班")) != std::string::npos ||
         m.sentence.find(Gbk("一年到头手都是蓝的")) != std::string::npos;
}

TEST(LocateSamples, EveryMarkOfTheFullAndPunctuationChecksInEveryKind) {
  ASSERT_TRUE(KorvInit(QUORVEX_DATA_DIR).ok());
  KorvCheckLexicon lexicon;
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.name);
    std::string page_bytes, source;
    ASSERT_TRUE(ReadFileToString(SamplesDir() + "/" + s.name, &page_bytes).ok());
    ASSERT_TRUE(ReadFileToString(SamplesDir() + "/" + s.source, &source).ok());
    const PageMemory memory(page_bytes);
    SourceEditor editor;
    editor.SetFontMetrics(8, 16);
    editor.SetClientSize(640, 480);
    ASSERT_TRUE(editor.SetText(source).ok());
    SourceLocator locator;
    const NormalisedText normalised = NormaliseSource(source);
    // Both counters run over the two check kinds together and count marks, not distinct words, so
    // a word reported by both checks adds two.
    int located = 0, unique = 0;
    for (int check_kind : {0, 1}) {
      const std::vector<MarkRecord> marks = RunCheck(memory, s.kind, &lexicon, check_kind);
      ASSERT_FALSE(marks.empty());
      for (const MarkRecord& m : marks) {
        SCOPED_TRACE(m.word + " in " + m.sentence);
        const auto r = locator.LocateMarkInSource(editor, m);
        ASSERT_TRUE(r.selected);
        CLocateCandidates plain;
        // The candidate list is new for each mark, so the comparison covers this mark's scores
        // alone. The normalised text can be shared because nothing edits the source here.
        ScoreMarkInText(normalised, m, &plain);
        EXPECT_EQ(locator.candidates().all(), plain.all()) << "the index scores as phrase by phrase";
        const TextOffset at = editor.SelectionStart();
        ASSERT_GE(at, 0) << locator.candidates()[0].m_start << " " << locator.candidates()[0].m_end;
        std::string selected;
        ASSERT_TRUE(editor.GetSelectionText(&selected).ok());
        // These marks must still be selected and scored alike, but their words cannot be compared
        // with the source, so they count as neither located nor unique.
        if (SourceDiffers(m)) continue;
        // A sentence cut by a colon between digits spans two phrases and is placed by its windows.
        EXPECT_GT(locator.candidates()[0].m_nScore, 0);
        const std::string form = SourceForm(m.word, source, at);
        EXPECT_EQ(selected, form);
        // A word that stands once in the source has one right place.
        const size_t only = source.find(form);
        // The second search starts one byte after the first hit, so even an overlapping repeat
        // rules the word out.
        if (only != std::string::npos && source.find(form, only + 1) == std::string::npos) {
          EXPECT_EQ(at, static_cast<TextOffset>(only));
          ++unique;
        }
        ++located;
      }
    }
    EXPECT_GT(located, 10);
    EXPECT_GE(unique, 5) << "the planted wrong words stand once each";
  }
}

TEST(LocateSamples, OneStepCorrectionOfEachPlantedWrongWord) {
  ASSERT_TRUE(KorvInit(QUORVEX_DATA_DIR).ok());
  KorvCheckLexicon lexicon;
  const Sample& s = kSamples[0];
  std::string page_bytes, source;
  ASSERT_TRUE(ReadFileToString(SamplesDir() + "/" + s.name, &page_bytes).ok());
  ASSERT_TRUE(ReadFileToString(SamplesDir() + "/" + s.source, &source).ok());
  const PageMemory memory(page_bytes);
  const std::vector<MarkRecord> marks = RunCheck(memory, s.kind, &lexicon, 0);
  struct Fix {
    const char* wrong;
    const char* right;
  } fixes[] = {{"迫不急待", "迫不及待"}, {"谈笑风声", "谈笑风生"}, {"走头无路", "走投无路"},
               {"一股作气", "一鼓作气"}, {"再接再励", "再接再厉"}};
  for (const Fix& f : fixes) {
    SCOPED_TRACE(f.wrong);
    const MarkRecord* mark = nullptr;
    for (const MarkRecord& m : marks) {
      // Without a break the last mark with this word is the one used.
      if (m.word == Gbk(f.wrong)) mark = &m;
    }
    ASSERT_NE(mark, nullptr);
    // Each word gets its own editor on the unchanged source, so an earlier correction cannot shift
    // or hide a later one.
    SourceEditor editor;
    editor.SetFontMetrics(8, 16);
    editor.SetClientSize(640, 480);
    ASSERT_TRUE(editor.SetText(source).ok());
    SourceLocator locator;
    ASSERT_TRUE(locator.LocateMarkInSource(editor, *mark).selected);
    ASSERT_EQ(mark->sugg[0], Gbk(f.right));
    ASSERT_TRUE(ReplaceSelection(editor, mark->sugg[0]).ok());
    std::string expected = source;
    // This edits the first occurrence, so the locator must have selected that one. The word has to
    // be in the source, since replace throws on npos.
    expected.replace(source.find(Gbk(f.wrong)), Gbk(f.wrong).size(), Gbk(f.right));
    EXPECT_EQ(editor.store().Text(), expected) << "exactly that word changed";
  }
}

}  // namespace
}  // namespace quorvex
