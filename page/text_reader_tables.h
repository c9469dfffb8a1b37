// Character classes and letter metrics that the text readers use to cut sentences and to
// place spaces. A "text code" here is a character after mapping and folding: a one-byte
// ASCII value (below 0x100) or a two-byte GBK code (lead byte high).
#pragma once

#include <cstdint>

namespace quorvex {

// , : ; . ! ? and ， ： ； 。 ！ ？. With `contents_or_titles` (segment modes 1 to 3) the
// five . ! ? ！ ？ do not end a sentence.
bool IsSentenceEnd(uint16_t text_code, bool contents_or_titles);
// 。 ！ ？ . ! ?: the sentence ends that close a block for the end-of-block flag.
bool IsFullSentenceEnd(uint16_t text_code);

// The thirteen bracket pairs （） 《》 “” 〔〕 〈〉 【】 『』 「」 ［］ ｛｝ {} () [].
bool IsOpeningBracket(uint16_t text_code);
bool IsClosingBracket(uint16_t text_code);

// Punctuation that may close a line: the ASCII full stop and the GB codes of the pair table
// except 、， ‘ “ 〔 〈 《 「 『 【 （ ［ ｛. Takes a mapped GB code (before folding).
bool IsClosingPunctuation(uint16_t gb_code);

// Latin letters and the six codes between Z and a (ASCII 0x41-0x7A and 0xA3C1-0xA3FA): the
// blank part of the letter's cell in halves of 1/54 of the character width; -1 for any other
// code. Takes a mapped GB code.
int LetterBlankHalves(uint16_t gb_code);
// For a letter of width `width`: advance = round(W x (54 - blank) / 54) and half blank =
// round(W x blank / 108); -1 both for codes that are no letter.
int LetterAdvance(uint16_t gb_code, int width);
int LetterHalfBlank(uint16_t gb_code, int width);

}  // namespace quorvex
