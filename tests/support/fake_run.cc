/*
 * Plays a whole program around a real RunController, with scripted engines, documents and views
 * that write their calls down as log lines. RunRig wires them together: Open adds a document with
 * its view, the controller asks the rig for an engine, and Drive takes the place of the idle loop
 * until no work is left. A view and its two panes write to one log, which keeps their calls in
 * order, while engines write to the rig's engine_log.
 */
#include "tests/support/fake_run.h"

#include <algorithm>
#include <cstdio>

#include "proof/run_idle.h"

namespace quorvex::testing {

namespace {

// %g drops trailing zeros, so log lines read "progress 0.5" and "progress 1".
std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

MarkRecord EndRecord(int32_t end) {
  MarkRecord r;
  r.markClass = ClassValue(MarkClass::End);
  r.stepStart = end;
  return r;
}

}  // namespace

// The rect moves with pos, so records at different positions can be told apart: pos 40 gives {40,
// 10, 140, 118}. Class 0 leaves the word unset, even when one is passed.
MarkRecord RunRecord(int cls, int32_t pos, int32_t step, std::string word) {
  MarkRecord r;
  r.valid = 1;
  r.markClass = cls;
  r.pos[0] = pos;
  r.pos[1] = pos + 1;
  r.segStart = step;
  r.stepStart = step;
  r.rect = {pos, 10, pos + 100, 118};
  if (cls != 0) r.word = std::move(word);
  return r;
}

// --- engine -------------------------------------------------------------------------------------

void ScriptedRunEngine::ResetMarkQueue() {
  if (log) log->push_back("reset");
}

MarkRecord ScriptedRunEngine::NextMark() {
  // An empty script gives the end record on each further call, so a caller may ask again after the
  // end.
  if (marks.empty()) return EndRecord(end);
  MarkRecord r = marks.front();
  marks.pop_front();
  return r;
}

MarkRecord ScriptedRunEngine::NextFindMark() {
  if (find_marks.empty()) return EndRecord(end);
  MarkRecord r = find_marks.front();
  find_marks.pop_front();
  return r;
}

void ScriptedRunEngine::NextNewWords(int32_t* offset, int32_t* x, int32_t* y, int32_t* page) {
  // At the end only the offset is written; x, y and page keep the caller's values.
  if (new_word_offsets.empty()) {
    *offset = end;
    return;
  }
  *offset = new_word_offsets.front();
  new_word_offsets.pop_front();
  *x = 5;
  *y = 6;
  *page = 0;
}

void ScriptedRunEngine::FlushContentsMarks(OptionalMarkBlock& results) {
  if (log) log->push_back("flush-contents");
  // flush_adds is not used up, so each flush, of contents or of titles, appends it again. The log
  // line is written even when nothing is appended.
  if (flush_adds.markClass > 0 && results) results->records.push_back(flush_adds);
}

void ScriptedRunEngine::FlushTitleMarks(OptionalMarkBlock& results) {
  if (log) log->push_back("flush-titles");
  if (flush_adds.markClass > 0 && results) results->records.push_back(flush_adds);
}

void ScriptedRunEngine::FreeBuffers() {
  if (log) log->push_back("free");
}

// --- document -------------------------------------------------------------------------------------

FakeRunDocument::FakeRunDocument(int32_t id_, size_t bytes) : id(id_), memory(std::string(bytes, '\0')) {}

void FakeRunDocument::set_caret_offset(int32_t offset) {
  m_nCaretOffset = offset;
  caret_offsets.push_back(offset);
}

// A failed save is counted too, but leaves the modified flag as it was.
bool FakeRunDocument::SaveCheckResults() {
  ++saves;
  if (save_ok) modified = false;
  return save_ok;
}

bool FakeRunDocument::AppendRunRecord(const MarkRecord& record) {
  // A limit of 2 lets two appends through and refuses the third. A negative limit is never counted
  // down, so it never runs out.
  if (append_limit == 0) return false;
  if (append_limit > 0) --append_limit;
  return RunDocument::AppendRunRecord(record);
}

// --- panes and view ---------------------------------------------------------------------------------

void FakeReportPane::ShowReport(bool a, bool b, bool c, bool d) {
  if (!log) return;
  log->push_back("report " + std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d) +
                 " sel " + std::to_string(marks ? marks->report_sel : -99));
}

void FakeReportPane::LayoutControls() {
  if (log) log->push_back("layout");
}

void FakeSourcePane::LocateMarkInSource(const MarkRecord& mark) {
  if (log) log->push_back("locate " + std::to_string(mark.pos[0]));
}

void FakeSourcePane::FindAllStep(MarkRecord& record) {
  // With no hits left only the class changes; the record's other fields keep what the caller had
  // in them.
  if (hits.empty()) {
    record.markClass = ClassValue(MarkClass::End);
    return;
  }
  record = hits.front();
  hits.pop_front();
}

void FakeSourcePane::ResetFindAllCursor() {
  if (log) log->push_back("source-reset");
}

void FakeSourcePane::StartFindAll(const std::string& pattern) {
  if (log) log->push_back("source-find " + pattern);
}

void FakeSourcePane::ResetToTop() {
  if (log) log->push_back("source-top");
}

// The panes point into this view's own log, so a copied or moved view would have panes that still
// write to the old one. RunRig keeps views behind unique_ptr for a fixed address.
FakeRunView::FakeRunView() {
  report_pane.log = &log;
  source_pane.log = &log;
}

void FakeRunView::ShowProgressWindow() {
  ++progress_open;
  log.push_back("progress-show");
}

void FakeRunView::SetProgress(const Progress& progress) {
  log.push_back("progress " + Num(progress.fraction));
}

// progress_open returns to 0 when each show has had its close, and goes negative on a close too
// many.
void FakeRunView::CloseProgressWindow() {
  --progress_open;
  log.push_back("progress-close");
}

void FakeRunView::GoToMark(const MarkRecord& mark) { log.push_back("goto " + std::to_string(mark.pos[0])); }

void FakeRunView::MoveCaretTo(int x, int y, int page, int, int) {
  log.push_back("caret " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(page));
}

void FakeRunView::SetCaretPoint(int x, int y) { log.push_back("point " + std::to_string(x) + "," + std::to_string(y)); }

void FakeRunView::ShowNewWordsDialog(const CollectedNewWords&) {
  log.push_back("new-words");
  if (on_new_words) on_new_words();
}

// Matches at the start of a line only. "progress" also counts "progress-show" and
// "progress-close"; "progress " with the space counts just the SetProgress lines.
int FakeRunView::Count(const std::string& prefix) const {
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

PromptAnswer ReentrantPrompter::Message(const std::string& text, const std::string& caption, PromptButtons buttons,
                                        PromptIcon icon) {
  // The answer is taken before the callback runs, so answers queued by the callback serve later
  // messages, not this one.
  PromptAnswer a = FakePrompter::Message(text, caption, buttons, icon);
  if (during) during(text);
  return a;
}

// --- the rig ------------------------------------------------------------------------------------

RunRig::RunRig() {
  RunController::Services s;
  s.prompter = &prompter;
  s.app = &app;
  s.windows = this;
  // Each reading moves the clock on by 10, so time passes without waiting: the first reading is
  // 1010.
  s.ticks = [this] { return now += 10; };
  s.engines = [this](const PageMemory& memory, PageFileKind, int32_t start) -> std::unique_ptr<RunEngine> {
    (void)start;
    auto engine = std::make_unique<ScriptedRunEngine>();
    for (Window& w : windows) {
      // The factory is given no document id, so the document is found by the address of its page
      // memory.
      if (&w.doc->memory != &memory) continue;
      auto it = scripts.find(w.doc->id);
      if (it != scripts.end()) *engine = it->second;
      // Set after the script is copied, since the copy would overwrite it; the end follows the
      // document's length whatever the script says. The log pointer below is set late for the same
      // reason.
      engine->end = static_cast<int32_t>(memory.file_length());
    }
    engine->log = &engine_log;
    return engine;
  };
  runs = std::make_unique<RunController>(std::move(s));
}

// The returned reference stays valid when more documents are opened, because the vector moves the
// pointers and not the documents.
FakeRunDocument& RunRig::Open(int32_t id) {
  Window w;
  w.doc = std::make_unique<FakeRunDocument>(id);
  w.view = std::make_unique<FakeRunView>();
  w.view->report_pane.marks = &w.doc->doc_marks;
  windows.push_back(std::move(w));
  return *windows.back().doc;
}

void RunRig::Close(int32_t id) {
  auto it = std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.doc->id == id; });
  if (it == windows.end()) return;
  // The controller is given the view's pointer, so it must let go of the view before the erase
  // destroys it. An unknown id is ignored.
  runs->StopForClose(it->view.get());
  runs->Abandon(it->view.get());
  windows.erase(it);
}

FakeRunDocument& RunRig::doc(int32_t id) {
  for (Window& w : windows) if (w.doc->id == id) return *w.doc;
  std::abort();
}

FakeRunView& RunRig::view(int32_t id) {
  for (Window& w : windows) if (w.doc->id == id) return *w.view;
  std::abort();
}

// A result equal to limit can mean that work was still left; a smaller one means the run came to
// rest.
int RunRig::Drive(int limit) {
  int turns = 0;
  for (; turns < limit; ++turns) {
    const IdleAction a = DecideIdle(runs->checking(), runs->batch_check(), false);
    if (a == IdleAction::kNothing) break;
    if (a == IdleAction::kCheckStep) runs->OnCheckStep();
    if (a == IdleAction::kBatchStep) runs->CheckNextDocument();
  }
  return turns;
}

std::vector<std::string> RunRig::Texts() const {
  std::vector<std::string> t;
  for (const auto& m : prompter.messages) t.push_back(m.text);
  return t;
}

std::vector<int32_t> RunRig::OpenDocuments() const {
  std::vector<int32_t> ids;
  for (const Window& w : windows) ids.push_back(w.doc->id);
  return ids;
}

void RunRig::ShowFirstPage(int32_t id) { view(id).log.push_back("first-page"); }

bool RunRig::CheckDocument(int32_t id) {
  // Noted before the refusal, so refused documents appear in checked as well.
  checked.push_back(id);
  if (refuse.count(id)) return false;
  return runs->OnCheckCurrentFile(view(id), doc(id));
}

}  // namespace quorvex::testing
