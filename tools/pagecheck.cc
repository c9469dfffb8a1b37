// pagecheck: runs one check over a page file as the program runs it, and lists every mark the
// run leaves, one line each, tab-separated.
//
//   pagecheck [--check NAME | --find-list LIST | --find TEXT] [--speed 0|1|2] [--leader-sort]
//             [--program-folder DIR] FILE
//
// NAME is one of full (the default, 校对当前文件), punct, measure, repeat, contents (the
// pre-pass followed by the contents check), titles, numbering, leaders; a kind number (0 to 3,
// 8, 10 to 12) names the same. --find-list runs the batch find with the keyword-list file LIST
// (GBK, one keyword a line), its words marked; --find runs the find-all of TEXT (UTF-8) in the
// page file. The run goes through the program's run controller: one engine
// step at a time, the finish of its kind (structure flush, sort and compaction, section
// starts), and chaining. The checker reads the program folder (by default the data/ folder
// beside this program, a build's program folder) as the program does, with the settings of a
// first start (no settings file is read); --speed and --leader-sort change the two that
// matter to the full check. A .chk beside FILE is not read: only this run's marks are listed.
//
// Output, UTF-8, after a header line that starts with "#": page index (from 0), printed page,
// box (left,top,right,bottom in page units), class (1 error, 2 suspect, 10 found), flags (hex), word,
// suggestions (joined by "|"). The run's messages go to standard error. Exit status 0 after a
// run, 1 when the file or the program folder cannot be used, 2 on bad arguments.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_run_link.h"
#include "app/quorvex_app.h"
#include "lexicon/korv_api.h"
#include "page/page_file_loader.h"
#include "platform/gbk.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "proof/check_kind.h"
#include "proof/run_controller.h"
#include "proof/run_engine.h"
#include "proof/run_links.h"

namespace quorvex {
namespace {

struct NamedCheck {
  const char* name;
  CheckKind kind;
};
const NamedCheck kChecks[] = {
    {"full", CheckKind::Full},          {"punct", CheckKind::Punctuation},
    {"measure", CheckKind::MeasurementSymbols}, {"repeat", CheckKind::RepeatedSentences},
    {"contents", CheckKind::ContentsPrepass},   {"titles", CheckKind::Titles},
    {"numbering", CheckKind::Numbering},        {"leaders", CheckKind::LeaderOrder},
};

std::optional<CheckKind> ParseCheck(const std::string& arg) {
  for (const NamedCheck& c : kChecks) {
    if (arg == c.name || arg == std::to_string(static_cast<int>(c.kind))) return c.kind;
  }
  return std::nullopt;
}

std::string DefaultFolder() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "data";
  const std::string exe(buf, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/')) + "/data";
}

// A first start: no value is stored, every setting takes its default.
class NoSettings : public SettingsStore {
 public:
  std::optional<int32_t> ReadInt(std::string_view, std::string_view) const override { return std::nullopt; }
  std::optional<std::string> ReadString(std::string_view, std::string_view) const override { return std::nullopt; }
  void WriteInt(std::string_view, std::string_view, int32_t) override {}
  void WriteString(std::string_view, std::string_view, std::string_view) override {}
  void Remove(std::string_view, std::string_view) override {}
  Status Flush() override { return Status::Ok(); }
};

// Message boxes of the run go to standard error, answered as their default button would be.
class StderrPrompter : public Prompter {
 public:
  PromptAnswer Message(const std::string& text, const std::string&, PromptButtons buttons, PromptIcon) override {
    std::fprintf(stderr, "pagecheck: %s\n", text.c_str());
    return buttons == PromptButtons::kYesNo || buttons == PromptButtons::kYesNoCancel ? PromptAnswer::kNo
                                                                                        : PromptAnswer::kOk;
  }
  std::optional<std::string> GetOpenFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::vector<std::string> GetOpenFileNames(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> GetSaveFileName(const FileDialogRequest&) override { return std::nullopt; }
};

// The page file as a run sees it: checked from its first page, with no results before the run.
class FileDocument : public RunDocument {
 public:
  FileDocument(std::string path, LoadedPageFile file) : path_(std::move(path)), file_(std::move(file)) {}

  int32_t document_id() const override { return 1; }
  const PageMemory& page_memory() const override { return file_.memory; }
  PageFileKind file_kind() const override { return file_.kind; }
  int32_t CurrentPageStart() const override {
    return file_.page_table.empty() ? 0 : 2 * file_.page_table.front().start;
  }
  std::string DisplayPath() const override { return path_; }
  int32_t check_start() const override { return check_start_; }
  void set_check_start(int32_t offset) override { check_start_ = offset; }
  void set_caret_offset(int32_t) override {}
  void SetFindMarksShown(bool shown) override { find_marks_shown_ = shown; }
  bool report_shown() const override { return false; }
  bool HasSourceText() const override { return false; }
  DocumentMarks& marks() override { return marks_; }
  void SetModifiedFlag(bool) override {}
  bool SaveCheckResults() override { return false; }

  bool find_marks_shown() const { return find_marks_shown_; }

 private:
  std::string path_;
  LoadedPageFile file_;
  int32_t check_start_ = 0;
  bool find_marks_shown_ = false;
  DocumentMarks marks_;
};

// No window: the run's moves and progress go nowhere, and there is no walk.
class NoView : public RunView {
 public:
  void ShowProgressWindow() override {}
  void SetTaskText(const std::string&) override {}
  void SetProgress(const Progress&) override {}
  void CloseProgressWindow() override {}
  void GoToMark(const MarkRecord&) override {}
  void MoveCaretTo(int, int, int, int, int) override {}
  void SetCaretPoint(int, int) override {}
  void InvalidateView() override {}
  void SetWaitCursor(bool) override {}
  ReportPaneLink& report() override { return report_; }
  SourcePaneLink& source() override { return source_; }
  void ShowNewWordsDialog(const CollectedNewWords&) override {}
  bool CanWalk() const override { return false; }
  void PostCheckFinished() override {}

 private:
  ReportPaneLink report_;
  SourcePaneLink source_;
};

// A field of the output: UTF-8, without the tabs and line ends that would split the line.
std::string Field(const std::string& gbk_text) {
  std::string out = gbk::ToUtf8(gbk_text);
  for (char& c : out) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

void PrintMarks(const MarkBlock* block) {
  std::printf("# page\tprinted\tbox\tclass\tflags\tword\tsuggestions\n");
  if (!block) return;
  for (const MarkRecord& m : block->records) {
    std::string suggestions;
    for (const std::string& s : m.sugg) {
      if (s.empty()) continue;
      if (!suggestions.empty()) suggestions += "|";
      suggestions += Field(s);
    }
    std::printf("%d\t%d\t%d,%d,%d,%d\t%d\t0x%X\t%s\t%s\n", m.page, m.printedPage, m.rect.left, m.rect.top,
                m.rect.right, m.rect.bottom, m.markClass, static_cast<unsigned>(m.flags), Field(m.word).c_str(),
                suggestions.c_str());
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: pagecheck [--check full|punct|measure|repeat|contents|titles|numbering|leaders | "
               "--find-list LIST | --find TEXT] [--speed 0|1|2] [--leader-sort] [--program-folder DIR] FILE\n");
  return 2;
}

int Main(int argc, char** argv) {
  CheckKind kind = CheckKind::Full;
  int speed = -1;
  bool leader_sort = false;
  std::string find_list, find_text;
  std::string folder = DefaultFolder();
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--check" || a == "--kind") && i + 1 < argc) {
      const std::optional<CheckKind> k = ParseCheck(argv[++i]);
      if (!k) return Usage();
      kind = *k;
    } else if (a == "--speed" && i + 1 < argc && std::string_view(argv[i + 1]).size() == 1 &&
               argv[i + 1][0] >= '0' && argv[i + 1][0] <= '2') {
      speed = argv[++i][0] - '0';
    } else if (a == "--find-list" && i + 1 < argc) {
      find_list = argv[++i];
      kind = CheckKind::BatchFind;
    } else if (a == "--find" && i + 1 < argc && argv[i + 1][0] != '\0') {
      if (!gbk::FromUtf8(argv[++i], &find_text).ok()) {
        std::fprintf(stderr, "pagecheck: the search text has a character without a GBK form\n");
        return 2;
      }
      kind = CheckKind::FindAllInPage;
    } else if (a == "--leader-sort") {
      leader_sort = true;
    } else if (a == "--program-folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (!path && !a.empty() && a[0] != '-') {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (!path) return Usage();

  LoadedPageFile file;
  if (const Status s = LoadPageFile(path, &file); !s.ok()) {
    std::fprintf(stderr, "pagecheck: %s\n", s.message().c_str());
    return 1;
  }
  if (const Status s = KorvInit(folder); !s.ok()) {
    std::fprintf(stderr, "pagecheck: %s\n", s.message().c_str());
    return 1;
  }
  for (const std::string& m : KorvLoadMessages()) std::fprintf(stderr, "pagecheck: %s\n", m.c_str());

  CQuorvexApp app(folder);
  CQuorvexApp::SetRunning(&app);
  app.LoadSettings(NoSettings());
  if (speed >= 0) app.m_nCheckSpeed = speed;
  app.m_bOptionLeaderSort = leader_sort;
  // What the dialogs of batch find and find-all would set.
  if (kind == CheckKind::BatchFind) {
    app.m_strFindListFile = find_list;
    app.m_bFindMarkWords = true;
    app.m_bFindWritePosFile = false;
  } else if (kind == CheckKind::FindAllInPage) {
    app.m_szFindAllText = find_text;
    app.m_bFindMarkWords = true;
    app.m_bFindAllMark = true;
    app.m_bFindWritePosFile = false;
    app.m_bFindUseRealPage = true;
  }

  StderrPrompter prompter;
  AppRunLink app_link(app);
  RunController::Services services;
  services.prompter = &prompter;
  services.app = &app_link;
  services.engines = CheckerEngineFactory([&app] {
    CProofChecker::Services s;
    s.app = &app;
    return s;
  });
  RunController runs(std::move(services));
  FileDocument doc(path, std::move(file));
  NoView view;

  const bool started =
      kind == CheckKind::Full ? runs.OnCheckCurrentFile(view, doc) : runs.StartCheckRun(view, doc, kind);
  // The idle driver's part: a step per turn until the run, and any run it chains, has ended.
  while (started && runs.state() != RunState::kIdle) runs.OnCheckStep();
  if (!started) return 1;
  PrintMarks(doc.find_marks_shown() ? doc.marks().find_marks() : doc.marks().results());
  CQuorvexApp::SetRunning(nullptr);
  return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) { return quorvex::Main(argc, argv); }
