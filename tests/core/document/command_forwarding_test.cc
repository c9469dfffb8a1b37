// The forwarding of document-window commands between the three panes, over the whole command
// table: whichever pane has the focus, the owner's handler runs exactly once, and a menu item
// shows the owner's state except where a pane's own state is meant to hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "document/command_dispatch.h"
#include "document/command_table.h"

namespace quorvex {
namespace {

constexpr Pane P = Pane::kPage, S = Pane::kSource, R = Pane::kReport;
constexpr Pane kPanes[] = {P, S, R};

const char* Name(Pane p) { return p == P ? "page" : p == S ? "source" : "report"; }

// A pane that counts what reaches it and gives every command a state of its own: off for odd
// ids, checked for ids divisible by three, and its name as the text.
class CountingPane : public CommandTarget {
 public:
  explicit CountingPane(Pane pane) : pane_(pane) {}
  bool OnCommand(int id) override {
    ++commands[id];
    return true;
  }
  void OnUpdateCommand(int id, CommandState& state) override {
    ++updates[id];
    state = OwnState(id);
  }
  CommandState OwnState(int id) const {
    CommandState s;
    s.enabled = id % 2 == 0;
    s.checked = id % 3 == 0;
    s.text = Name(pane_);
    return s;
  }
  int Total() const {
    int n = 0;
    for (const auto& [id, count] : commands) n += count;
    return n;
  }
  std::map<int, int> commands, updates;

 private:
  Pane pane_;
};

bool SameState(const CommandState& a, const CommandState& b) {
  return a.enabled == b.enabled && a.checked == b.checked && a.text == b.text;
}

// The commands the document window's panes own, and who passes them on, as the window's rules
// give them (written out here rather than read from the table).
const std::set<int> kPageOwned = {
    cmd::kSaveAsText, cmd::kFileProperties, cmd::kPrevMark, cmd::kNextMark, cmd::kSuggestion,
    cmd::kClearCurrentMark, cmd::kClearAllMarks, cmd::kClearRedMarks, cmd::kClearPinkMarks, cmd::kToggleMarkColor,
    cmd::kAddNewWord, cmd::kDefineWrongWord, cmd::kZoomIn, cmd::kZoomOut, cmd::kZoomActualSize, cmd::kZoomFitPage,
    cmd::kZoomFitWidth, cmd::kZoom400, cmd::kZoom300, cmd::kZoom200, cmd::kZoom150, cmd::kZoom125, cmd::kZoom75,
    cmd::kZoom50, cmd::kZoom25, cmd::kFirstPage, cmd::kPrevPage, cmd::kNextPage, cmd::kLastPage,
    cmd::kCheckCurrentFile, cmd::kCheckPunctuation, cmd::kCheckMeasurementSymbols, cmd::kCheckRepeatedSentences,
    cmd::kSettings, cmd::kStatistics, cmd::kExtractNewWords, cmd::kBriefErrata, cmd::kBatchFind, cmd::kIdiomLookup,
    cmd::kFindInPage, cmd::kPrintPages, cmd::kGotoPage, cmd::kShowBottomPanel, cmd::kFindAll, cmd::kCheckContents, cmd::kCheckTitles,
    cmd::kCheckNumbering, cmd::kMoveTool, cmd::kToggleReportPane, cmd::kCheckLeaderOrder,
    cmd::kToggleOpenSourceAtStart, cmd::kToggleReportAtStart, cmd::kCyclePaneLayout, cmd::kClearFindMarks,
    cmd::kSplitPageFile, cmd::kReportExit};
// Page-view commands that only the report pane passes on ("查找" is the source text's own find
// there; "退出" is a button of the report pane).
const std::set<int> kPageOwnedReportOnly = {cmd::kFindInPage, cmd::kReportExit};
// The source-text view's commands that the page view and the report pane pass on, and those
// that only the page view passes on (the edit commands), and those of its own alone.
const std::set<int> kSourceOwnedForwarded = {cmd::kFindInSource, cmd::kEditorFontSize, cmd::kSetAutoSave,
                                             cmd::kNextLocation, cmd::kOpenOtherSource, cmd::kCloseSource};
const std::set<int> kSourceOwnedPageForwards = {cmd::kEditCopy, cmd::kEditCut, cmd::kEditDelete, cmd::kEditPaste};
const std::set<int> kSourceOwnedAlone = {cmd::kFileSaveAs, cmd::kHistoryPush, cmd::kHistoryPop, cmd::kEditUndo,
                                         cmd::kFindAllInSource};
// The list and caret keys: each pane's own.
const std::set<int> kEachPane = {cmd::kKeyUp,     cmd::kKeyDown,     cmd::kKeyLeft,     cmd::kKeyRight,
                                 cmd::kKeyHome,   cmd::kKeyEnd,      cmd::kKeyPageUp,   cmd::kKeyPageDown,
                                 cmd::kKeyCtrlHome, cmd::kKeyCtrlEnd};

// The pane whose handler must run for `id` chosen with `focus` in focus, or nullopt when no
// pane takes it (the document, the frame or the application do).
std::optional<Pane> ExpectedReceiver(Pane focus, int id) {
  if (kEachPane.count(id)) return focus;
  if (kPageOwned.count(id)) {
    if (focus == S && id == cmd::kFindInPage) return S;  // the source text's own find
    if (focus == S && kPageOwnedReportOnly.count(id)) return std::nullopt;
    return P;
  }
  if (kSourceOwnedForwarded.count(id)) return S;
  if (kSourceOwnedPageForwards.count(id)) return focus == R ? std::nullopt : std::optional<Pane>(S);
  if (kSourceOwnedAlone.count(id)) return focus == S ? std::optional<Pane>(S) : std::nullopt;
  if (id == cmd::kFileSave) return focus == S ? std::optional<Pane>(S) : std::nullopt;  // else the document's save
  return std::nullopt;
}

// Where a pane's own state holds instead of the owner's.
enum class OwnState { kOwner, kDisabled, kEnabled, kFocusPane };
OwnState ExpectedState(Pane focus, int id) {
  if (focus != S) return OwnState::kOwner;
  switch (id) {
    // The source text's OnUpdateDisable: passed on, but unavailable while it has the focus.
    case cmd::kClearCurrentMark:
    case cmd::kToggleMarkColor:
    case cmd::kAddNewWord:
    case cmd::kDefineWrongWord:
      return OwnState::kDisabled;
    // No paging state in the source text.
    case cmd::kFirstPage:
    case cmd::kPrevPage:
    case cmd::kNextPage:
    case cmd::kLastPage:
      return OwnState::kEnabled;
    case cmd::kFindInPage:
      return OwnState::kFocusPane;
    default:
      return OwnState::kOwner;
  }
}

TEST(CommandForwardingTest, EveryCommandFromEveryPaneRunsItsOwnersHandlerOnceWithTheOwnersState) {
  // Every id the window's rules name is in the table.
  for (const std::set<int>* ids :
       {&kPageOwned, &kSourceOwnedForwarded, &kSourceOwnedPageForwards, &kSourceOwnedAlone, &kEachPane})
    for (int id : *ids) EXPECT_NE(FindCommand(id), nullptr) << id;

  int forwarded = 0;
  for (const CommandSpec& c : CommandTable()) {
    for (Pane focus : kPanes) {
      SCOPED_TRACE(std::to_string(c.id) + " with the focus in the " + Name(focus) + " pane");
      CountingPane page(P), source(S), report(R);
      const PaneTargets panes = {&page, &source, &report};
      CountingPane* by_pane[] = {&page, &source, &report};

      const std::optional<Pane> expected = ExpectedReceiver(focus, c.id);
      EXPECT_EQ(DispatchCommand(panes, focus, c.id), expected.has_value());
      for (Pane p : kPanes) {
        const int want = expected == p ? 1 : 0;
        EXPECT_EQ(by_pane[static_cast<int>(p)]->commands[c.id], want) << Name(p);
        EXPECT_EQ(by_pane[static_cast<int>(p)]->Total(), want) << Name(p);
      }
      if (!expected) continue;
      if (*expected != focus) ++forwarded;
      // No circle: the pane that takes the command keeps it when it has the focus itself.
      EXPECT_EQ(RouteCommand(*expected, c.id), (CommandRoute{CommandRoute::kPane, *expected}));

      const CommandState state = DispatchUpdate(panes, focus, c.id);
      CountingPane& owner = *by_pane[static_cast<int>(*expected)];
      const bool asks_owner = c.has_update || c.owner == CommandOwner::kEachPane;
      const CommandState owners = asks_owner ? owner.OwnState(c.id) : CommandState();
      switch (ExpectedState(focus, c.id)) {
        case OwnState::kOwner:
          EXPECT_TRUE(SameState(state, owners)) << state.enabled << state.checked;
          break;
        case OwnState::kDisabled:
          EXPECT_FALSE(state.enabled);
          break;
        case OwnState::kEnabled:
          EXPECT_TRUE(SameState(state, CommandState()));
          break;
        case OwnState::kFocusPane:
          EXPECT_TRUE(state.enabled);
          break;
      }
      // The state was asked of no pane but the owner.
      for (Pane p : kPanes)
        if (p != *expected) EXPECT_EQ(by_pane[static_cast<int>(p)]->updates[c.id], 0) << Name(p);
    }
  }
  EXPECT_GT(forwarded, 100);

  // A window without the pane: nothing runs.
  CountingPane source(S);
  EXPECT_FALSE(DispatchCommand({nullptr, &source, nullptr}, S, cmd::kCheckCurrentFile));
  EXPECT_EQ(source.Total(), 0);
  EXPECT_TRUE(DispatchUpdate({nullptr, &source, nullptr}, S, cmd::kPrevMark).enabled);
}

}  // namespace
}  // namespace quorvex
