/*
 * Fills mark records and blocks from short specs, and reads single fields back out of a block so
 * that tests can compare plain lists.
 */
#include "tests/support/mark_factory.h"

namespace quorvex::testing {

MarkRecord MakeMark(const MarkSpec& spec) {
  MarkRecord r;
  r.valid = spec.valid;
  r.markClass = ClassValue(spec.cls);
  r.word = spec.word;
  r.sourceSide = spec.side;
  r.segStart = spec.seg_start;
  r.flags = 0;
  // Word "ab" with first 40 gives 40 and 41; a word longer than pos keeps its text but gets no
  // further positions.
  for (size_t i = 0; i < spec.word.size() && i < r.pos.size(); ++i) {
    r.pos[i] = spec.first + static_cast<int32_t>(i);
  }
  // Without this an empty word would leave the record with no start position.
  if (spec.word.empty()) r.pos[0] = spec.first;
  return r;
}

MarkBlock MakeBlock(std::initializer_list<MarkSpec> specs) {
  MarkBlock b = NewMarkBlock();
  for (const MarkSpec& s : specs) b.records.push_back(MakeMark(s));
  // Needed once the records are in, as pushing them does not touch the counters.
  RecountMarks(b);
  return b;
}

MarkRecord MakeFullMark() {
  MarkRecord r;
  r.valid = 1;
  r.page = 7;
  r.rect = {10, 20, 30, 40};
  r.wrapPage = 8;
  r.wrapRect = {51, 52, 53, 54};
  r.segStart = 1000;
  r.segEnd = 1200;
  r.charIndex = 5;
  r.markClass = 2;
  // 2000, 2004, 2008 and so on, so entries that change places are noticed.
  for (size_t i = 0; i < r.pos.size(); ++i) r.pos[i] = 2000 + static_cast<int32_t>(i) * 4;
  r.word = "\xBC\xD7\xD2\xD2";  // 甲乙
  for (size_t i = 0; i < r.sugg.size(); ++i) r.sugg[i] = "s" + std::to_string(i);
  r.caretX = 11;
  r.caretY = 21;
  r.stepStart = 990;
  r.printedPage = 12;
  r.lineStart = 960;
  r.sentence = "\xBC\xD7\xD2\xD2\xA3\xAC";
  r.sourceSide = 14;
  r.tocPage = 3;
  r.flags = MarkFlags::SequenceNumberWrong;
  r.titleLevel = 17;
  r.titleFont = 19;
  r.titleWidth = 108;
  r.titleHeight = 124;
  r.titleDiffers = 9;
  r.titleAgrees = 6;
  r.isBodyHeading = 13;
  r.link = 4444;
  return r;
}

std::vector<int32_t> FirstPositions(const MarkBlock& block) {
  std::vector<int32_t> out;
  for (const MarkRecord& r : block.records) out.push_back(r.FirstPos());
  return out;
}

std::vector<std::string> Words(const MarkBlock& block) {
  std::vector<std::string> out;
  for (const MarkRecord& r : block.records) out.push_back(r.word);
  return out;
}

}  // namespace quorvex::testing
