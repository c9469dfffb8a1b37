#include "proof/report_text_common.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gbk.h"

namespace quorvex::report {

std::string Gbk(std::string_view utf8) {
  std::string out;
  if (!gbk::FromUtf8(utf8, &out).ok()) return std::string(utf8);  // only for texts of this program
  return out;
}

namespace {

const std::string& Blanks18() {
  static const std::string blanks(18, ' ');
  return blanks;
}

std::string SuspectRemark(int32_t flags) {
  if (flags == 0) return Blanks18();
  if (flags == MarkFlags::SequenceNumberWrong) return Gbk("（表格、公式的序号不正确）");
  if (flags & MarkFlags::NotInBody) return Gbk("（   内文中没出现   ） ");
  if (flags & MarkFlags::TocPageWrong) return Gbk("（正文内有目录指示章节,但页码不对） ");
  if (flags & MarkFlags::TocChapterMissing) return Gbk("（在正文中没有发现目录指示的章节） ");
  if (flags & MarkFlags::BodyChapterLinked) return Gbk("（正文中与目录相关联的章节名称） ");
  if (flags & MarkFlags::TitleFontDiffers) return Gbk("（  标题字体不一致  ）  ");
  if (flags & (MarkFlags::TitleWidthDiffers | MarkFlags::TitleHeightDiffers)) return Gbk("（  标题字号大小不一致 ）  ");
  return Blanks18();
}

// Byte offsets at which characters start, walking with "a byte of 0x80 or more starts a
// two-byte character"; the text's size is the last entry.
std::vector<bool> LooseBoundaries(std::string_view text) {
  std::vector<bool> boundary(text.size() + 1, false);
  size_t pos = 0;
  while (pos < text.size()) {
    boundary[pos] = true;
    pos += static_cast<unsigned char>(text[pos]) >= 0x80 && pos + 1 < text.size() ? 2 : 1;
  }
  boundary[text.size()] = true;
  return boundary;
}

}  // namespace

std::string Remark(const MarkRecord& record) {
  if (!record.sugg[0].empty()) return Gbk("（建议:") + record.sugg[0] + Gbk("）    ");
  if (record.markClass == ClassValue(MarkClass::Suspect)) return SuspectRemark(record.flags);
  return Blanks18();
}

// In 64 bits: the page of a record read from a .chk file may be any 32-bit value.
int64_t PrintedPage(const MarkRecord& record, uint16_t start_page) {
  if (record.printedPage != kNoPrintedPage) return record.printedPage;
  // A block whose start page was never set (every run leaves it at "none") counts from 1.
  const int16_t start = start_page == kNoPrintedPage ? 1 : static_cast<int16_t>(start_page);
  return static_cast<int64_t>(record.page) + start;
}

std::string PagePlace(const MarkRecord& record, uint16_t start_page) {
  char number[64];
  std::snprintf(number, sizeof number, "%lld", static_cast<long long>(record.page) + 1);
  char printed[64];
  std::snprintf(printed, sizeof printed, "%lld", static_cast<long long>(PrintedPage(record, start_page)));
  return "  " + Gbk("第") + number + Gbk("（") + printed + Gbk("）页");
}

std::string SourcePlace() { return "  " + Gbk("（小样中）") + " "; }

int LineColumnUnit(int w, int h) {
  if (w < 6500 || h < 9000) return 108;
  if (w < 9000 || h < 12000) return 82;
  if (w < 15000 || h < 18000) return 92;
  return 108;
}

LineColumn LineColumnOf(const PageRect& rect, int page_width, int page_height) {
  const int u = LineColumnUnit(page_width, page_height);
  return {rect.top / (u + u / 4), rect.left / u};
}

std::string LineColumnText(const MarkRecord& record, int page_width, int page_height) {
  LineColumn lc = LineColumnOf(record.rect, page_width, page_height);
  char line[32], column[32];
  std::snprintf(line, sizeof line, "%d", lc.line);
  std::snprintf(column, sizeof column, "%d", lc.column);
  return "   " + Gbk("（") + line + Gbk("行") + "," + column + Gbk("列）");
}

size_t WordOffsetInSentence(const MarkRecord& record) {
  std::string_view s = record.sentence;
  size_t i = 0;
  for (int32_t k = 0; k < record.charIndex && i < s.size(); ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b >= 0x80 || (b == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
      i += 2;
    else
      i += 1;
  }
  if (i > s.size()) i = s.size();  // a two-byte step over the last byte
  if (record.word.empty()) return i;
  const std::string upper_sentence = gbk::UpperCase(s);
  const std::string upper_word = gbk::UpperCase(record.word);
  // The word standing at its own place keeps it: in a doubled mark ("，，") the first
  // occurrence is the other character.
  if (upper_sentence.compare(i, upper_word.size(), upper_word) == 0) return i;
  const std::vector<bool> boundary = LooseBoundaries(s);
  // The first occurrence that starts a character: a match that begins on a trail byte is not
  // the word.
  for (size_t h = upper_sentence.find(upper_word); h != std::string::npos; h = upper_sentence.find(upper_word, h + 1)) {
    if (!boundary[h]) continue;
    if ((h > i ? h - i : i - h) < 10) i = h;
    break;
  }
  return i;
}

}  // namespace quorvex::report
