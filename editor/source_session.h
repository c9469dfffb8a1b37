// The source text of one document window without its widget: loading with backups or the
// placeholder, saving, save-as, the save question, auto-save, opening another source file and
// closing the source, the caret history. The view (editor/ui/new_qx_view.h) holds one and
// forwards its commands; every question and message goes through the host's prompter.
//
// A save that fails or is cancelled answers Cancel to every caller, so nothing is freed or
// marked clean after it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/auto_save.h"
#include "editor/source_editor.h"
#include "editor/source_view_host.h"
#include "platform/prompter.h"
#include "platform/status.h"

namespace quorvex {

// The one-line text of a view without a source file.
inline constexpr std::string_view kNoSourceText = "没有小样文件!!!";

class SourceSession {
 public:
  // `host` and `timer` outlive the session.
  SourceSession(SourceViewHost& host, SaveTimer& timer);
  ~SourceSession();

  SourceEditor& editor() { return editor_; }
  const SourceEditor& editor() const { return editor_; }
  AutoSaver& auto_saver() { return auto_saver_; }
  const std::string& path() const { return m_strPath; }
  const std::string& file_name() const { return m_strFileName; }
  // The view could not make its text (its focus and size handlers then do nothing).
  bool not_ready() const { return not_ready_; }
  bool printing() const { return m_bPrinting; }
  void set_printing(bool printing);
  bool IsModified() const { return editor_.store().IsModified(); }
  void ClearModified() { editor_.store().ClearModified(); }

  // Loads the pending source file (backups first) or shows the placeholder; starts the
  // auto-save timer when it is on. A failed load shows its message and "初始化数据失败", frees
  // everything, clears the document's source path and falls back to the placeholder.
  void OnInitialUpdate();
  // Frees the text, the layout and the selection.
  void FreeText();

  // Writes the whole text to `path`; success clears the modified flag. Failure shows
  // "不能将文件写入磁盘" and keeps the flag.
  bool WriteTextFile(const std::string& path);
  // To the path, or through save-as when there is none.
  bool SaveText();
  // The save dialog, then WriteTextFile; the chosen file becomes the path. False when cancelled.
  bool SaveTextAs();
  // kYes without asking when unmodified; else the question, and Yes saves: kYes only when the
  // save worked, kCancel when it failed or was cancelled.
  PromptAnswer SaveModified();
  // The question's text for the current path.
  std::string SaveQuestion() const;

  // One auto-save tick.
  void OnTimer();
  // The interval dialog's OK: timer and settings take the values.
  void ApplyAutoSave(bool on, int32_t minutes);

  // 另打开小样文件 and 关闭小样文件. True when the text changed (the view repaints).
  bool OnOpenOtherSource();
  bool OnCloseSource();

  // The caret history: push moves the caret two characters left and records it (at 256
  // entries a push replaces the newest); pop goes back to the newest entry, clamped to the text,
  // and drops the selection. Pop at 0 entries does nothing.
  static constexpr int kHistorySize = 256;
  void PushCaretHistory();
  bool PopCaretHistory();
  int history_count() const { return m_nHistoryCount; }

  // Shows a failed status's message with its caption (editor_messages::CaptionOf); nothing for
  // success.
  void Report(const Status& status, PromptIcon icon = PromptIcon::kNone);

 private:
  // The one-line placeholder text.
  Status ShowNoSourceText();
  bool LoadPending();

  SourceViewHost& host_;
  SourceEditor editor_;
  AutoSaver auto_saver_;
  std::string m_strPath;
  std::string m_strFileName;
  bool m_bPrinting = false;
  bool not_ready_ = true;
  std::array<TextOffset, kHistorySize> m_caretHistory{};
  int m_nHistoryCount = 0;
};

}  // namespace quorvex
