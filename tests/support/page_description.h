// Page descriptions (docs/formats/page-description.md): a page file described one directive
// a line, or plain text set as paragraphs, written through the page builder. mkpagefile and
// the tests that need a described page file run them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "page/page_file.h"
#include "platform/status.h"
#include "tests/support/page_builder.h"

namespace quorvex::testing {

struct PageDescriptionOptions {
  std::optional<PageFileKind> kind;  // overrides the description's kind
  bool plain_text = false;           // every non-empty line a paragraph, a form feed a new page
};

struct DescribedPageFile {
  BuiltPageFile file;
  // UTF-8, one line per paragraph, line, heading or contents line, each ended by "\n".
  std::string source_utf8;
};

// Runs the description. A failure names the line and what is wrong with it ("line 3: ..."),
// a value that does not fit its field included; nothing is delivered then.
Status BuildPageDescription(std::string_view input, const PageDescriptionOptions& options, DescribedPageFile* out);

}  // namespace quorvex::testing
