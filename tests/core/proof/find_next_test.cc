// CProofChecker::FindNext over scripted segments: every occurrence once, in order, in either
// letter case and only on character boundaries, the caret box and the mark of each, and a
// position that never moves back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <set>

#include "page/page_file.h"
#include "platform/file_io.h"
#include "proof/page_text_segments.h"
#include "proof/proof_checker.h"
#include "tests/support/checker_run.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::CheckerRun;
using testing::Gbk;
using testing::ScriptedSegment;


// Every hit of `text` from the checker's position to the end.
std::vector<CProofChecker::FindHit> FindAll(CProofChecker& checker, const std::string& text) {
  std::vector<CProofChecker::FindHit> hits;
  CProofChecker::FindHit hit;
  int32_t last = checker.cur_pos();
  for (int guard = 0; guard < 100000 && checker.FindNext(text, &hit) == 1; ++guard) {
    EXPECT_GT(checker.cur_pos(), last) << "the position went back or stood still";
    last = checker.cur_pos();
    hits.push_back(hit);
  }
  return hits;
}

TEST(FindNextTest, EveryOccurrenceOnceInEitherCaseAndOnlyOnCharacterBoundaries) {
  // Cells of 4 bytes from each segment's first offset; the second segment holds two hits, so
  // the search reads it again from its start and must not find the first one twice.
  // "啊" is B0 A1: the bytes A1 B0 of "啊啊" are no character of that text.
  CheckerRun run(CheckKind::Full, {
                                      {Gbk("x abc y"), 100},
                                      {"", 200},
                                      {Gbk("甲Abc乙ABCd"), 300},
                                      {"\xB0\xA1\xB0\xA1" + Gbk("啊"), 500},
                                  });
  std::vector<CProofChecker::FindHit> hits = FindAll(*run.checker, "abc");
  ASSERT_EQ(hits.size(), 3u);
  const int32_t firsts[] = {100 + 2 * 4, 300 + 1 * 4, 300 + 5 * 4};
  for (size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(i);
    const MarkRecord& m = hits[i].mark;
    EXPECT_EQ(m.FirstPos(), firsts[i]);
    EXPECT_EQ(m.word, "ABC");  // the search string as the upper-case comparison found it
    EXPECT_EQ(m.markClass, ClassValue(MarkClass::Suspect));
    EXPECT_EQ(m.valid, 1);
    EXPECT_EQ(m.flags, 0);
    EXPECT_EQ(hits[i].x, m.rect.left);
    EXPECT_EQ(hits[i].y, m.rect.top);
    EXPECT_EQ(m.caretX, hits[i].x);
    EXPECT_EQ(hits[i].width, 3 * 54);  // three one-byte characters
    EXPECT_EQ(hits[i].height, 108);
    EXPECT_EQ(hits[i].page, m.page);
  }
  EXPECT_EQ(hits[1].mark.charIndex, 1);
  EXPECT_EQ(hits[2].mark.charIndex, 5);
  EXPECT_EQ(hits[1].mark.sentence, Gbk("甲Abc乙ABCd"));
  EXPECT_EQ(hits[1].mark.stepStart, 300);

  // At the end: -1, and again -1; restarted from the top, the same hits again.
  CProofChecker::FindHit hit;
  EXPECT_EQ(run.checker->FindNext("abc", &hit), -1);
  EXPECT_EQ(run.checker->FindNext("abc", &hit), -1);
  run.checker->SetFindPosition(0);
  EXPECT_EQ(FindAll(*run.checker, "abc").size(), 3u);

  // A two-byte character is found on its boundary, never across two characters.
  run.checker->SetFindPosition(0);
  EXPECT_TRUE(FindAll(*run.checker, "\xA1\xB0").empty());
  run.checker->SetFindPosition(0);
  std::vector<CProofChecker::FindHit> ah = FindAll(*run.checker, Gbk("啊"));
  ASSERT_EQ(ah.size(), 3u);
  EXPECT_EQ(ah[1].mark.FirstPos(), 504);
}

TEST(FindNextTest, AWrappedHitIsAtLeastOneCharacterWideAndALongStringIsCutForTheMark) {
  // The second character of "甲乙" stands at the start of the next line.
  ScriptedSegment wrapped{Gbk("甲乙"), 100};
  wrapped.rects = {{500, 200, 608, 308}, {500, 200, 608, 308}, {100, 400, 208, 508}, {100, 400, 208, 508}};
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += Gbk("字");  // 80 bytes
  CheckerRun run(CheckKind::Full, {wrapped, {long_text, 200}});
  CProofChecker::FindHit hit;
  ASSERT_EQ(run.checker->FindNext(Gbk("甲乙"), &hit), 1);
  EXPECT_EQ(hit.x, 500);
  EXPECT_EQ(hit.width, 108);  // the last box lies left of the first
  EXPECT_EQ(hit.height, 308);
  EXPECT_EQ(hit.mark.rect, (PageRect{500, 200, 608, 308}));  // the box stops at the wrap

  ASSERT_EQ(run.checker->FindNext(long_text.substr(0, 70), &hit), 1);
  EXPECT_EQ(hit.mark.word, long_text.substr(0, 62));  // whole characters before byte 62
  EXPECT_EQ(hit.mark.FirstPos(), 200);
}

// On the bundled samples of every kind, through the page-text reader: every occurrence of a
// common character, as a walk of the same segments finds them, once and in order; and cut-off
// copies of the files end the search without reading past their end.
TEST(FindNextTest, OnTheSamplesOfEveryKindEveryOccurrenceOnceInOrder) {
  const char* names[] = {"sample.s2",     "sample_k1.s2", "sample_k2.s72", "sample_k3.ps2",
                         "sample_k4.s92", "sample_k5.s2", "sample_k6.s2",  "sample_k7.mps"};
  const std::string de = Gbk("的");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/" + name, &bytes).ok());
    const PageFileKind kind = DetectFileKind(bytes, name);
    const PageMemory memory(bytes);

    // The walk: every segment from the header on, every occurrence on a character boundary.
    std::set<int32_t> expected;
    PageTextSegments segments(memory, kind);
    TextSegment seg;
    for (int32_t o = GetHeaderSize(kind); o < static_cast<int32_t>(memory.data_size());) {
      SegmentRequest request;
      request.offset = o;
      segments.Extract(request, &seg);
      for (size_t at = seg.text.find(de); at != std::string::npos; at = seg.text.find(de, at + 1)) {
        size_t i = 0;
        while (i < at) i += gbk::CharLengthLoose(seg.text, i);
        if (i == at && seg.offsets[at] >= 0) expected.insert(seg.offsets[at]);
      }
      o = seg.next > o ? seg.next : o + 4;
    }
    ASSERT_GT(expected.size(), 3u);

    CProofChecker checker(memory, kind, 0, CProofChecker::Services());
    std::vector<int32_t> found;
    for (const CProofChecker::FindHit& hit : FindAll(checker, de)) found.push_back(hit.mark.FirstPos());
    EXPECT_EQ(found, std::vector<int32_t>(expected.begin(), expected.end()));

    for (size_t cut : {bytes.size() / 3, bytes.size() / 2 + 1, bytes.size() - 3}) {
      const PageMemory part(bytes.substr(0, cut));
      CProofChecker cut_checker(part, kind, 0, CProofChecker::Services());
      EXPECT_LE(FindAll(cut_checker, de).size(), expected.size());
    }
  }
}

}  // namespace
}  // namespace quorvex
