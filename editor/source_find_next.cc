/*
 * Runs one interactive find and tells the user how it ended. FindNext searches from the selection
 * or caret; on a miss it offers to restart at the top, and a yes makes it call itself once more.
 */
#include "editor/source_find_next.h"

#include "editor/source_editor.h"
#include "platform/gbk.h"
#include "platform/prompter.h"

namespace quorvex {

// Offset 1 still counts as the top, and a selection is judged by its anchor, not by the caret.
bool SearchStartsAtTop(const SourceEditor& editor) {
  const TextOffset start = editor.HasSelection() ? editor.anchor().m_pos : editor.caret_pos();
  return start >= 0 && start <= 1;
}

std::string FindDoneText() { return "查找完毕!"; }

// Built by joining, never by formatting: the pattern is the user's text.
std::string FindRestartQuestion(const std::string& gbk_pattern) {
  return "到文件尾，不能找到\"" + gbk::ToUtf8(gbk_pattern) + "\"，从文件头开始继续查找吗?";
}

std::string FindNothingText(const std::string& gbk_pattern) { return "不能找到\"" + gbk::ToUtf8(gbk_pattern) + "\""; }

FindResult FindNext(SourceEditor& editor, SourceFindState& state, Prompter& prompter, const std::string& caption,
                    FindDialogLink* dialog) {
  FindResult r;
  if (state.m_strFind.empty()) {
    if (state.m_bFindBegun) {
      prompter.Message(FindNothingText(state.m_strFind), caption, PromptButtons::kOk, PromptIcon::kWarning);
    }
    state.m_bFindBegun = false;
    return {FindResult::Kind::kEmptyPattern, -1};
  }
  r = FindText(editor, std::nullopt, state.m_strFind, state.m_bMatchCase, state.m_bWholeWord);
  if (r.hit()) {
    if (dialog) dialog->FocusDialog();
  } else if (state.m_bSearchFromTop) {
    prompter.Message(FindDoneText(), caption, PromptButtons::kOk, PromptIcon::kWarning);
    if (dialog) dialog->FocusDialog();
  } else if (prompter.Message(FindRestartQuestion(state.m_strFind), caption, PromptButtons::kYesNo,
                              PromptIcon::kWarning) == PromptAnswer::kYes) {
    if (dialog) {
      state.m_bMatchCase = dialog->MatchCase();
      state.m_bWholeWord = dialog->WholeWord();
    }
    // Set before the repeated call, so a second miss ends with the done message instead of asking
    // again; this limits the recursion to one level.
    state.m_bSearchFromTop = true;
    // The selection must go, because FindText would otherwise start from its extent and not from
    // the caret set to 0.
    editor.ClearSelection();
    editor.ScrollTo(0, 0);
    editor.SetCaret(0);
    if (dialog) dialog->FocusDialog();
    return FindNext(editor, state, prompter, caption, dialog);
  } else {
    if (dialog) dialog->DestroyDialog();
    state.m_bFindDlgClosed = true;
  }
  state.m_bFindBegun = false;
  return r;
}

}  // namespace quorvex
