// The find of the source view's find dialog: the view's find settings and the find step that
// selects the next occurrence with its messages (FindNext). The dialog itself is the view's
// (editor/ui/source_find_dlg.h); this file decides which message comes when.
#pragma once

#include <string>

#include "editor/source_find.h"

namespace quorvex {

class Prompter;
class SourceEditor;

// The view's find fields. Patterns are GBK.
struct SourceFindState {
  std::string m_strFind;
  std::string m_strPrevFind;
  bool m_bMatchCase = false;
  bool m_bWholeWord = false;
  bool m_bFindBegun = false;       // a find-next is under way
  bool m_bSearchFromTop = false;   // the search began at the text's first or second byte
  bool m_bFindDlgClosed = true;    // no find dialog exists
};

// What FindNext asks of the find dialog.
class FindDialogLink {
 public:
  virtual ~FindDialogLink() = default;
  virtual void FocusDialog() = 0;
  virtual void DestroyDialog() = 0;
  // The dialog's match-case and whole-word boxes.
  virtual bool MatchCase() const = 0;
  virtual bool WholeWord() const = 0;
};

// The search start (the selection's anchor, else the caret) lies within the text's first two
// bytes.
bool SearchStartsAtTop(const SourceEditor& editor);

// The messages of the find (UTF-8; the pattern is shown as UTF-8).
std::string FindDoneText();
std::string FindRestartQuestion(const std::string& gbk_pattern);
std::string FindNothingText(const std::string& gbk_pattern);

// One find step with the settings in `state`: FindText from the caret or the selection. A hit
// gives the dialog the focus. At the end of the text: "查找完毕!" when the search began at the
// top; otherwise the question whether to go on from the top, where Yes takes the dialog's boxes
// again, puts the caret at the text's first byte and searches again, and No destroys the dialog.
// An empty pattern while a find is under way: "不能找到\"\"". Every message has `caption` (the
// source path) and the warning icon. m_bFindBegun is cleared at the end. `dialog` may be null.
FindResult FindNext(SourceEditor& editor, SourceFindState& state, Prompter& prompter, const std::string& caption,
                    FindDialogLink* dialog);

}  // namespace quorvex
