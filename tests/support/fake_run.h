// Fakes of what a check run talks to (proof/run_links.h, proof/run_engine.h): a scripted
// engine, a document over a small page memory, a view that records every call, the
// application's settings and the list of open documents.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "proof/run_controller.h"
#include "tests/support/fake_prompter.h"

namespace quorvex::testing {

// A record of class `cls` at byte `pos` whose step began at `step`.
MarkRecord RunRecord(int cls, int32_t pos, int32_t step = 0, std::string word = "\xB4\xED");

// Hands out the records of its script in order, then class -1 (at the end position).
struct ScriptedRunEngine : RunEngine {
  std::deque<MarkRecord> marks;       // NextMark
  std::deque<MarkRecord> find_marks;  // NextFindMark
  std::deque<int32_t> new_word_offsets;
  int32_t end = 0;
  std::vector<std::string>* log = nullptr;  // "reset", "free", "flush-contents", "flush-titles"
  MarkRecord flush_adds;                    // appended by the flush routines when its class is 1 or 2

  void ResetMarkQueue() override;
  MarkRecord NextMark() override;
  MarkRecord NextFindMark() override;
  void NextNewWords(int32_t* offset, int32_t* x, int32_t* y, int32_t* page) override;
  CollectedNewWords NewWords() const override { return {"/tmp/new-words", {}, Status::Ok()}; }
  void FlushContentsMarks(OptionalMarkBlock& results) override;
  void FlushTitleMarks(OptionalMarkBlock& results) override;
  void FreeBuffers() override;
};

struct FakeRunDocument : RunDocument {
  explicit FakeRunDocument(int32_t id, size_t bytes = 4096);

  int32_t id;
  PageMemory memory;
  int32_t page_start = 0;
  int32_t m_nCheckStart = 0;
  int32_t m_nCaretOffset = 0;
  std::vector<int32_t> caret_offsets;  // every value set
  std::vector<int32_t> current_pages;  // every current page set
  bool m_bFindMarksShown = false;
  bool m_bReportShown = false;
  bool has_source = false;
  bool modified = false;
  int saves = 0;
  bool save_ok = true;
  int append_limit = -1;  // appends allowed before the block cannot grow; -1 no limit
  DocumentMarks doc_marks;

  int32_t document_id() const override { return id; }
  const PageMemory& page_memory() const override { return memory; }
  PageFileKind file_kind() const override { return 0; }
  int32_t CurrentPageStart() const override { return page_start; }
  std::string DisplayPath() const override { return "/books/doc" + std::to_string(id) + ".s2"; }
  int32_t check_start() const override { return m_nCheckStart; }
  void set_check_start(int32_t offset) override { m_nCheckStart = offset; }
  void set_caret_offset(int32_t offset) override;
  void set_current_page(int32_t page) override { current_pages.push_back(page); }
  void SetFindMarksShown(bool shown) override { m_bFindMarksShown = shown; }
  bool report_shown() const override { return m_bReportShown; }
  bool HasSourceText() const override { return has_source; }
  DocumentMarks& marks() override { return doc_marks; }
  void SetModifiedFlag(bool m) override { modified = m; }
  bool SaveCheckResults() override;
  bool AppendRunRecord(const MarkRecord& record) override;
};

struct FakeReportPane : ReportPaneLink {
  std::vector<std::string>* log = nullptr;
  DocumentMarks* marks = nullptr;
  void ShowReport(bool a, bool b, bool c, bool d) override;
  void LayoutControls() override;
};

struct FakeSourcePane : SourcePaneLink {
  std::vector<std::string>* log = nullptr;
  int lines = 0;
  std::deque<MarkRecord> hits;
  void LocateMarkInSource(const MarkRecord& mark) override;
  int GetLineCount() const override { return lines; }
  void FindAllStep(MarkRecord& record) override;
  void ResetFindAllCursor() override;
  void StartFindAll(const std::string& pattern) override;  // "source-find <pattern>"
  void ResetToTop() override;                              // "source-top"
};

// Records calls as lines of `log`: "progress-show", "task <text>", "progress <f>", "progress-close",
// "goto <pos>", "caret <x>,<y>,<page>", "point <x>,<y>", "invalidate", "report <flags> sel <n>",
// "layout", "locate <pos>", "new-words", "suggest", "post-finished", "positions", "delete-list".
struct FakeRunView : RunView {
  FakeRunView();
  std::vector<std::string> log;
  FakeReportPane report_pane;
  FakeSourcePane source_pane;
  int progress_open = 0;
  std::function<void()> on_new_words;  // runs inside the new-word dialog

  void ShowProgressWindow() override;
  void SetTaskText(const std::string& text) override { log.push_back("task " + text); }
  void SetProgress(const Progress& progress) override;
  void CloseProgressWindow() override;
  void GoToMark(const MarkRecord& mark) override;
  void MoveCaretTo(int x, int y, int page, int w, int h) override;
  void SetCaretPoint(int x, int y) override;
  void InvalidateView() override { log.push_back("invalidate"); }
  void SetWaitCursor(bool) override {}
  ReportPaneLink& report() override { return report_pane; }
  SourcePaneLink& source() override { return source_pane; }
  void ShowNewWordsDialog(const CollectedNewWords& words) override;
  void ShowSuggestionForCaret() override { log.push_back("suggest"); }
  void PostCheckFinished() override { log.push_back("post-finished"); }
  void WriteKeywordPositions() override { log.push_back("positions"); }
  void DeleteFindAllList() override { log.push_back("delete-list"); }
  int Count(const std::string& prefix) const;
};

struct FakeRunApp : RunApp {
  RunOptions options;
  CheckKind kind = CheckKind::Full;
  int leader_loads = 0;
  int structure_empties = 0;
  int symbol_loads = 0;
  std::vector<CheckKind> find_list_loads;
  bool find_list_readable = true;
  std::vector<std::string> find_list;
  FindSettings find;
  RunOptions Options() const override { return options; }
  void SetCheckKind(CheckKind k) override { kind = k; }
  void ClearShowSampleSynch() override { options.showSampleSynch = false; }
  void LoadLeaderList() override { ++leader_loads; }
  void EmptyStructureTable() override { ++structure_empties; }
  void LoadMeasurementSymbols() override { ++symbol_loads; }
  bool LoadFindList(CheckKind k) override {
    find_list_loads.push_back(k);
    return find_list_readable;
  }
  std::vector<std::string> FindList() const override { return find_list; }
  FindSettings GetFindSettings() const override { return find; }
  void SetFindSettings(const FindSettings& f) override { find = f; }
};

// A prompter that runs `during` inside every message box, as a nested event loop would.
struct ReentrantPrompter : FakePrompter {
  std::function<void(const std::string& text)> during;
  PromptAnswer Message(const std::string& text, const std::string& caption, PromptButtons buttons,
                       PromptIcon icon) override;
};

// A program: a controller, its fakes, and documents with their views. Engines come from
// `scripts` by document id (a copy of the script each time an engine is made).
struct RunRig : RunWindows {
  RunRig();
  ReentrantPrompter prompter;
  FakeRunApp app;
  uint32_t now = 1000;
  std::map<int32_t, ScriptedRunEngine> scripts;
  std::vector<std::string> engine_log;
  struct Window {
    std::unique_ptr<FakeRunDocument> doc;
    std::unique_ptr<FakeRunView> view;
  };
  std::vector<Window> windows;  // open documents, in opening order
  std::vector<int32_t> checked;  // documents given the full-check command
  std::set<int32_t> refuse;      // documents whose view refuses the command
  std::unique_ptr<RunController> runs;

  FakeRunDocument& Open(int32_t id);
  void Close(int32_t id);
  FakeRunDocument& doc(int32_t id);
  FakeRunView& view(int32_t id);
  // The idle driver: steps until nothing is left to do (at most `limit` turns); returns turns.
  int Drive(int limit = 10000);
  std::vector<std::string> Texts() const;  // message texts in order

  std::vector<int32_t> OpenDocuments() const override;
  void ShowFirstPage(int32_t id) override;
  bool CheckDocument(int32_t id) override;
};

}  // namespace quorvex::testing
