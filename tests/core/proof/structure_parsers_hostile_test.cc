// Hostile page text through the parsers of the repeated-sentence, numbering, leader-order,
// contents and title checks: random bytes drawn mostly from the bytes those parsers look for
// (digits, brackets, dots, blanks, the ellipsis, caption and heading words), cut anywhere,
// even inside a two-byte character. Nothing may read outside the text (the sanitizer build
// runs this too) and every result keeps its bounds.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/checker_run.h"

namespace quorvex {
namespace {

using testing::CheckerRun;
using testing::ScriptedSegment;

std::string RandomText(std::mt19937& rng, size_t max_len) {
  static const std::string pieces[] = {"\xA1\xAD", "\xA3\xA8", "\xA3\xA9", "\xA3\xB1", "\xB5\xDA", "\xD5\xC2", "\xCD\xBC",
                                       "\xB1\xED", "\xCA\xBD", "\xA1\xAA", "\xA1\xA2", "\xD2\xBB", "\xA1\xA1", "\xA1\xA3",
                                       "-", ".", "(", ")", " ", "1", "9", "0", "\r", "\n", std::string(1, '\0'), "\xB0", "a"};
  std::uniform_int_distribution<size_t> len(0, max_len), pick(0, std::size(pieces) - 1), byte(0, 255);
  std::string t;
  const size_t n = len(rng);
  while (t.size() < n) {
    if (rng() % 8 == 0) t += static_cast<char>(byte(rng));
    else t += pieces[pick(rng)];
  }
  t.resize(std::min(t.size(), TextSegment::kMaxLength));
  return t;
}

TEST(StructureParsersHostile, NeverReadOutsideTheText) {
  std::mt19937 rng(20261219);
  for (int i = 0; i < 3000; ++i) {
    const std::string t = RandomText(rng, i % 10 == 0 ? 511 : 40);
    std::string title;
    size_t a = 0, b = 0;
    CProofChecker::ExtractTitleText(t, &title, &a, &b);
    EXPECT_LE(title.size(), t.size());
    EXPECT_LE(b, t.size());
    int32_t page = 0;
    if (CProofChecker::ParseContentsLine(t, &page, &a, &b, 0)) {
      EXPECT_LE(a, b);
      EXPECT_LE(b, t.size());
    }
    EXPECT_GE(CProofChecker::ParsePageNumber(t), 0);
    const int level = CProofChecker::TitleLevel(t);
    EXPECT_TRUE(level == 0 || (level >= 1 && level <= 5) || (level >= 11 && level <= 16) || level == 21) << level;
    for (int type = 2; type <= 4; ++type) {
      Caption c;
      if (CProofChecker::ParseCaption(type, t, &c)) {
        EXPECT_LE(c.start, c.end);
        EXPECT_LE(c.end, t.size());
      }
    }
    size_t len = 0;
    EXPECT_GE(CProofChecker::ParseNumber(t, 0, t.size(), &len), 0);
    EXPECT_LE(len, t.size());
  }
}

TEST(StructureParsersHostile, ChecksOverHostileSegments) {
  std::mt19937 rng(7);
  std::vector<ScriptedSegment> s;
  for (int i = 0; i < 200; ++i) s.push_back({.text = RandomText(rng, 120), .first = 100 + 600 * i});
  s.push_back(s[3]);
  s.back().first = 100 + 600 * 200;
  const std::vector<std::string> leaders = {"\xB5\xDA", "1", "\xA1\xAD", "\xB0"};
  for (CheckKind kind : {CheckKind::RepeatedSentences, CheckKind::Numbering, CheckKind::LeaderOrder}) {
    CheckerRun run(kind, s, leaders);
    for (const MarkRecord& m : run.Marks()) {
      EXPECT_LE(m.word.size(), 63u);
      EXPECT_LE(m.sugg[0].size(), 63u);
    }
  }
  std::vector<MarkRecord> table;
  { CheckerRun(CheckKind::ContentsPrepass, s, {}, &table).Marks(); }
  CheckerRun check(CheckKind::Contents, s, {}, &table);
  check.Marks();
  OptionalMarkBlock results;
  check.checker->FlushContentsMarks(results);
  std::vector<MarkRecord> titles;
  CheckerRun t(CheckKind::Titles, s, {}, &titles);
  t.Marks();
  t.checker->FlushTitleMarks(results);
  if (results)
    for (const MarkRecord& m : results->records) EXPECT_LE(m.word.size(), 63u);
}

}  // namespace
}  // namespace quorvex
