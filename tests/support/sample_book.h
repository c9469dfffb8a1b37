// The bundled sample book as the tests read it: its source text as the page carries it, and
// FAULTS.md's table of the places where the page text differs from the source text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "page/page_file.h"

namespace quorvex::testing {

// Source text as the page carries it: each character through the code mapping of `kind`,
// without line ends and spaces (the readers put spaces of their own between characters).
std::string AsPageText(const std::string& gbk_text, PageFileKind kind);

// The rows of FAULTS.md's table of places where the page text differs from the source text:
// {page text, source text}, in GBK.
std::vector<std::pair<std::string, std::string>> SourceDifferences(const std::string& faults_utf8);

}  // namespace quorvex::testing
