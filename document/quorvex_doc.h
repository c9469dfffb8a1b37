// CQuorvexDoc: the document of one open page file. It owns the loaded page file (page memory,
// page table, kind, page size), the mark blocks of the check runs, the current page and caret,
// the report and pane state of its document window and the link to the source text attached
// beside the page file. Every pane of the document window reaches these through it.
//
// Every change of the pane state and of the mark blocks is told to the document's observers
// (DocumentObserver), so no pane polls the document or is called by hand. While a check run
// owns one of the mark blocks, the notices of its steps (results, find marks, caret) are
// gathered and told as one: when the run's display asks for them (FlushGatheredNotices, at
// most a few times a second), with any other notice, and when the run gives the block back.
//
// Core only: the questions and file dialogs go through a Prompter, and the source-text view
// takes part in closing through its DocumentPane. Paths are native file-system paths; texts
// shown to the user are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/document_host.h"
#include "document/document_observer.h"
#include "document/document_pane.h"
#include "page/page_file.h"
#include "page/page_file_loader.h"
#include "page/page_memory.h"
#include "page/page_split.h"
#include "page/page_table.h"
#include "platform/prompter.h"
#include "platform/status.h"
#include "proof/document_marks.h"

namespace quorvex {

// The framework's message for a page file that cannot be read.
inline constexpr const char kOpenDocumentFailedText[] = "打开文档失败。";

class CQuorvexDoc {
 public:
  // `host` (the application object; may be null in tests: then the defaults of a fresh
  // application hold) gives the options "启动时打开小样" and "启动时使用校对报告"; it
  // outlives the document.
  explicit CQuorvexDoc(DocumentHost* host);
  CQuorvexDoc(const CQuorvexDoc&) = delete;
  CQuorvexDoc& operator=(const CQuorvexDoc&) = delete;

  // --- opening ----------------------------------------------------------------------------
  // Opens the page file at `path`: its kind (a file of no kind, 0xFF, is not refused), the
  // page memory and page table, the source text beside it when the option asks for it, and
  // the check results of <name>.chk. Fails, changing nothing, when the file cannot be read.
  // Ends with the modified flag clear. Called once per document.
  Status OnOpenDocument(const std::string& path);

  // Reads the whole page file at `path` into the page memory and builds the page table, the
  // page count and the page size; the current page becomes 0. Fails, changing nothing, when
  // the file cannot be read. Called once, by OnOpenDocument.
  Status LoadPageFile(const std::string& path);
  // 1 + the PageEnd cells among the first `word_count` words of `memory`: the first size of
  // the page table.
  static int CountPageEndWords(const PageMemory& memory, size_t word_count);

  // Looks for the source text beside `page_path`: <name>.fbd, <name> without extension,
  // <name>.txt, each name matched without regard to case. The first that can be read becomes
  // the source path and is pending; when none is found both source flags are cleared and the
  // path is kept. The page file itself is never taken as its own source text.
  void AutoAttachSourceText(const std::string& page_path);

  // Whether a file is acceptable as source text (the lexicon's test, KorvIsSourceText, when
  // empty).
  using SourceTextTest = std::function<bool(const std::string& path)>;
  // Lets the user choose the source text of this page file. True when a file was chosen
  // (OK) and passed `lexicon_test` and IsValidSourceTextFile: it becomes the source path and
  // is pending. Otherwise the source path is kept, nothing pends, and nothing is shown.
  bool AttachSourceText(const std::string& page_path, Prompter& prompter, const SourceTextTest& lexicon_test = {});

  // False for the extensions of page files and word-processor files, for a file that cannot
  // be read, and for a file whose first little-endian word is a page-file magic word or the
  // start of a compound document (bytes D0 CF). A file shorter than two bytes is accepted.
  static bool IsValidSourceTextFile(const std::string& path);

  bool HasSourceText() const { return !m_strSourcePath.empty(); }

  // The report-file dialogs. `path` holds the proposed path on entry and the chosen one on
  // return; false (path unchanged) when the user cancelled.
  static bool PromptSaveAsRtfPath(Prompter& prompter, std::string& path);
  static bool PromptSaveAsTxtPath(Prompter& prompter, std::string& path);

  // --- saving and closing -----------------------------------------------------------------
  // Writes <name>.chk beside `path` (the document's own path when empty), or deletes it when
  // there are no results. Success clears the modified flag; failure shows the save-failure
  // message with the .chk path as caption, sets the flag and returns false.
  bool OnSaveDocument(const std::string& path, Prompter& prompter);
  // The framework's save: OnSaveDocument, then, on success with `replace` and a path given,
  // that path becomes the document's (and enters the recent-file list).
  bool DoSave(const std::string& path, bool replace, Prompter& prompter);
  // Asked before the window closes and before the program ends. First the source text
  // through the source-text pane `source` (which may be null when the window has none; it
  // answers kYes without asking when its text, loaded or the placeholder, is unchanged), then, when the results differ from the .chk file, "保存 <path> 的校对结果吗?".
  // False keeps the window open (Cancel, or a failed save).
  bool SaveModified(Prompter& prompter, DocumentPane* source);

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  const std::string& path() const { return path_; }

  // --- the loaded page file (set once by OnOpenDocument) ------------------------------------
  // (The page view reads these through DocPageSource.)
  const LoadedPageFile& page_file() const { return page_; }
  const PageMemory& page_memory() const { return page_.memory; }
  const std::vector<PageTableEntry>& page_table() const { return page_.page_table; }
  int32_t file_length() const { return static_cast<int32_t>(page_.memory.file_length()); }
  int32_t page_count() const { return page_.page_count(); }
  PageFileKind file_kind() const { return page_.kind; }  // m_nFileKind
  int32_t page_width() const { return page_.page_width; }
  int32_t page_height() const { return page_.page_height; }

  // --- splitting ---------------------------------------------------------------------------
  // Writes the parts of this page file beside it (page/page_split.h): the split points of
  // `mode` from `parts` or the page `list` (UTF-8, pieces cut at ',' and '，'). A part file
  // that exists is written only when the user lets it be overwritten ("文件 <name> 已经存在，
  // 覆盖吗?"). Then " 文件 <path> 已经拆分成<n>个文件。" counts and names the files written;
  // a failure is shown with the files written before it. The document is not changed.
  SplitOutcome SplitPageFile(SplitMode mode, int parts, const std::string& list, Prompter& prompter) const;

  // The mark blocks: results, previous results, find marks, the current record. Their changes
  // reach the observers as change::kResults and change::kFindMarks.
  DocumentMarks& marks() { return marks_; }
  const DocumentMarks& marks() const { return marks_; }

  // --- change notices ---------------------------------------------------------------------
  // `observer` (not owned) hears every later change until it is removed; it must be removed
  // before it is destroyed. Adding one twice adds it once.
  void AddObserver(DocumentObserver* observer);
  void RemoveObserver(DocumentObserver* observer);
  // Tells every observer of `changes` (nothing when 0), together with the changes gathered so
  // far. A run's own changes (kGatheredDuringRun) after the first notice of the run are only
  // gathered while the run owns a mark block.
  void NotifyObservers(DocumentChanges changes);
  static constexpr DocumentChanges kGatheredDuringRun = change::kResults | change::kFindMarks | change::kCaret;
  // Tells the gathered changes now (nothing when there are none).
  void FlushGatheredNotices();
  DocumentChanges gathered_changes() const { return gathered_; }

  // --- state the panes share (each setter tells the observers when the value changes) -----
  // m_nCurPage: the current page, 0 .. page_count() - 1 (change::kPage).
  int32_t current_page() const { return m_nCurPage; }
  void SetCurrentPage(int32_t page);
  // m_nCaretOffset: byte offset of the caret's cell in the page memory (change::kCaret).
  int32_t caret_offset() const { return m_nCaretOffset; }
  void SetCaretOffset(int32_t offset);
  // m_nCheckStart: byte offset where the current run started (no notice: the run's own).
  int32_t check_start() const { return m_nCheckStart; }
  void SetCheckStart(int32_t offset) { m_nCheckStart = offset; }
  // m_bFindMarksShown: the report pane lists the find marks (change::kFindMarks).
  bool find_marks_shown() const { return m_bFindMarksShown; }
  void SetFindMarksShown(bool shown);
  // m_bLayoutFindMarks: m_bFindMarksShown when the report pane last laid out (no notice: the
  // report pane's own record).
  bool layout_find_marks() const { return m_bLayoutFindMarks; }
  void SetLayoutFindMarks(bool shown) { m_bLayoutFindMarks = shown; }
  // m_bReportShown: the report row of the window is shown (change::kLayout).
  bool report_shown() const { return m_bReportShown; }
  void SetReportShown(bool shown);
  // m_nPaneLayout: 0 page and source panes, 1 source only, 2 page only (change::kLayout).
  int pane_layout() const { return m_nPaneLayout; }
  void SetPaneLayout(int layout);
  // m_strSourcePath: the attached source text, empty for none; m_bSourcePending: attached and
  // waiting for the source-text view to load it; m_bSourceOpen: the source-text pane shows the
  // loaded text (each change::kSource).
  const std::string& source_path() const { return m_strSourcePath; }
  void SetSourcePath(const std::string& path);
  bool source_pending() const { return m_bSourcePending; }
  void SetSourcePending(bool pending);
  bool source_open() const { return m_bSourceOpen; }
  void SetSourceOpen(bool open);

 private:
  // Tells every observer of `changes` and of the gathered changes.
  void Tell(DocumentChanges changes);
  // Sets `field` to `value` and tells the observers of `change` when it differs.
  template <typename T>
  void Set(T& field, const T& value, DocumentChanges change) {
    if (field == value) return;
    field = value;
    NotifyObservers(change);
  }

  int32_t m_nCurPage = 0;
  int32_t m_nCaretOffset = 0;
  int32_t m_nCheckStart = 0;
  bool m_bFindMarksShown = false;
  bool m_bLayoutFindMarks = false;
  bool m_bReportShown = false;
  int m_nPaneLayout = 0;
  std::string m_strSourcePath;
  bool m_bSourcePending = false;
  bool m_bSourceOpen = false;

  DocumentHost* host_;
  // Observers removed while they are told become null and are dropped when the outermost
  // telling ends, so that telling needs no copy of the list.
  std::vector<DocumentObserver*> observers_;
  int telling_ = 0;
  DocumentChanges gathered_ = 0;
  bool run_told_ = false;  // the observers were told since a run took its block
  std::string path_;
  bool modified_ = false;
  LoadedPageFile page_;
  DocumentMarks marks_;
};

// Candidates for the source text of `page_path`, in the order they are tried: the folder and
// the file name without extension, then ".fbd", "" and ".txt".
std::vector<std::string> SourceTextCandidates(const std::string& page_path);


// Whether two paths name one file (the same file reached through different spellings of its
// path counts as one); false when either does not exist.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace quorvex
