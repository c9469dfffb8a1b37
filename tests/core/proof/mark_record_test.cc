/*
 * Checks the fixed 1276-byte layout of a mark record and the word comparison used on marks.
 * Records are encoded to bytes, compared at known offsets and decoded again, so that a shifted
 * field, a changed reset value or a lost byte shows up. Text fields have a fixed width and may
 * arrive unterminated, which decoding has to survive without reading into the next field.
 */
#include "proof/mark_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "platform/coding.h"
#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

std::string Encode(const MarkRecord& r) {
  std::string out;
  EncodeMarkRecord(r, &out);
  return out;
}

TEST(MarkRecordCodec, ResetRecordHasItsExactBytes) {
  MarkRecord r;
  // Stale text set before the reset must be gone, or its bytes would appear at offset 316.
  r.word = "junk";
  InitMark(r);
  std::string bytes = Encode(r);
  ASSERT_EQ(bytes.size(), 1276u);
  // Every byte is zero except the fields whose reset value is not 0.
  std::string expected(1276, '\0');
  EncodeI32(&expected[24], -1);          // wrapPage
  EncodeI32(&expected[712], -1);         // printedPage
  EncodeI32(&expected[716], 0x0E0F0E0F); // lineStart
  EncodeI32(&expected[1236], 0x70FF);    // tocPage
  EncodeI32(&expected[1240], 1);         // flags
  EncodeI32(&expected[1272], -1);        // link
  EXPECT_EQ(bytes, expected);
}

// Sets one field at a time to a value with four different bytes, which reveals both a wrong offset
// and a wrong byte order.
TEST(MarkRecordCodec, EachFieldSitsAtItsOffset) {
  struct Case {
    size_t offset;
    std::function<void(MarkRecord&)> set;
  };
  // For arrays the first and last elements are both listed, which fixes the element size too:
  // pos[63] is at 60 + 63 * 4 = 312 and sugg[4] at 380 + 4 * 64 = 636. The text fields get the
  // bytes 44 33 22 11, the little-endian form of 0x11223344, so one check serves numbers and text
  // alike.
  const Case cases[] = {
      {0, [](MarkRecord& r) { r.valid = 0x11223344; }},
      {4, [](MarkRecord& r) { r.page = 0x11223344; }},
      {8, [](MarkRecord& r) { r.rect.left = 0x11223344; }},
      {20, [](MarkRecord& r) { r.rect.bottom = 0x11223344; }},
      {24, [](MarkRecord& r) { r.wrapPage = 0x11223344; }},
      {28, [](MarkRecord& r) { r.wrapRect.left = 0x11223344; }},
      {40, [](MarkRecord& r) { r.wrapRect.bottom = 0x11223344; }},
      {44, [](MarkRecord& r) { r.segStart = 0x11223344; }},
      {48, [](MarkRecord& r) { r.segEnd = 0x11223344; }},
      {52, [](MarkRecord& r) { r.charIndex = 0x11223344; }},
      {56, [](MarkRecord& r) { r.markClass = 0x11223344; }},
      {60, [](MarkRecord& r) { r.pos[0] = 0x11223344; }},
      {312, [](MarkRecord& r) { r.pos[63] = 0x11223344; }},
      {316, [](MarkRecord& r) { r.word = "\x44\x33\x22\x11"; }},
      {380, [](MarkRecord& r) { r.sugg[0] = "\x44\x33\x22\x11"; }},
      {636, [](MarkRecord& r) { r.sugg[4] = "\x44\x33\x22\x11"; }},
      {700, [](MarkRecord& r) { r.caretX = 0x11223344; }},
      {704, [](MarkRecord& r) { r.caretY = 0x11223344; }},
      {708, [](MarkRecord& r) { r.stepStart = 0x11223344; }},
      {712, [](MarkRecord& r) { r.printedPage = 0x11223344; }},
      {716, [](MarkRecord& r) { r.lineStart = 0x11223344; }},
      {720, [](MarkRecord& r) { r.sentence = "\x44\x33\x22\x11"; }},
      {1232, [](MarkRecord& r) { r.sourceSide = 0x11223344; }},
      {1236, [](MarkRecord& r) { r.tocPage = 0x11223344; }},
      {1240, [](MarkRecord& r) { r.flags = 0x11223344; }},
      {1244, [](MarkRecord& r) { r.titleLevel = 0x11223344; }},
      {1248, [](MarkRecord& r) { r.titleFont = 0x11223344; }},
      {1252, [](MarkRecord& r) { r.titleWidth = 0x11223344; }},
      {1256, [](MarkRecord& r) { r.titleHeight = 0x11223344; }},
      {1260, [](MarkRecord& r) { r.titleDiffers = 0x11223344; }},
      {1264, [](MarkRecord& r) { r.titleAgrees = 0x11223344; }},
      {1268, [](MarkRecord& r) { r.isBodyHeading = 0x11223344; }},
      {1272, [](MarkRecord& r) { r.link = 0x11223344; }},
  };
  for (const Case& c : cases) {
    MarkRecord r;
    c.set(r);
    std::string bytes = Encode(r);
    ASSERT_EQ(bytes.size(), 1276u);
    EXPECT_EQ(DecodeU32(bytes.data() + c.offset), 0x11223344u) << "offset " << c.offset;
    // Read back, the value comes from this offset into this field and nowhere else.
    EXPECT_EQ(DecodeMarkRecord(reinterpret_cast<const unsigned char*>(bytes.data())), r) << "offset " << c.offset;
  }
}

TEST(MarkRecordCodec, RoundTripKeepsEveryFieldAndByte) {
  MarkRecord r = testing::MakeFullMark();
  std::string bytes = Encode(r);
  MarkRecord back = DecodeMarkRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
  EXPECT_EQ(back, r);
  // The fixture's integer fields differ from each other (valid, titleDiffers, isBodyHeading
  // among them), so a field decoded from a neighbour's offset cannot pass.
  const int32_t fields[] = {r.valid, r.page, r.rect.left, r.rect.top, r.rect.right, r.rect.bottom, r.wrapPage,
                            r.wrapRect.left, r.wrapRect.top, r.wrapRect.right, r.wrapRect.bottom, r.segStart, r.segEnd,
                            r.charIndex, r.markClass, r.pos[0], r.caretX, r.caretY, r.stepStart, r.printedPage,
                            r.lineStart, r.sourceSide, r.tocPage, r.flags, r.titleLevel, r.titleFont, r.titleWidth,
                            r.titleHeight, r.titleDiffers, r.titleAgrees, r.isBodyHeading, r.link};
  for (size_t a = 0; a < std::size(fields); ++a)
    for (size_t b = a + 1; b < std::size(fields); ++b) EXPECT_NE(fields[a], fields[b]) << a << " " << b;
  // Encoding the decoded record again compares the whole image, not just the fields that record
  // equality looks at.
  EXPECT_EQ(Encode(back), bytes);
}

// A field of 64 bytes yields at most 63 bytes of text and one of 512 at most 511, since the last
// byte is kept for the terminator. Text also ends at the first zero byte.
TEST(MarkRecordCodec, TextFieldsFromOutsideAreCutToTheirFields) {
  struct Case {
    size_t offset, width;
    std::string raw;        // bytes written into the field (no terminator when full width)
    std::string expected;   // text decoded
    std::string MarkRecord::*field;
  };
  // The two-byte character takes bytes 62 and 63. Byte 63 is lost to the terminator, and the lead
  // byte alone would be half a character, so the text ends after 62 bytes.
  const std::string lead_pair_at_62 = std::string(62, 'a') + "\xBC\xD7";  // 64 bytes, pair cut
  const Case cases[] = {
      {316, 64, std::string(64, 'w'), std::string(63, 'w'), &MarkRecord::word},
      {316, 64, lead_pair_at_62, std::string(62, 'a'), &MarkRecord::word},
      {720, 512, std::string(512, 's'), std::string(511, 's'), &MarkRecord::sentence},
      {316, 64, std::string("ab\0cd", 5), "ab", &MarkRecord::word},
  };
  for (const Case& c : cases) {
    std::string bytes = Encode(MarkRecord());
    // Replaces as many bytes as it writes, so the image keeps its length and the fields behind it
    // their offsets.
    bytes.replace(c.offset, c.raw.size(), c.raw);
    MarkRecord r = DecodeMarkRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
    EXPECT_EQ(r.*c.field, c.expected) << "offset " << c.offset;
    EXPECT_EQ(Encode(r).size(), 1276u);
  }
  // An unterminated last suggestion stays inside its own slot.
  std::string bytes = Encode(MarkRecord());
  // The last suggestion fills bytes 636 to 699 and caretX follows at 700, so a read past the slot
  // would run into a number.
  bytes.replace(636, 64, std::string(64, 'g'));
  MarkRecord r = DecodeMarkRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
  EXPECT_EQ(r.sugg[4], std::string(63, 'g'));
  EXPECT_EQ(r.caretX, 0);
}

// Folding has to go character by character. Byte by byte, the trail bytes 41 and 61 would pass for
// "A" and "a" and make two different characters equal. A word that is only the beginning of the
// other does not match either.
TEST(MarkRecordWords, CaseFoldsOnlyOneByteCharacters) {
  EXPECT_TRUE(SameWordIgnoringCase("AbC", "aBc"));
  EXPECT_FALSE(SameWordIgnoringCase("ab", "abc"));
  // Two different characters whose trail bytes differ only as ASCII letters would.
  EXPECT_FALSE(SameWordIgnoringCase("\x81\x41", "\x81\x61"));
}

}  // namespace
}  // namespace quorvex
