// The pieces every proofreading report shares (the report pane's text, the report files, the
// report window): the remark after a word, the page it stands on, its line and column, and
// where the word stands in its sentence. All text is GBK bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "proof/mark_record.h"

namespace quorvex::report {

// GBK form of a UTF-8 text of this program (labels, remarks); the text must have one.
std::string Gbk(std::string_view utf8);

// The remark after the word: the first suggestion "（建议:…）    " when there is one, else for
// a Suspect record the text its flags ask for, else 18 blanks.
std::string Remark(const MarkRecord& record);

// The printed page number shown for a page-side record: its own, or, when it has none
// (0x70FF), its page index plus the block's start page read as a signed 16-bit value; a start
// page of 0x70FF (none) counts as 1.
int64_t PrintedPage(const MarkRecord& record, uint16_t start_page);

// "  第<page + 1>（<printed page>）页".
std::string PagePlace(const MarkRecord& record, uint16_t start_page);
// "  （小样中） ": the place of a source-side record.
std::string SourcePlace();

// The character size u by which the line and column of a mark are counted on a page of
// `page_width` x `page_height` page units: 108, 82 or 92.
int LineColumnUnit(int page_width, int page_height);
// Line (rect top / (u + u / 4)) and column (rect left / u), both from 0, truncated.
struct LineColumn {
  int line = 0;
  int column = 0;
};
LineColumn LineColumnOf(const PageRect& rect, int page_width, int page_height);
// "   （<line>行,<column>列）".
std::string LineColumnText(const MarkRecord& record, int page_width, int page_height);

// Byte offset of the word in the record's sentence: the offset of character charIndex (a byte
// of 0x80 or more and a CR LF pair are two-byte steps). When the word (letter case ignored)
// does not stand there, the first occurrence of the word on a character boundary is taken
// instead when that lies less than 10 bytes away. Never beyond the sentence's end.
size_t WordOffsetInSentence(const MarkRecord& record);

}  // namespace quorvex::report
