// A SourceViewHost for tests: the document's source fields, its mark blocks and the settings as
// plain members, every frame call counted, questions through a FakePrompter.
#pragma once

#include <string>
#include <vector>

#include "editor/auto_save.h"
#include "editor/document_source_marks.h"
#include "editor/source_view_host.h"
#include "tests/support/fake_prompter.h"
#include "proof/document_marks.h"

namespace quorvex::testing {

// Setters write the members that the getters read, so the code under test sees its own changes,
// and a test can prepare a state by assigning members directly. The frame calls without a result
// only raise a counter or append to a list, which the test compares afterwards.
class FakeSourceHost : public SourceViewHost {
 public:
  std::string source_path;
  bool pending = false;
  bool open = false;
  // AttachOtherSource: the next file chosen ("" = the user cancels).
  std::vector<std::string> attach_choices;
  DocumentMarks marks;
  // Built from marks, so it must stay declared after it: members are initialised in the order of
  // declaration.
  DocumentSourceMarks shifter{marks};
  std::vector<int> column_margins;
  int closed = 0, titles = 0, status_resets = 0, kind_shown = 0, page_carets = 0;
  int mouse_tool = 0;
  int font_size = 16;
  int save_minutes = 10;
  bool auto_save = false;
  FakePrompter fake_prompter;

  std::string SourcePath() const override { return source_path; }
  bool SourcePending() const override { return pending; }
  void SetSourceState(const std::string& path, bool p, bool o) override {
    source_path = path;
    pending = p;
    open = o;
  }
  // Uses up one choice per call. With the choices "a.txt" and "", the first call returns true and
  // the second false, leaving a.txt as the source. A success marks the source pending but leaves
  // open alone.
  bool AttachOtherSource() override {
    if (attach_choices.empty()) return false;
    const std::string next = attach_choices.front();
    attach_choices.erase(attach_choices.begin());
    if (next.empty()) return false;
    source_path = next;
    pending = true;
    return true;
  }
  SourceMarkShifter& MarkShifter() override { return shifter; }
  std::vector<const MarkBlock*> SourceMarkBlocks() const override { return shifter.Blocks(); }
  void SetPageColumnFromRight(int margin) override { column_margins.push_back(margin); }
  void OnSourceClosed() override { ++closed; }
  void RecomposeTitle() override { ++titles; }
  void ResetStatusBar() override { ++status_resets; }
  void ShowSourceWindowKind() override { ++kind_shown; }
  int PageMouseTool() const override { return mouse_tool; }
  void SetPageMouseTool(int tool) override { mouse_tool = tool; }
  void ShowPageCaret() override { ++page_carets; }
  int EditorFontSize() const override { return font_size; }
  void SetEditorFontSize(int height) override { font_size = height; }
  int AutoSaveMinutes() const override { return save_minutes; }
  bool AutoSaveOn() const override { return auto_save; }
  // The minutes are stored even when auto save is switched off.
  void SetAutoSave(bool on, int minutes) override {
    auto_save = on;
    save_minutes = minutes;
  }
  std::vector<SourceMenuEntry> menu;
  std::vector<int> commands_run;
  std::vector<SourceMenuEntry> ContextMenuEntries() override { return menu; }
  // Only notes the id; no command takes effect.
  void RunCommand(int id) override { commands_run.push_back(id); }
  Prompter& prompter() override { return fake_prompter; }
};

// A timer the test fires itself.
class FakeSaveTimer : public SaveTimer {
 public:
  // No clock runs here: the period is just kept for the test to read. Starting a running timer
  // again replaces the period and counts as another start.
  void Start(int64_t period_ms) override {
    running = true;
    period = period_ms;
    ++starts;
  }
  // The period and the number of starts survive a stop, so they can still be checked.
  void Stop() override { running = false; }
  bool IsRunning() const override { return running; }
  bool running = false;
  int64_t period = 0;
  int starts = 0;
};

}  // namespace quorvex::testing
