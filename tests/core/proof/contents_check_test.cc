/*
 * Tests how contents lines are matched with the headings of the body text. The static parsers are
 * tested on single lines first, for the title and the page number. RunContents then drives the
 * checker over scripted segments: a pre-pass fills a table of entries, a second run over the same
 * segments compares headings with it, and FlushContentsMarks turns the outcome into marks. The
 * table is all that passes between the two runs, so their order matters.
 */
#include <gtest/gtest.h>

#include "tests/support/checker_run.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::CheckerRun;
using testing::Gbk;
using testing::ScriptedSegment;

// Blanks are dropped from the title and a leading bracketed number such as （一） is skipped, while
// 1.2 stays. The title ends before the page number, the leader or a later opening bracket. Even
// when the result is false, the title holds what was gathered.
TEST(ContentsCheck, ExtractTitleText) {
  struct Case {
    const char* text;
    bool ok;
    const char* title;
  } cases[] = {
      {"第一章 总论 12………", true, "第一章总论"},
      {"第一章 总论………12", true, "第一章总论"},
      {"（一）总则………3", true, "总则"},
      {"（1）总则………3", true, "总则"},
      {"１）总则………3", true, "总则"},
      {"1.2 Scope 概述 5………", true, "1.2Scope概述"},
      {"第一章 总论（上）", true, "第一章总论"},
      {"第一章 总论", false, "第一章总论"},  // the walk reached the end of the text
      {"………12", false, "12"},
      {"   ", false, ""},
  };
  for (const Case& c : cases) {
    std::string title;
    size_t start = 0, end = 0;
    EXPECT_EQ(CProofChecker::ExtractTitleText(Gbk(c.text), &title, &start, &end), c.ok) << c.text;
    EXPECT_EQ(title, Gbk(c.title)) << c.text;
  }
}

// A number counts as the page only between title and leader: 12 is read from "总论 12………", but
// "总论………12" is found with 0x70FF. The ten-digit number gives 0x70FF too.
TEST(ContentsCheck, ParseContentsLine) {
  struct Case {
    const char* text;
    bool found;
    int32_t page;
  } cases[] = {
      {"第一章 总论 12………", true, 12},
      {"第一章 总论………12", true, 0x70FF},
      {"………12", false, 0x70FF},
      {"第一章 总论 12", false, 0x70FF},
      {"第一章 总论 1234567890………", true, 0x70FF},
  };
  for (const Case& c : cases) {
    // Starting from 0 shows that a line not found still has its page set to 0x70FF.
    int32_t page = 0;
    size_t t = 0, e = 0;
    EXPECT_EQ(CProofChecker::ParseContentsLine(Gbk(c.text), &page, &t, &e, 0), c.found) << c.text;
    EXPECT_EQ(page, c.page) << c.text;
  }
}

struct Outcome {
  std::vector<MarkRecord> table;
  OptionalMarkBlock results;
};

// The pre-pass over the contents lines, then the contents check over the whole text (contents
// lines first, body segments far from them), then the finish. A page memory without pages
// gives every offset the printed page 1.
Outcome RunContents(const std::vector<std::string>& contents, const std::vector<std::string>& body) {
  std::vector<ScriptedSegment> s;
  for (size_t i = 0; i < contents.size(); ++i) s.push_back({.text = Gbk(contents[i]), .first = 100 + 200 * static_cast<int32_t>(i)});
  for (size_t i = 0; i < body.size(); ++i) s.push_back({.text = Gbk(body[i]), .first = 5000 + 1000 * static_cast<int32_t>(i)});
  Outcome o;
  {
    CheckerRun pre(CheckKind::ContentsPrepass, s, {}, &o.table);
    EXPECT_TRUE(pre.Marks().empty());
  }
  CheckerRun check(CheckKind::Contents, s, {}, &o.table);
  EXPECT_TRUE(check.Marks().empty());
  check.checker->FlushContentsMarks(o.results);
  return o;
}

TEST(ContentsCheck, EntriesAndHeadings) {
  struct Case {
    const char* name;
    std::vector<std::string> contents, body;
    // An entry whose heading stands on another page gets 2 and each such heading 0x40; an entry
    // without a heading gets 0x20. Words keep the blank that the extracted title loses.
    std::vector<std::pair<const char*, int32_t>> marks;  // word, flags
  } cases[] = {
      {"found on its page", {"第一章 总论 1………"}, {"第一章 总论"}, {}},
      {"found on a wrong page", {"第一章 总论 2………"}, {"第一章 总论"}, {{"第一章 总论", 2}, {"第一章 总论", 0x40}}},
      {"never found", {"第一章 总论 1………"}, {"第二章 方法"}, {{"第一章 总论", 0x20}}},
      {"no page: found anywhere", {"第一章 总论………1"}, {"第一章 总论"}, {}},
      {"no page and never found", {"第一章 总论………1"}, {"引言"}, {{"第一章 总论", 0x20}}},
      {"the heading's title ends at its bracket", {"第一章 总论 1………"}, {"第一章 总论（上）"}, {}},
      {"two headings on a wrong page: both marked",
       {"第一章 总论 2………"},
       {"第一章 总论", "第一章 总论"},
       {{"第一章 总论", 2}, {"第一章 总论", 0x40}, {"第一章 总论", 0x40}}},
  };
  for (const Case& c : cases) {
    Outcome o = RunContents(c.contents, c.body);
    std::vector<std::pair<std::string, int32_t>> got, want;
    // Without marks the results may stay unset; got is then empty, as such a case wants.
    if (o.results)
      for (const MarkRecord& m : o.results->records) got.emplace_back(m.word, m.flags);
    for (auto [w, f] : c.marks) want.emplace_back(Gbk(w), f);
    EXPECT_EQ(got, want) << c.name;
    if (o.results) {
      EXPECT_EQ(o.results->header.suspects, static_cast<uint16_t>(o.results->count())) << c.name;
    }
  }
}

TEST(ContentsCheck, EntryAndHeadingLinkEachOther) {
  Outcome o = RunContents({"第一章 总论 2………"}, {"第一章 总论"});
  ASSERT_TRUE(o.results);
  ASSERT_EQ(o.results->count(), 2);
  const MarkRecord& entry = o.results->records[0];
  const MarkRecord& heading = o.results->records[1];
  // A link holds the segStart of the other record, not its index in the block.
  EXPECT_EQ(entry.link, heading.segStart);
  EXPECT_EQ(heading.link, entry.segStart);
  EXPECT_EQ(heading.isBodyHeading, 1);
  EXPECT_EQ(entry.tocPage, 2);
}

TEST(ContentsCheck, EmptyTableLeavesResults) {
  std::vector<MarkRecord> table;
  CheckerRun run(CheckKind::Contents, {{.text = Gbk("第一章 总论"), .first = 100}}, {}, &table);
  OptionalMarkBlock none;
  run.checker->FlushContentsMarks(none);
  EXPECT_FALSE(none);
}

}  // namespace
}  // namespace quorvex
