/*
 * Joins the fixed caption, the edition and the page path into one title, and appends the ☆ part
 * just when a source path is given.
 */
#include "document/frame_title.h"

namespace quorvex {

std::string ComposeDocumentFrameTitle(std::string_view edition, std::string_view page_path,
                                      std::string_view source_path) {
  std::string title = kProductCaption;
  title += "  ";
  title += edition;
  title += " ";
  title += "    ★大样:";
  title += page_path;
  title += "★";
  if (!source_path.empty()) {
    title += "        ☆小样:";
    title += source_path;
    title += "☆";
  }
  return title;
}

}  // namespace quorvex
