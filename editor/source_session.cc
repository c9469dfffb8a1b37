/*
 * Takes the source text through loading, saving, switching and closing, with SourceEditor holding
 * the bytes and the host holding the document's view of the path. OnInitialUpdate is the common
 * entry for new text: it frees the old text and then loads the pending file or shows the
 * placeholder. Opening another file and closing both pass through SaveModified first, and go on to
 * free the text only if the answer is not Cancel. Failures travel as Status values, which Report
 * turns into prompts.
 */
#include "editor/source_session.h"

#include <algorithm>

#include "editor/editor_messages.h"
#include "editor/source_file.h"
#include "platform/gbk.h"

namespace quorvex {

namespace {

namespace fm = source_file_messages;

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CaptionFor(const std::string& message) {
  if (message == fm::kReadFailed) return std::string(fm::kCaptionOpen);
  if (message == fm::kWriteFailed) return std::string(fm::kCaptionWrite);
  return std::string(editor_messages::CaptionOf(message));
}

}  // namespace

SourceSession::SourceSession(SourceViewHost& host, SaveTimer& timer)
    : host_(host), auto_saver_(timer) {
  editor_.store().SetSourceMarkShifter(&host_.MarkShifter());
  auto_saver_.SetInterval(host_.AutoSaveOn(), host_.AutoSaveMinutes());
}

SourceSession::~SourceSession() {
  // The store holds a pointer to the host's shifter; it is detached here, before editor_ itself is
  // destroyed after this body.
  editor_.store().SetSourceMarkShifter(nullptr);
  auto_saver_.Stop();
}

void SourceSession::set_printing(bool printing) {
  m_bPrinting = printing;
  editor_.store().set_printing(printing);
}

// The icon is the caller's choice except for the three messages tested below, which force the
// warning icon.
void SourceSession::Report(const Status& status, PromptIcon icon) {
  if (status.ok()) return;
  const std::string& message = status.message();
  if (message == fm::kReadFailed || message == fm::kWriteFailed ||
      message == editor_messages::kNoRoom) {
    icon = PromptIcon::kWarning;
  }
  host_.prompter().Message(message, CaptionFor(message), PromptButtons::kOk, icon);
}

void SourceSession::FreeText() {
  editor_.FreeText();
  // The recorded offsets belong to the text just freed and would name unrelated places in the next
  // one.
  m_nHistoryCount = 0;
}

Status SourceSession::ShowNoSourceText() {
  std::string text;
  (void)gbk::FromUtf8(kNoSourceText, &text);
  return editor_.SetText(text + "\r\n");
}

// Reading and SetText can each fail, and both end in the one failure branch. That branch empties
// m_strPath, so a later SaveText of the placeholder goes to save-as instead of overwriting the
// file that could not be loaded.
bool SourceSession::LoadPending() {
  m_strPath = host_.SourcePath();
  host_.SetPageColumnFromRight(250);
  std::string bytes;
  Status status = ReadSourceFile(m_strPath, &bytes);
  if (status.ok()) {
    // The backups take the bytes as read, before the editor has had a chance to change them.
    MakeSourceBackups(m_strPath, bytes);
    m_strFileName = BaseName(m_strPath);
    status = editor_.SetText(bytes);
  }
  if (!status.ok()) {
    // Its own message first (a load into a full store speaks of the file being opened).
    if (status.message() == editor_messages::kOutOfMemory) {
      host_.prompter().Message(status.message(), std::string(fm::kCaptionOpen));
    } else {
      Report(status);
    }
    host_.prompter().Message(std::string(fm::kInitFailed), std::string(editor_messages::kCaptionProgram));
    FreeText();
    m_strPath.clear();
    m_strFileName.clear();
    host_.SetSourceState("", false, false);
    return false;
  }
  ClearModified();
  host_.SetSourceState(m_strPath, false, true);
  host_.SetPageColumnFromRight(300);
  return true;
}

void SourceSession::OnInitialUpdate() {
  // Stays true if even the placeholder fails: that path returns early, without starting the
  // auto-save timer.
  not_ready_ = true;
  FreeText();
  bool loaded = false;
  if (host_.SourcePending() && !host_.SourcePath().empty()) loaded = LoadPending();
  if (!loaded) {
    m_strPath.clear();
    m_strFileName.clear();
    Status status = ShowNoSourceText();
    if (!status.ok()) {
      Report(status);
      host_.prompter().Message(std::string(fm::kInitFailed), std::string(editor_messages::kCaptionProgram));
      return;
    }
    ClearModified();
    host_.SetPageColumnFromRight(10);
  }
  not_ready_ = false;
  auto_saver_.StartIfOn();
}

bool SourceSession::WriteTextFile(const std::string& path) {
  Status status = WriteSourceText(path, editor_.store());
  if (!status.ok()) {
    Report(status);
    return false;
  }
  ClearModified();
  return true;
}

bool SourceSession::SaveText() {
  if (!m_strPath.empty()) return WriteTextFile(m_strPath);
  return SaveTextAs();
}

bool SourceSession::SaveTextAs() {
  FileDialogRequest request;
  request.initial_name = m_strPath;
  request.filters = {{"文本文件(*.txt)", "*.txt"}, {"所有文件(*.*)", "*"}};
  request.default_suffix = "txt";
  request.confirm_overwrite = true;
  const std::optional<std::string> chosen = host_.prompter().GetSaveFileName(request);
  if (!chosen || chosen->empty()) return false;
  // The path changes after the write has worked, so a failed save-as leaves the session on its old
  // file.
  if (!WriteTextFile(*chosen)) return false;
  m_strPath = *chosen;
  m_strFileName = BaseName(*chosen);
  return true;
}

std::string SourceSession::SaveQuestion() const {
  std::string text = m_strPath.empty() ? "小样文件已修改，" : "小样文件 \"" + m_strPath + "\" 已修改，";
  return text + "存盘吗?";
}

PromptAnswer SourceSession::SaveModified() {
  if (!IsModified()) return PromptAnswer::kYes;
  const PromptAnswer answer = host_.prompter().Message(SaveQuestion(), "关闭",
                                                       PromptButtons::kYesNoCancel, PromptIcon::kQuestion);
  if (answer == PromptAnswer::kYes) return SaveText() ? PromptAnswer::kYes : PromptAnswer::kCancel;
  if (answer == PromptAnswer::kNo) return PromptAnswer::kNo;
  // An answer other than Yes or No also counts as Cancel, which keeps the text.
  return PromptAnswer::kCancel;
}

void SourceSession::OnTimer() {
  // The path flag goes along because SaveText without a path opens the save dialog.
  auto_saver_.OnTick({IsModified(), !m_strPath.empty(), m_bPrinting}, [this] { return SaveText(); });
}

void SourceSession::ApplyAutoSave(bool on, int32_t minutes) {
  auto_saver_.Apply(on, minutes);
  host_.SetAutoSave(on, minutes);
}

bool SourceSession::OnOpenOtherSource() {
  // Both values are taken before AttachOtherSource, which replaces the host's path. m_strPath
  // still names the old file during SaveModified, so the old text is saved there and not into the
  // newly chosen file.
  const std::string old_path = host_.SourcePath();
  const bool old_open = editor_.HasText() && !m_strPath.empty();
  if (!host_.AttachOtherSource()) {
    host_.RecomposeTitle();
    return false;
  }
  const PromptAnswer answer = SaveModified();
  if (answer == PromptAnswer::kCancel) {
    // The view keeps its text, so the document keeps naming it.
    host_.SetSourceState(old_path, false, old_open);
    host_.RecomposeTitle();
    return false;
  }
  // After the answer No the flag is still set; the edits are given up here.
  ClearModified();
  host_.ResetStatusBar();
  FreeText();
  OnInitialUpdate();
  host_.RecomposeTitle();
  return true;
}

bool SourceSession::OnCloseSource() {
  if (SaveModified() == PromptAnswer::kCancel) return false;
  m_strPath.clear();
  m_strFileName.clear();
  FreeText();
  // The host's path must be empty before OnInitialUpdate runs, which then takes the placeholder
  // branch instead of loading a file again.
  host_.SetSourceState("", false, false);
  OnInitialUpdate();
  ClearModified();
  host_.OnSourceClosed();
  host_.RecomposeTitle();
  return true;
}

void SourceSession::PushCaretHistory() {
  if (!editor_.HasText()) return;
  editor_.OnKeyDown(EditorKey::kLeft, false);
  editor_.OnKeyDown(EditorKey::kLeft, false);
  // At 256 entries the count drops to 255, slot 255 is overwritten and the count returns to 256.
  if (m_nHistoryCount >= kHistorySize) m_nHistoryCount = kHistorySize - 1;
  m_caretHistory[m_nHistoryCount++] = editor_.caret_pos();
}

bool SourceSession::PopCaretHistory() {
  if (m_nHistoryCount == 0 || !editor_.HasText()) return false;
  --m_nHistoryCount;
  editor_.ClearSelection();
  // Entries are plain offsets that later edits do not adjust: 500 recorded before the text shrank
  // to 420 bytes becomes 420.
  editor_.SetCaret(std::min(m_caretHistory[m_nHistoryCount], editor_.store().GetTextLength()));
  editor_.EnsureCaretVisible();
  return true;
}

}  // namespace quorvex
