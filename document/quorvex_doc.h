// CQuorvexDoc: the document of one open page file. It owns the loaded page file (page memory,
// page table, kind, page size), the mark blocks of the check runs, the current page and caret,
// the report and pane state of its document window and the link to the source text attached
// beside the page file. Every pane of the document window reaches these through it.
//
// Core only: the questions and file dialogs go through a Prompter, and the source-text view
// takes part in closing through the SourceTextCloser it is given. Paths are native file-system
// paths; texts shown to the user are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/document_host.h"
#include "page/page_file.h"
#include "page/page_file_loader.h"
#include "page/page_memory.h"
#include "page/page_table.h"
#include "platform/prompter.h"
#include "platform/status.h"
#include "proof/document_marks.h"

namespace quorvex {

// The framework's message for a page file that cannot be read.
inline constexpr const char kOpenDocumentFailedText[] = "打开文档失败。";

// What closing a document asks of its source-text view (the source-text pane of its window).
class SourceTextCloser {
 public:
  virtual ~SourceTextCloser() = default;
  // Asks about the source text: kYes (also when it is unchanged), kNo or kCancel.
  virtual PromptAnswer SaveModified() = 0;
  virtual void ClearModified() = 0;
};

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
  // Asked before the window closes and before the program ends. First the source text (when
  // one is open, through `source`, which may be null when the window has no source view),
  // then, when the results differ from the .chk file, "保存 <path> 的校对结果吗?". False
  // keeps the window open (Cancel, or a failed save).
  bool SaveModified(Prompter& prompter, SourceTextCloser* source);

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
  PageFileKind file_kind() const { return m_nFileKind; }
  int32_t page_width() const { return page_.page_width; }
  int32_t page_height() const { return page_.page_height; }

  // The mark blocks: results, previous results, find marks, the current record.
  DocumentMarks& marks() { return marks_; }
  const DocumentMarks& marks() const { return marks_; }

  // --- state the panes share --------------------------------------------------------------
  int32_t m_nCurPage = 0;          // current page, 0 .. page_count() - 1
  PageFileKind m_nFileKind = kNotAPageFile;
  int32_t m_nCaretOffset = 0;      // byte offset of the caret's cell in the page memory
  int32_t m_nCheckStart = 0;       // byte offset where the current run started
  bool m_bFindMarksShown = false;  // the report pane lists the find marks
  bool m_bLayoutFindMarks = false; // m_bFindMarksShown when the report pane last laid out
  bool m_bReportShown = false;     // the report row of the window is shown
  int m_nPaneLayout = 0;           // 0 page and source panes, 1 source only, 2 page only
  std::string m_strSourcePath;     // attached source text; empty = none
  bool m_bSourcePending = false;   // attached, waiting for the source-text view to load it
  bool m_bSourceOpen = false;      // the source-text pane shows the loaded text

 private:
  DocumentHost* host_;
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
