// mkprofver: writes the edition file prof/prof.ver from an edition line given in UTF-8.
//
//   mkprofver <output file> <edition line>
#include <cstdio>
#include <string>

#include "app/edition.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkprofver <output file> <edition line (UTF-8)>\n");
    return 2;
  }
  std::string gbk_text;
  if (quorvex::Status s = quorvex::gbk::FromUtf8(argv[2], &gbk_text); !s.ok()) {
    std::fprintf(stderr, "mkprofver: %s\n", s.message().c_str());
    return 1;
  }
  std::string bytes;
  if (quorvex::Status s = quorvex::EncodeEditionLine(gbk_text, &bytes); !s.ok()) {
    std::fprintf(stderr, "mkprofver: %s\n", s.message().c_str());
    return 1;
  }
  if (quorvex::Status s = quorvex::WriteFileAtomically(argv[1], bytes); !s.ok()) {
    std::fprintf(stderr, "mkprofver: %s\n", s.message().c_str());
    return 1;
  }
  return 0;
}
