#include "proof/report_file.h"

#include <cstdio>
#include <memory>

#include "page/text_reader.h"
#include "platform/data_path.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/report_text_common.h"

namespace quorvex {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A path of this system in the report's GBK: paths are UTF-8 here; a path that has no GBK
// form keeps its bytes.
std::string PathInGbk(const std::string& path) {
  std::string out;
  return gbk::FromUtf8(path, &out).ok() ? out : path;
}

bool IsWritten(const MarkRecord& r) { return r.valid == 1 && r.sourceSide == 0; }

// An absent block and a block of no records write no file.
bool HasRecords(const MarkBlock* block) { return block && !block->records.empty(); }

std::string EntryLabel(int number, int32_t mark_class) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%d.", number);
  const char* label = mark_class == ClassValue(MarkClass::Error)     ? "错词:  "
                      : mark_class == ClassValue(MarkClass::Suspect) ? "疑错:  "
                                                                     : "查到词:  ";
  return digits + report::Gbk(label);
}

// The page text of the record's line before its sentence, or "" when the record has no line
// start (or one that lies after its sentence).
std::string Context(const MarkRecord& r, const ReportRangeText& range_text) {
  if (!range_text) return "";
  if (static_cast<uint32_t>(r.lineStart) >= 0x0E000000u) return "";
  if (r.lineStart < 0 || r.lineStart > r.segStart) return "";
  std::string text = range_text(r.lineStart, r.segStart);
  return std::string(gbk::CutToBoundary(text, kMaxReportContextBytes));
}

const char* ColourSwitch(int32_t mark_class) { return mark_class == ClassValue(MarkClass::Error) ? "\\cf2 " : "\\cf1 "; }

}  // namespace

ReportRangeText PageRangeText(const PageMemory& memory, PageFileKind kind) {
  auto reader = std::make_shared<CPageTextReader>();
  reader->AttachPage(memory, kind);
  return [reader, &memory, kind](int32_t from, int32_t to) { return reader->GetRangeText(memory, kind, from, to); };
}

std::string DefaultReportPath(const std::string& page_path, std::string_view extension) {
  const std::string stem = StripExtension(page_path);
  const size_t slash = stem.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : stem.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);
  return folder + "_" + name + std::string(extension);
}

std::string RtfEscapeLine(std::string_view text, int start, int end, int32_t mark_class) {
  std::string out;
  out.reserve(text.size() * 4 + 16);
  size_t j = 0;
  while (j < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[j]);
    // Both bytes of a two-byte character are escaped, so a trail byte that looks like "\",
    // "{" or "}" is never read as RTF syntax.
    const size_t n = b >= 0x80 && j + 1 < text.size() ? 2 : 1;
    if (mark_class > 0) {
      auto within = [&](int at) { return at >= 0 && static_cast<size_t>(at) >= j && static_cast<size_t>(at) < j + n; };
      if (within(start))
        out += ColourSwitch(mark_class);
      else if (within(end))
        out += "\\cf0 ";
    }
    for (size_t k = j; k < j + n; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[k]);
      if (c >= 0x80 || n == 2) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\'%02x", c);
        out += hex;
      } else if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += static_cast<char>(c);
      } else {
        out += static_cast<char>(c);
      }
    }
    j += n;
  }
  return out;
}

std::string RtfReportBytes(const std::string& report_path, const MarkBlock& block, int w, int h,
                           const ReportRangeText& range_text) {
  std::string out;
  out += "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl \r\n";
  out += "{\\f0\\fnil\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n";
  out += "{\\colortbl ;\\red255\\green0\\blue255;\\red255\\green0\\blue0;}\r\n";
  out += "\\uc1\\pard\\lang2052\\ulnone\\f0\\fs23\r\n";
  out += RtfEscapeLine(PathInGbk(report_path), 0, 0, 0);
  out += "\\par\r\n \\par\r\n";
  int number = 0;
  for (const MarkRecord& r : block.records) {
    if (!IsWritten(r)) continue;
    ++number;
    out += RtfEscapeLine(EntryLabel(number, r.markClass), 0, 0, 0);
    out += ColourSwitch(r.markClass);
    out += RtfEscapeLine(r.word, 0, 0, 0);
    out += "\\cf0 ";
    out += RtfEscapeLine(report::Remark(r) + report::PagePlace(r, block.header.startPage), 0, 0, 0);
    out += RtfEscapeLine(report::LineColumnText(r, w, h), 0, 0, 0);
    // The tab's control word ends with its blank: a sentence starting with a letter would
    // otherwise run into the word ("\tababout") and be lost to every reader.
    out += "\\par\r\n\\tab ";
    // The page text is escaped like every other text: it may hold "\", "{" or "}".
    out += RtfEscapeLine(Context(r, range_text), 0, 0, 0);
    const size_t i = report::WordOffsetInSentence(r);
    const size_t m = r.word.size();
    out += RtfEscapeLine(r.sentence, static_cast<int>(i), static_cast<int>(i + m), r.markClass);
    if (i + m > r.sentence.size()) {
      out += ColourSwitch(r.markClass);
      out += RtfEscapeLine(r.word, 0, 0, 0);
    }
    out += "\\cf0 \\par\r\n";
    out += "\\par\r\n";
  }
  out += "\\par\r\n}";
  return out;
}

std::string TxtReportBytes(const std::string& report_path, const MarkBlock& block, int w, int h,
                           const ReportRangeText& range_text) {
  static const std::string kErrorOpen = report::Gbk("【"), kErrorClose = report::Gbk("】");
  static const std::string kOtherOpen = report::Gbk("〖"), kOtherClose = report::Gbk("〗");
  static const std::string kSentenceLabel = "   " + report::Gbk("原句：");
  std::string out = PathInGbk(report_path);
  out += kCrLf;
  out += kCrLf;
  int number = 0;
  for (const MarkRecord& r : block.records) {
    if (!IsWritten(r)) continue;
    ++number;
    const bool error = r.markClass == ClassValue(MarkClass::Error);
    const std::string& open = error ? kErrorOpen : kOtherOpen;
    const std::string& close = error ? kErrorClose : kOtherClose;
    out += EntryLabel(number, r.markClass);
    out += open + r.word + close;
    out += report::Remark(r) + report::PagePlace(r, block.header.startPage);
    out += report::LineColumnText(r, w, h);
    out += kCrLf;
    out += kSentenceLabel;
    out += Context(r, range_text);
    const std::string_view s = r.sentence;
    const size_t i = report::WordOffsetInSentence(r);
    const size_t m = r.word.size();
    out += s.substr(0, i);
    out += open;
    out += s.substr(i, m);  // i never lies past the sentence's end
    out += close;
    if (i + m < s.size()) out += s.substr(i + m);
    out += kCrLf;
    out += kCrLf;
  }
  return out;
}

Status WriteRtfReport(const std::string& path, const MarkBlock* block, int w, int h, const ReportRangeText& range_text) {
  if (!HasRecords(block)) return Status::Ok();
  return WriteFileAtomically(path, RtfReportBytes(path, *block, w, h, range_text));
}

Status WriteTxtReport(const std::string& path, const MarkBlock* block, int w, int h, const ReportRangeText& range_text) {
  if (!HasRecords(block)) return Status::Ok();
  return WriteFileAtomically(path, TxtReportBytes(path, *block, w, h, range_text));
}

}  // namespace quorvex
