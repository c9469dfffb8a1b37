// Texts of the main window's title and of the program's message boxes. UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// Caption of the program's message boxes, and the start of a document title (two blanks).
inline constexpr const char* kProductCaption = "Velmora校对 2004  S2版";
// The main window's own title while no document window is active (one blank before S2).
inline constexpr const char* kFrameBaseTitle = "Velmora校对 2004 S2版";
// Caption of a message box that has none of its own.
inline constexpr const char* kApplicationName = "Quorvex";

// The main window's title while a document window is active: the product caption, the
// edition, the page file's path and, when a source text is attached, its path. All UTF-8;
// an empty `source_path` means no source text.
std::string ComposeDocumentFrameTitle(std::string_view edition, std::string_view page_path,
                                      std::string_view source_path);

}  // namespace quorvex
