/*
 * Loads the glyph font set and turns each file name it reports back into one message box.
 */
#include "page/glyph_font_startup.h"

namespace quorvex {

void LoadGlyphFontsAtStart(CGlyphFontSet& set, const std::string& program_folder, Prompter& prompter) {
  for (const std::string& name : set.Load(program_folder))
    prompter.Message(kMissingGlyphFontText, name, PromptButtons::kOk, PromptIcon::kInformation);
}

}  // namespace quorvex
