// Stored forms of the lexicon: the record cipher of cz\find.lib and cz\cy.lib, and the
// section container of the .lex files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lexicon/korv_api.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/record_cipher.h"
#include "platform/gbk.h"

namespace quorvex::lexicon {
namespace {

TEST(LexiconRecordCipher, KeepsLengthAvoidsLineBytesAndRoundTrips) {
  // Every storable byte value at every position of a long record.
  std::string plain;
  for (int i = 0; i < 3; ++i)
    for (int b = 1; b < 256; ++b)
      if (b != 0x0A && b != 0x0D && b != 0x1A) plain += static_cast<char>(b);
  for (auto [k1, k2] : {std::pair{kFindLibKey1, kFindLibKey2}, {kIdiomLibKey1, kIdiomLibKey2}, {0, 0}, {-5, 300}}) {
    std::string enc = plain;
    ASSERT_TRUE(EncodeRecord(&enc, k1, k2));
    ASSERT_EQ(enc.size(), plain.size());
    for (char c : enc) {
      EXPECT_NE(c, '\0');
      EXPECT_NE(c, '\r');
      EXPECT_NE(c, '\n');
      EXPECT_NE(c, '\x1A');
    }
    if (k1 || k2) {
      EXPECT_NE(enc, plain);
    }
    DecodeRecord(enc.data(), enc.size(), k1, k2);
    EXPECT_EQ(enc, plain);
  }
  for (const char* bad : {"a\nb", "a\rb", "\x1A"}) {
    std::string s = bad;
    EXPECT_FALSE(EncodeRecord(&s, 1, 2));
    EXPECT_EQ(s, bad);
  }
}

TEST(LexiconRecordCipher, FindAndIdiomFilesAsTheirReadersSeeThem) {
  std::string km;
  ASSERT_TRUE(gbk::FromUtf8("℃", &km).ok());
  std::string find;
  ASSERT_TRUE(EncodeFindLib({"kg", "km/h", km}, &find).ok());
  EXPECT_EQ(DecodeFindLib(find), (std::vector<std::string>{"kg", "km/h", km}));
  // A reader takes each text line and decodes it in place with the file's integers.
  size_t nl = find.find("\r\n");
  std::string line = find.substr(0, nl);
  EXPECT_EQ(KorvDecodeRecord(line.data(), kFindLibKey1, kFindLibKey2), 2);
  EXPECT_EQ(line, "kg");

  std::string idiom;
  ASSERT_TRUE(gbk::FromUtf8("按部就班", &idiom).ok());
  std::string cy;
  ASSERT_TRUE(EncodeIdiomLib({{"ABJB", idiom}, {"X", idiom}}, &cy).ok());
  ASSERT_EQ(cy.size(), 24u);
  // One 12-byte record copied into a zero-filled 13-byte buffer decodes as exactly itself.
  char rec[13] = {};
  std::memcpy(rec, cy.data() + 12, 12);
  EXPECT_EQ(KorvDecodeRecord(rec, kIdiomLibKey1, kIdiomLibKey2), 12);
  EXPECT_EQ(std::string(rec, 4), "X   ");
  EXPECT_EQ(std::string(rec + 4, 8), idiom);
  auto records = DecodeIdiomLib(cy + "tail");  // a short tail is ignored
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].key, "ABJB");
  EXPECT_EQ(records[1].key, "X");
  IdiomRecord too_long{"ABCDE", idiom};
  EXPECT_FALSE(EncodeIdiomLib({too_long}, &cy).ok());
}

TEST(LexiconRecordCipher, AnIdiomRecordIsDecodedAloneWhereverItStands) {
  std::string idiom;
  ASSERT_TRUE(gbk::FromUtf8("按部就班", &idiom).ok());
  std::string cy;
  ASSERT_TRUE(EncodeIdiomLib({{"ABJB", idiom}, {"ABJB", idiom}, {"ABJB", idiom}}, &cy).ok());
  // Inside the whole file: the second record changes, its neighbours do not.
  std::string file = cy;
  EXPECT_EQ(KorvDecodeRecord(file.data() + 12, kIdiomLibKey1, kIdiomLibKey2), 12);
  EXPECT_EQ(file.substr(0, 12), cy.substr(0, 12));
  EXPECT_EQ(file.substr(12, 12), "ABJB" + idiom);
  EXPECT_EQ(file.substr(24), cy.substr(24));
  // A 12-byte copy without a terminator is read no further than its own bytes.
  auto rec = std::make_unique<char[]>(12);
  std::memcpy(rec.get(), cy.data(), 12);
  EXPECT_EQ(KorvDecodeRecord(rec.get(), kIdiomLibKey1, kIdiomLibKey2), 12);
  EXPECT_EQ(std::string(rec.get(), 12), "ABJB" + idiom);
}

TEST(LexiconContainer, SectionsRoundTripAndDamageIsRefused) {
  LexiconFileWriter w;
  w.Add(SectionTag("AAAA"), "hello");
  w.Add(SectionTag("BBBB"), std::string(17, 'b'));
  std::string image = w.Finish();
  LexiconFile f;
  ASSERT_TRUE(LexiconFile::Parse(image, "x.lex", &f).ok());
  EXPECT_EQ(f.Section(SectionTag("AAAA")), "hello");
  EXPECT_EQ(f.Section(SectionTag("BBBB")), std::string(17, 'b'));
  EXPECT_TRUE(f.Section(SectionTag("CCCC")).empty());

  struct Case {
    std::string bytes;
    const char* says;
  } cases[] = {
      {"", "bad magic"},
      {image.substr(0, image.size() - 1), "cut"},
      {image + "x", "trailing"},
      {std::string(image).replace(40, 1, "\x7F"), "checksum"},
      {std::string(image).replace(8, 1, "\x01"), "version"},  // the format before this one
  };
  for (const auto& c : cases) {
    Status st = LexiconFile::Parse(c.bytes, "x.lex", &f);
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.message().find("x.lex"), std::string::npos);
    EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
  }
}

}  // namespace
}  // namespace quorvex::lexicon
