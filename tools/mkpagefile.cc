// mkpagefile: writes a page file of any kind from a page description or from plain UTF-8 text.
//
//   mkpagefile [--kind N] [--text] [--source OUT.fbd] IN OUT
//
// IN is a page description (docs/formats/page-description.md) or, with --text, UTF-8 text in
// which every non-empty line is a paragraph and a line holding only a form feed starts a new
// page. --kind overrides the description's kind. --source also writes the source text the
// pages were set from: GBK, CR LF, one line per paragraph, heading or contents line.
// A description with a fault (a line that cannot be read, a value that does not fit its
// field) is reported with its line, and nothing is written.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/page_description.h"

namespace quorvex {
namespace {

int Usage() {
  std::fprintf(stderr, "usage: mkpagefile [--kind N] [--text] [--source OUT.fbd] IN OUT\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "mkpagefile: %s\n", message.c_str());
  return 1;
}

int Main(int argc, char** argv) {
  testing::PageDescriptionOptions options;
  std::string source_out;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--kind" && i + 1 < argc) {
      errno = 0;
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 0);
      if (errno != 0 || *end != '\0' || end == argv[i] || ((v < 0 || v > 7) && v != 0xFF)) return Usage();
      options.kind = static_cast<PageFileKind>(v);
    } else if (a == "--text") {
      options.plain_text = true;
    } else if (a == "--source" && i + 1 < argc) {
      source_out = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Usage();
  std::string input;
  Status s = ReadFileToString(files[0], &input);
  if (!s.ok()) return Fail(s.message());

  testing::DescribedPageFile described;
  s = testing::BuildPageDescription(input, options, &described);
  if (!s.ok()) return Fail(files[0] + ": " + s.message());
  std::string crlf;
  if (!source_out.empty()) {
    std::string gbk;
    s = gbk::FromUtf8(described.source_utf8, &gbk);
    if (!s.ok()) return Fail("source text: " + s.message());
    for (char c : gbk) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
  }
  s = WriteFileAtomically(files[1], described.file.bytes);
  if (!s.ok()) return Fail(s.message());
  if (!source_out.empty()) {
    s = WriteFileAtomically(source_out, crlf);
    if (!s.ok()) return Fail(s.message());
  }
  return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) { return quorvex::Main(argc, argv); }
