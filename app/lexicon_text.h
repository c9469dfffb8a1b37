// The lexicon files of the program folder as the lexicon dialogs read and write them: GBK text,
// one entry per line, every line ended by CR LF.
//
// The editor works on the whole text: a file is opened only when its text decodes from GBK
// and encodes back to exactly the same bytes (so no byte is ever altered by opening and
// saving it) and holds at most kLexiconEditorLimit characters (a larger one is refused, not
// cut). Saving splits the text at every line end (CR LF, LF or CR), drops the empty lines and
// writes each other line whole with CR LF, through a temporary file renamed over the old one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex {

// The six files of the lexicon editor, by its mode 0 .. 5.
struct LexiconEditMode {
  const char* caption;  // UTF-8
  const char* hint;     // UTF-8
  const char* file;     // relative to the program folder, in the Windows manner
  int command;          // the main window's command that opens the mode
};
inline constexpr int kLexiconEditModes = 6;
const std::array<LexiconEditMode, kLexiconEditModes>& LexiconEditModes();

// The most characters the editor holds.
inline constexpr size_t kLexiconEditorLimit = 1024000;

// The text of a lexicon file for the editor (UTF-8, lines joined by LF), or the reason it
// cannot be edited without a change: bytes that do not decode from GBK, or more characters
// than the editor holds. Messages are UTF-8 and name `path`.
Status LexiconTextForEditing(std::string_view gbk_bytes, const std::string& path, std::string* utf8);

// The file image of an edited text (UTF-8): each non-empty line in GBK with CR LF. Fails, naming
// the first character without a GBK form, when the text has one, or when it is over the limit.
Status LexiconFileFromEditor(std::string_view utf8, std::string* gbk_bytes);

// Appends `word` (GBK) and CR LF to the lexicon file at `path`, creating the file when it does
// not exist. A last line without its line end gets CR LF first, so the word stays a line of its
// own. The file is replaced whole through a temporary file: a failure leaves it as it was.
Status AppendLexiconLine(const std::string& path, std::string_view word);

}  // namespace quorvex
