// What a check run needs from the rest of the program, as small interfaces the run controller
// calls: the document it examines, the page view (and the progress window) that shows it, the
// other panes of that window, the settings and tables of the application, and the list of
// open documents. The document window implements them; tests use fakes.
//
// Texts are UTF-8. Offsets are byte offsets in the document's page memory.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "proof/check_kind.h"
#include "proof/document_marks.h"
#include "proof/mark_record.h"
#include "proof/run_progress.h"
#include "proof/new_word_scratch.h"

namespace quorvex {

// The page document of a run.
class RunDocument {
 public:
  virtual ~RunDocument() = default;
  // Stable for the document's life and never reused (the batch walks documents by it).
  virtual int32_t document_id() const = 0;
  virtual const PageMemory& page_memory() const = 0;
  virtual PageFileKind file_kind() const = 0;
  // The characters of the page memory (CPageTextReader::CountChars); the page memory never
  // changes, so a document may count them once for all its runs.
  virtual int32_t CountChars() const;
  // Byte offset of the current page's first cell (twice its start word index).
  virtual int32_t CurrentPageStart() const = 0;
  // The path name shown as the full check's task text.
  virtual std::string DisplayPath() const = 0;
  virtual int32_t check_start() const = 0;    // m_nCheckStart
  virtual void set_check_start(int32_t offset) = 0;
  virtual void set_caret_offset(int32_t offset) = 0;  // m_nCaretOffset
  // m_nCurPage (find-all starts both its passes on the first page).
  virtual void set_current_page(int32_t page) { (void)page; }
  // m_bFindMarksShown and m_bLayoutFindMarks together.
  virtual void SetFindMarksShown(bool shown) = 0;
  virtual bool report_shown() const = 0;     // m_bReportShown
  virtual bool HasSourceText() const = 0;
  virtual DocumentMarks& marks() = 0;
  virtual void SetModifiedFlag(bool modified) = 0;
  // Writes <name>.chk; a failure is shown by the save itself. True on success (the save then
  // clears the modified flag).
  virtual bool SaveCheckResults() = 0;
  // Tells the panes at once what the run changed since they were last told (the document may
  // gather the notices of a run's steps); the walk calls it after each of its marks.
  virtual void ShowGatheredChanges() {}
  // Appends one record to the run's block; false when the block cannot grow.
  virtual bool AppendRunRecord(const MarkRecord& record) {
    try {
      marks().AppendRunRecord(record);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
};

// The report pane of the run's window (not built yet: it shows nothing).
class ReportPaneLink {
 public:
  virtual ~ReportPaneLink() = default;
  // CInfoWndView::ShowReport with the document's report_sel as current entry.
  virtual void ShowReport(bool rebuild, bool no_source_sync, bool highlight_on_page, bool numbered) {
    (void)rebuild, (void)no_source_sync, (void)highlight_on_page, (void)numbered;
  }
  virtual void LayoutControls() {}
};

// The source-text view of the run's window, for synchronised display and find-all's source
// pass (a window without one: no lines, and the source pass finds nothing).
class SourcePaneLink {
 public:
  virtual ~SourcePaneLink() = default;
  virtual void LocateMarkInSource(const MarkRecord& mark) { (void)mark; }
  virtual int GetLineCount() const { return 0; }
  virtual int GetCharCount() const { return 0; }
  virtual int CaretLine() const { return 0; }
  // Fills the next hit (class 1), or class -1 at the end.
  virtual void FindAllStep(MarkRecord& record) { record.markClass = ClassValue(MarkClass::End); }
  virtual void ResetFindAllCursor() {}
  // Find-all's text (GBK) handed to the source view, and the view put at its top before the
  // source pass (CNewQXView::StartFindAll and ResetToTop).
  virtual void StartFindAll(const std::string& gbk_pattern) { (void)gbk_pattern; }
  virtual void ResetToTop() {}
};

// The page view running the check, with its progress window and its window's other parts.
class RunView {
 public:
  virtual ~RunView() = default;
  // The progress window of a background run: made and placed, texts, closed at the finish.
  virtual void ShowProgressWindow() = 0;
  virtual void SetTaskText(const std::string& text) = 0;
  virtual void SetProgress(const Progress& progress) = 0;
  virtual void CloseProgressWindow() = 0;
  virtual void GoToMark(const MarkRecord& mark) = 0;
  virtual void MoveCaretTo(int x, int y, int page, int w, int h) = 0;
  // The caret point (page units) without moving the page: the walk's mark.
  virtual void SetCaretPoint(int x, int y) = 0;
  virtual void InvalidateView() = 0;
  virtual void SetWaitCursor(bool wait) = 0;
  virtual ReportPaneLink& report() = 0;
  virtual SourcePaneLink& source() = 0;
  // The new-word dialog, modal, for the words the run collected (CNewWordsDlg).
  virtual void ShowNewWordsDialog(const CollectedNewWords& words) = 0;
  // Whether something drives the interactive walk (the suggestion popup). Without it the full
  // check runs in the background in either mode.
  virtual bool CanWalk() const { return true; }
  // The walk's first mark in the suggestion popup (not built yet).
  virtual void ShowSuggestionForCaret() {}
  // Queues the end of the walk (WM_CHECKFINISHED) to this view.
  virtual void PostCheckFinished() = 0;
  // Batch find's keyword-position file and find-all's keyword list (not built yet).
  virtual void WriteKeywordPositions() {}
  virtual void DeleteFindAllList() {}
};

// The settings a run reads.
struct RunOptions {
  int32_t checkMode = 0;         // m_nCheckMode: 0 the interactive walk, 1 continuous
  bool showSampleSynch = false;  // m_bShowSampleSynch
  bool optionLeaderSort = false; // m_bOptionLeaderSort
  bool findMarkWords = false;    // m_bFindMarkWords
  bool findWritePosFile = false; // m_bFindWritePosFile
  bool findAllMark = true;       // m_bFindAllMark
  bool findDialogOpen = false;   // a find-in-page dialog is open: no run starts
};

// The find options of the application object, which the next batch find or find-all sets.
// Texts and paths as stored (GBK texts, paths of this system).
struct FindSettings {
  bool markWords = false;     // m_bFindMarkWords: the run's hits stay as marks
  bool writePosFile = false;  // m_bFindWritePosFile
  std::string posFile;        // m_strPosFile: the keyword-position file
  std::string listFile;       // m_strFindListFile: the keyword-list file of a batch find
  bool findAllMark = true;    // m_bFindAllMark
  std::string findAllText;    // m_szFindAllText: find-all's string, GBK, at most 1023 bytes
  bool useRealPage = false;   // m_bFindUseRealPage
  std::string findDir;        // m_szFindDir: the last keyword-list file, as stored
  std::string findDirPath;    // the same as a path of this system (read only)
};

// The application object's part in runs.
class RunApp {
 public:
  virtual ~RunApp() = default;
  virtual RunOptions Options() const = 0;
  virtual void SetCheckKind(CheckKind kind) = 0;  // m_nCheckKind, which the checker reads
  virtual void ClearShowSampleSynch() = 0;
  virtual void LoadLeaderList() = 0;
  virtual void EmptyStructureTable() = 0;  // m_hTitleMarks freed, m_nTitleMarks 0
  // cz\find.lib, read at the start of a measurement-symbol run (a missing file: no symbols).
  virtual void LoadMeasurementSymbols() {}
  // The search strings of a run of `kind`: the keyword-list file's lines for a batch find,
  // find-all's one string for a find-all in the page file. False when the keyword-list file
  // cannot be read.
  virtual bool LoadFindList(CheckKind kind) {
    (void)kind;
    return true;
  }
  // The search strings LoadFindList read last.
  virtual std::vector<std::string> FindList() const { return {}; }
  virtual FindSettings GetFindSettings() const { return {}; }
  virtual void SetFindSettings(const FindSettings& settings) { (void)settings; }
};

// The open documents, in the order they were opened.
class RunWindows {
 public:
  virtual ~RunWindows() = default;
  virtual std::vector<int32_t> OpenDocuments() const = 0;
  // Current page 0 and the page view on the first page.
  virtual void ShowFirstPage(int32_t document_id) = 0;
  // Current page 0, the document's window activated, and its page view given the full-check
  // command. False when the document is gone or its view did not start the run.
  virtual bool CheckDocument(int32_t document_id) = 0;
};

}  // namespace quorvex
