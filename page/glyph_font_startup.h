// Loading the process-wide glyph fonts at start, with the message for each missing outline
// font. Called once by the program's start-up, before the main window exists.
#pragma once

#include <string>

#include "page/glyph_font.h"
#include "platform/prompter.h"

namespace quorvex {

inline constexpr const char kMissingGlyphFontText[] = "字库文件不存在!";

// Loads `set` from `program_folder` and shows "字库文件不存在!" once per outline font that could
// not be read, with the file name ("font\English.fnt") as caption and an information icon.
// Missing bitmap fonts pass silently.
void LoadGlyphFontsAtStart(CGlyphFontSet& set, const std::string& program_folder, Prompter& prompter);

}  // namespace quorvex
