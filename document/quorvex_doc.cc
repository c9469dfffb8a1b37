/*
 * Keeps a page document's state through opening, attaching a source text, saving and closing, and
 * tells observers what changed. Opening loads the page file first, then may look for a source text
 * beside it, then reads the check results. Changes of the mark blocks arrive through a hook set in
 * the constructor and meet the document's own changes in NotifyObservers, which passes them on at
 * once or gathers them while a check run is active. Closing goes through SaveModified, which saves
 * by way of DoSave and OnSaveDocument.
 */
#include "document/quorvex_doc.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "document/frame_title.h"
#include "lexicon/korv_api.h"
#include "platform/data_path.h"
#include "platform/file_io.h"
#include "proof/chk_file.h"

namespace quorvex {

namespace {

bool Readable(const std::string& path) {
  std::string probe;
  return !IsDirectory(path) && ReadFilePrefix(path, 1, &probe).ok();
}

FileDialogRequest ReportDialog(const char* title, const char* filter, const char* pattern, const char* suffix,
                               const std::string& proposed) {
  FileDialogRequest request;
  request.title = title;
  request.start_folder = FolderOf(proposed);
  request.initial_name = proposed;
  request.filters = {{filter, pattern}};
  request.default_suffix = suffix;
  request.confirm_overwrite = true;
  return request;
}

}  // namespace

// The order is a priority, since AutoAttachSourceText takes the first candidate that can be read:
// "/a/x.s2" gives "/a/x.fbd", "/a/x", "/a/x.txt".
std::vector<std::string> SourceTextCandidates(const std::string& page_path) {
  const std::string stem = StripExtension(page_path);
  return {stem + ".fbd", stem, stem + ".txt"};
}

// Compares device and inode, so two spellings, links or hard links of one file match. If either
// path can't be examined the answer is false, even for equal strings.
bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

CQuorvexDoc::CQuorvexDoc(DocumentHost* host) : host_(host) {
  m_bReportShown = host_ && host_->UseReportAtStart();
  marks_.SetChangeHook([this](unsigned blocks) {
    NotifyObservers(((blocks & DocumentMarks::kResultsChanged) ? change::kResults : 0) |
                    ((blocks & DocumentMarks::kFindMarksChanged) ? change::kFindMarks : 0));
  });
}

void CQuorvexDoc::AddObserver(DocumentObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void CQuorvexDoc::RemoveObserver(DocumentObserver* observer) {
  // While a telling is under way the slot is set to null instead of erased, because erasing would
  // shift the later observers under the index that Tell is using.
  if (telling_ > 0) {
    std::replace(observers_.begin(), observers_.end(), observer, static_cast<DocumentObserver*>(nullptr));
  } else {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
  }
}

void CQuorvexDoc::NotifyObservers(DocumentChanges changes) {
  if (changes == 0) return;
  const bool run = marks_.run_active();
  // The first notice of a run goes out at once, as run_told_ is still false. Later ones that carry
  // nothing but kGatheredDuringRun bits are held back; a notice with another bit, or the first one
  // after the run, takes the held bits along.
  if (run && run_told_ && (changes & ~kGatheredDuringRun) == 0) {
    gathered_ |= changes;
    return;
  }
  run_told_ = run;
  Tell(changes);
}

void CQuorvexDoc::FlushGatheredNotices() {
  if (gathered_ != 0) Tell(0);
}

void CQuorvexDoc::Tell(DocumentChanges changes) {
  // The gathered bits are taken and cleared before anyone is told, so an observer that changes the
  // document and so starts a nested telling doesn't send them a second time.
  changes |= gathered_;
  gathered_ = 0;
  // An observer may add or remove observers while it is told: those told are the ones there
  // were at the start and are still there (an added one stands after `count`, a removed one
  // is null until the outermost telling ends).
  ++telling_;
  const size_t count = observers_.size();
  for (size_t i = 0; i < count; ++i) {
    if (DocumentObserver* observer = observers_[i]) observer->OnDocumentChanged(changes);
  }
  if (--telling_ == 0) observers_.erase(std::remove(observers_.begin(), observers_.end(), nullptr), observers_.end());
}

void CQuorvexDoc::SetCurrentPage(int32_t page) { Set(m_nCurPage, page, change::kPage); }
void CQuorvexDoc::SetCaretOffset(int32_t offset) { Set(m_nCaretOffset, offset, change::kCaret); }
void CQuorvexDoc::SetFindMarksShown(bool shown) { Set(m_bFindMarksShown, shown, change::kFindMarks); }
void CQuorvexDoc::SetReportShown(bool shown) { Set(m_bReportShown, shown, change::kLayout); }
void CQuorvexDoc::SetPaneLayout(int layout) { Set(m_nPaneLayout, layout, change::kLayout); }
void CQuorvexDoc::SetSourcePath(const std::string& path) { Set(m_strSourcePath, path, change::kSource); }
void CQuorvexDoc::SetSourcePending(bool pending) { Set(m_bSourcePending, pending, change::kSource); }
void CQuorvexDoc::SetSourceOpen(bool open) { Set(m_bSourceOpen, open, change::kSource); }

Status CQuorvexDoc::LoadPageFile(const std::string& path) {
  LoadedPageFile loaded;
  // Loading into a local first means that a failed load leaves the present page file and current
  // page untouched.
  if (Status s = quorvex::LoadPageFile(path, &loaded); !s.ok()) return s;
  page_ = std::move(loaded);
  SetCurrentPage(0);
  NotifyObservers(change::kAll);
  return Status::Ok();
}

int CQuorvexDoc::CountPageEndWords(const PageMemory& memory, size_t word_count) {
  return quorvex::CountPageEndWords(memory, word_count);
}

Status CQuorvexDoc::OnOpenDocument(const std::string& path) {
  if (Status s = LoadPageFile(path); !s.ok()) return s;
  path_ = path;
  modified_ = false;
  // The path is set and the source text attached before the results are read; whatever reading the
  // results brings, the open still succeeds.
  if (host_ && host_->OpenSourceAtStart()) AutoAttachSourceText(path);
  marks_.LoadCheckResults(path);
  return Status::Ok();
}

void CQuorvexDoc::AutoAttachSourceText(const std::string& page_path) {
  // The file system's own spelling is looked up too, because a candidate found ignoring case may
  // differ in letters from the path passed in and still be the page file.
  const std::string page_file = FindFileIgnoringCase(page_path);
  for (const std::string& candidate : SourceTextCandidates(page_path)) {
    std::string found = FindFileIgnoringCase(candidate);
    // A page file without extension would otherwise find itself as the bare-name candidate.
    if (found.empty() || found == page_file || found == page_path) continue;
    if (!Readable(found)) continue;
    SetSourcePath(found);
    SetSourcePending(true);
    return;
  }
  SetSourcePending(false);
  SetSourceOpen(false);
}

// Returns true once a chosen file has passed both tests and stands as pending. A cancelled or
// refused choice clears the pending flag but leaves the former source path in place. An empty
// `lexicon_test` falls back to the lexicon's own check.
bool CQuorvexDoc::AttachSourceText(const std::string& page_path, Prompter& prompter,
                                   const SourceTextTest& lexicon_test) {
  FileDialogRequest request;
  request.title = "请为S2文件 " + page_path + " 指定一个对应的小样文件";
  request.start_folder = FolderOf(page_path);
  request.filters = {{"所有文件", "*.*"}, {"文本文件", "*.txt"}, {"FBD文件", "*.fbd"}};
  request.default_suffix = "fbd";
  request.confirm_overwrite = false;
  std::optional<std::string> chosen = prompter.GetOpenFileName(request);
  // A cancelled dialog is refused before any test looks at a path.
  if (!chosen || chosen->empty()) {
    SetSourcePending(false);
    return false;
  }
  const bool lexicon_accepts = lexicon_test ? lexicon_test(*chosen) : KorvIsSourceText(chosen->c_str()) != 0;
  if (!lexicon_accepts || !IsValidSourceTextFile(*chosen)) {
    SetSourcePending(false);
    return false;
  }
  SetSourcePath(*chosen);
  SetSourcePending(true);
  return true;
}

bool CQuorvexDoc::IsValidSourceTextFile(const std::string& path) {
  static constexpr std::array<const char*, 7> kRefused = {".doc", ".s2", ".s72", ".rtf", ".ps2", ".mps", ".s92"};
  // Lower-casing first lets ".DOC" be refused like ".doc".
  const std::string extension = AsciiLower(FileExtension(path));
  for (const char* refused : kRefused)
    if (extension == refused) return false;
  if (IsDirectory(path)) return false;
  std::string head;
  if (!ReadFilePrefix(path, 32, &head).ok()) return false;
  if (head.size() < 2) return true;  // an empty or one-byte text
  // The first byte is the low one, so a file starting D0 CF gives 0xCFD0 and is refused. Without
  // the unsigned casts a signed char D0 would extend to FFD0 and spoil the comparison.
  const uint16_t word = static_cast<uint16_t>(static_cast<unsigned char>(head[0]) |
                                              (static_cast<unsigned char>(head[1]) << 8));
  return word != 0xAABB && word != 0xB1B1 && word != 0x8003 && word != 0xCFD0;
}

// `path` is both the proposed name and the result; it keeps its value when the dialog is
// cancelled.
bool CQuorvexDoc::PromptSaveAsRtfPath(Prompter& prompter, std::string& path) {
  std::optional<std::string> chosen =
      prompter.GetSaveFileName(ReportDialog("指定另存为RTF文件的路径", "RTF", "*.rtf", "rtf", path));
  if (!chosen || chosen->empty()) return false;
  path = *chosen;
  return true;
}

bool CQuorvexDoc::PromptSaveAsTxtPath(Prompter& prompter, std::string& path) {
  std::optional<std::string> chosen =
      prompter.GetSaveFileName(ReportDialog("指定另存为TXT文件的路径", "TXT", "*.txt", "txt", path));
  if (!chosen || chosen->empty()) return false;
  path = *chosen;
  return true;
}

bool CQuorvexDoc::OnSaveDocument(const std::string& path, Prompter& prompter) {
  // Without a path of its own the results go beside the page file the document was opened
  // from, never into whatever folder happens to be current.
  const std::string page_path = path.empty() ? path_ : path;
  // A .chk that holds results this document could not read goes only when the user says so.
  const bool replace_unread = marks_.SaveLosesUnreadResults(page_path);
  // Any answer but yes stops the save before anything is written and marks the document modified,
  // so that closing asks about the results again.
  if (replace_unread &&
      prompter.Message(marks_.SaveDeletesResultFile() ? kChkUnreadDeleteText : kChkUnreadReplaceText,
                       ChkPathFor(page_path), PromptButtons::kYesNo, PromptIcon::kWarning) != PromptAnswer::kYes) {
    modified_ = true;
    return false;
  }
  if (Status s = marks_.SaveCheckResults(page_path, replace_unread); !s.ok()) {
    prompter.Message(kChkSaveFailedText, ChkPathFor(page_path), PromptButtons::kOk, PromptIcon::kNone);
    modified_ = true;
    return false;
  }
  modified_ = false;
  return true;
}

// The new path becomes the document's own, and enters the recent list, after a successful save
// with `replace` set. An empty `path` saves beside path_ and leaves path_ as it is.
bool CQuorvexDoc::DoSave(const std::string& path, bool replace, Prompter& prompter) {
  if (!OnSaveDocument(path, prompter)) return false;
  if (replace && !path.empty()) {
    path_ = path;
    if (host_) host_->AddRecentFile(path);
  }
  return true;
}

// Returns false to keep the window open. The source text is asked about first, because saving it
// can require the shifted marks to be saved too; declining it skips that step and goes on to the
// question about the results.
bool CQuorvexDoc::SaveModified(Prompter& prompter, DocumentPane* source) {
  if (source) {
    switch (source->SaveModified()) {
      case PromptAnswer::kCancel:
        return false;
      case PromptAnswer::kYes:
      case PromptAnswer::kOk:
        source->ClearModified();
        if (marks_.marks_moved) {
          // Shifted source-side marks are saved with the text they follow, silently; the
          // question below still depends on whether the results were changed before. When
          // that save fails the results stay modified, so the question is asked and Cancel
          // can keep the shifted marks.
          const bool was_modified = modified_;
          if (DoSave(path_, true, prompter)) modified_ = was_modified;
        }
        break;
      default:
        break;
    }
  }
  if (!modified_) return true;
  PromptAnswer answer = prompter.Message("保存 " + path_ + " 的校对结果吗?", kProductCaption,
                                         PromptButtons::kYesNoCancel, PromptIcon::kWarning);
  if (answer == PromptAnswer::kCancel) return false;
  // A failed save returns false here, so the window stays open and the results aren't lost.
  // Answering no closes with modified_ still set.
  if (answer == PromptAnswer::kYes) return DoSave(path_, true, prompter);
  return true;
}

}  // namespace quorvex
