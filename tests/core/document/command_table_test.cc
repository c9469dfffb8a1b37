// The command table and the routing of document-window commands between the three panes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/child_frame_layout.h"
#include "document/command_table.h"

namespace quorvex {
namespace {

constexpr Pane P = Pane::kPage, S = Pane::kSource, R = Pane::kReport;

TEST(CommandTableTest, OneEntryPerIdInOrderAndTheKeyTableHasItsFiftyFourKeys) {
  std::set<std::string> keys;
  int key_count = 0;
  int previous = 0;
  for (const CommandSpec& c : CommandTable()) {
    EXPECT_GT(c.id, previous) << c.id;
    previous = c.id;
    EXPECT_EQ(FindCommand(c.id), &c);
    for (const char* k : c.keys) {
      if (!k) continue;
      ++key_count;
      EXPECT_TRUE(keys.insert(k).second) << "key used twice: " << k;
    }
    // A pane that passes an update handler on also passes the command on.
    EXPECT_EQ(c.update_forwarded_by & ~c.forwarded_by, 0) << c.id;
  }
  EXPECT_EQ(key_count, 54);
  EXPECT_EQ(FindCommand(12345), nullptr);
  EXPECT_STREQ(FindCommand(cmd::kFindInSource)->text, "查找(小样中)");
  EXPECT_STREQ(FindCommand(cmd::kFileOpen)->keys[0], "Ctrl+O");
  EXPECT_TRUE(IsPlainCharacterKey("+"));
  EXPECT_FALSE(IsPlainCharacterKey("F8"));
}

TEST(CommandTableTest, CommandsReachTheirOwnerFromEveryPaneThatListsThem) {
  const CommandRoute page{CommandRoute::kPane, P}, source{CommandRoute::kPane, S}, report{CommandRoute::kPane, R};
  const CommandRoute on{};  // to the document, the frame and the application
  struct Case {
    int id;
    CommandRoute from_page, from_source, from_report;
  } cases[] = {
      {cmd::kFirstPage, page, page, page},          // chosen in the source text: the page view acts
      {cmd::kCheckCurrentFile, page, page, page},   // F8 from the report pane
      {cmd::kFindInSource, source, source, source}, // from the page view: the source-text view acts
      {cmd::kCloseSource, source, source, source},
      {cmd::kFindInPage, page, source, page},       // the source-text view finds in its own text
      {cmd::kReportExit, page, on, page},           // the report pane's button
      {cmd::kEditCopy, source, source, on},         // the page view passes editing on
      {cmd::kFileSave, on, source, on},             // the document's save; the source text saves itself
      {cmd::kFileSaveAs, on, source, on},           // saves the source text under another name
      {cmd::kHistoryPush, on, source, on},          // the caret history of the source text
      {cmd::kHistoryPop, on, source, on},
      {cmd::kKeyUp, page, source, report},          // list and caret keys stay in their pane
      {cmd::kFileOpen, on, on, on},
      {cmd::kWindowCascade, on, on, on},
      {99999, on, on, on},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(RouteCommand(P, c.id), c.from_page);
    EXPECT_EQ(RouteCommand(S, c.id), c.from_source);
    EXPECT_EQ(RouteCommand(R, c.id), c.from_report);
  }
}

TEST(CommandTableTest, UpdateHandlersArePassedOnOnlyWhereListed) {
  const UpdateRoute ask_page{UpdateRoute::kAskPane, P}, ask_source{UpdateRoute::kAskPane, S};
  const UpdateRoute enabled_page{UpdateRoute::kEnabled, P};
  const UpdateRoute disabled_source{UpdateRoute::kDisabled, S};
  struct Case {
    int id;
    UpdateRoute from_page, from_source, from_report;
  } cases[] = {
      {cmd::kPrevPage, ask_page, enabled_page, ask_page},           // no paging update in the source view
      {cmd::kNextMark, ask_page, ask_page, ask_page},
      {cmd::kClearCurrentMark, ask_page, disabled_source, ask_page},
      {cmd::kToggleMarkColor, ask_page, disabled_source, ask_page},
      {cmd::kAddNewWord, enabled_page, disabled_source, enabled_page},
      {cmd::kCloseSource, ask_source, ask_source, ask_source},      // enabled as the source view says
      {cmd::kOpenOtherSource, {UpdateRoute::kEnabled, S}, {UpdateRoute::kEnabled, S}, {UpdateRoute::kEnabled, S}},
      {cmd::kCheckTitles, ask_page, ask_page, ask_page},
      {cmd::kBatchCheck, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(RouteUpdate(P, c.id), c.from_page);
    EXPECT_EQ(RouteUpdate(S, c.id), c.from_source);
    EXPECT_EQ(RouteUpdate(R, c.id), c.from_report);
  }
}

TEST(ChildFrameLayoutTest, CreationAndLayoutRulesAndTheSplitterThatHidesASmallPane) {
  EXPECT_EQ(CreationLayout(1000, 700, false), (FrameLayout{{1300, 10}, {1000, 10}}));
  EXPECT_EQ(CreationLayout(1000, 700, true), (FrameLayout{{700, 10}, {1000, 10}}));
  struct Case {
    bool report, source;
    FrameLayout expected;
  } cases[] = {
      {true, true, {{600, 5}, {800, 10}}},
      {true, false, {{600, 5}, {1600, 5}}},
      {false, true, {{1500, 5}, {800, 10}}},
      {false, false, {{1500, 5}, {1600, 5}}},
  };
  for (const Case& c : cases) EXPECT_EQ(LayoutAllFramesRule(1200, 900, c.report, c.source), c.expected);
  EXPECT_EQ(LayoutAllFramesRule(1201, 901, true, true), (FrameLayout{{600, 5}, {800, 10}}));

  struct Split {
    PaneExtent first;
    int total;
    SplitSizes expected;
  } splits[] = {
      {{1300, 10}, 700, {700, 0}},    // the report row out of sight at creation
      {{700, 10}, 700, {700, 0}},     // also when the report is wanted at start
      {{700, 10}, 900, {700, 196}},   // the window grew: the report row gets the rest less the bar
      {{700, 10}, 712, {712, 0}},     // less than the second pane's minimum left: hidden
      {{600, 5}, 900, {600, 296}},
      {{3, 5}, 900, {0, 896}},        // an ideal below the minimum: the first pane is hidden
  };
  for (const Split& s : splits) EXPECT_EQ(DistributeSplit(s.first, s.total, 4), s.expected) << s.total;
}

}  // namespace
}  // namespace quorvex
