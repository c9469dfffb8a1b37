// What the lexicon dialogs decide apart from their widgets: the add-word candidates, the
// editor's line rules and refusals, appending a word, the user-lexicon checks, the add-on
// lexicons of addlib\ and the dialogs' integer fields.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/add_word.h"
#include "app/integer_field.h"
#include "app/lexicon_choice.h"
#include "app/lexicon_text.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::TempDir;

// A failed conversion is recorded as a test failure that prints the UTF-8 input, but the helper
// still returns whatever was produced, so the calling test runs on and may report a second
// mismatch.
std::string Gbk(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(gbk::FromUtf8(utf8, &out).ok()) << utf8;
  return out;
}
std::vector<std::string> GbkList(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& s : utf8) out.push_back(Gbk(s));
  return out;
}

// Text that starts with Chinese characters offers its prefixes from two characters up to seven,
// shortest first, while text that starts with letters offers the leading run of letters as the
// only candidate.
TEST(AddWordCandidates, PrefixesOfChineseTextOrTheLettersAtItsStart) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> candidates;
  };
  // An empty list and a list holding one empty string are different results here. "12AB" starts
  // with something that is neither a letter nor a character from 0xB0 up, and gives one empty
  // candidate. A lone character or empty text gives no candidate at all.
  const std::vector<Case> cases = {
      {"three characters and a digit", Gbk("校对员1"), GbkList({"校对", "校对员"})},
      {"eight characters: up to seven", Gbk("中华人民共和国万岁"),
       GbkList({"中华", "中华人", "中华人民", "中华人民共", "中华人民共和", "中华人民共和国"})},
      {"four letters and digits", "ABCD12", {"ABCD"}},
      {"digits first: one empty candidate", "12AB", {""}},
      {"GBK punctuation first (below 0xB0)", Gbk("，中国"), {""}},
      {"two characters then a letter", Gbk("中国") + "x", GbkList({"中国"})},
      {"one character alone: no candidate", Gbk("中"), {}},
      {"a lead byte without its second byte ends the text", Gbk("中国") + "\xB0", GbkList({"中国"})},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AddWordCandidates(c.text), c.candidates) << c.what;
  EXPECT_STREQ(AddWordFile(0), "apr\\user.lib");
  EXPECT_STREQ(AddWordFile(1), "apr\\user.cuo");
}

TEST(LexiconText, TheEditorKeepsEntryLinesAndWritesEachWithCrLf) {
  // File bytes -> bytes written after opening and saving without a change.
  struct Case {
    const char* what;
    std::string file;
    std::string saved;
  };
  // In GBK these are entries of four and two bytes, so the line rules are tried on double-byte
  // text as well as on the plain letters further down.
  const std::string a = Gbk("甲乙"), b = Gbk("丙");
  const std::vector<Case> cases = {
      {"CR LF lines stay as they are", a + "\r\n" + b + "\r\n", a + "\r\n" + b + "\r\n"},
      {"blank lines are dropped", a + "\r\n\r\n\r\n" + b + "\r\n", a + "\r\n" + b + "\r\n"},
      {"LF-only ends become CR LF", a + "\n" + b + "\n", a + "\r\n" + b + "\r\n"},
      {"CR-only ends become CR LF", a + "\r" + b + "\r", a + "\r\n" + b + "\r\n"},
      {"a last line without its end gets one", a + "\r\n" + b, a + "\r\n" + b + "\r\n"},
      {"a short last line is kept", "x\r\ny", "x\r\ny\r\n"},
      {"a line of blanks is no empty line", "x\r\n  \r\ny\r\n", "x\r\n  \r\ny\r\n"},
      {"a long line is kept whole", std::string(3000, 'w') + "\r\n", std::string(3000, 'w') + "\r\n"},
      {"an empty file", "", ""},
  };
  for (const Case& c : cases) {
    std::string text, saved;
    // Each file takes the whole round trip, from file bytes to editor text and back to file bytes.
    // Both conversions are asserted because a later comparison means nothing once one of them has
    // failed.
    ASSERT_TRUE(LexiconTextForEditing(c.file, "f", &text).ok()) << c.what;
    ASSERT_TRUE(LexiconFileFromEditor(text, &saved).ok()) << c.what;
    EXPECT_EQ(saved, c.saved) << c.what;
  }
}

TEST(LexiconText, RefusesTextThatWouldNotComeBackUnchanged) {
  struct Case {
    const char* what;
    std::string file;
  };
  // The zero-byte case passes its length of 5 explicitly, since a string built from the bare
  // literal would stop after "a". In the first case 0x81 opens a double-byte character, but a
  // blank cannot be its second byte.
  const std::vector<Case> cases = {
      {"a lead byte before a blank", "ab\x81 cd\r\n"},
      {"a byte 0xFF", "\xFF\r\n"},
      {"a lead byte at the end", "ab\xB0"},
      {"a zero byte", std::string("a\0b\r\n", 5)},
      {"more characters than the editor holds", std::string(kLexiconEditorLimit + 1, 'x')},
  };
  for (const Case& c : cases) {
    // The output starts out non-empty, so the check below shows that a refusal clears it rather
    // than leaving it alone. The message must also carry the path that was passed in.
    std::string text = "left";
    Status s = LexiconTextForEditing(c.file, "/p/apr/user.lib", &text);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_NE(s.message().find("/p/apr/user.lib"), std::string::npos) << c.what;
    EXPECT_TRUE(text.empty()) << c.what;
  }
  // Exactly kLexiconEditorLimit characters are still accepted. Together with the refused case of
  // one more, this pins the limit as inclusive.
  std::string text;
  EXPECT_TRUE(LexiconTextForEditing(std::string(kLexiconEditorLimit, 'x'), "f", &text).ok());
  // Typed text without a GBK form is refused at saving.
  std::string saved = "left";
  // The four bytes are the UTF-8 form of an emoji, which GBK cannot express. One such line refuses
  // the whole text, including the valid "a" before it.
  EXPECT_FALSE(LexiconFileFromEditor("a\n\xF0\x9F\x98\x80\n", &saved).ok());
  EXPECT_TRUE(saved.empty());
}

TEST(LexiconText, AppendingAWordKeepsItALineOfItsOwn) {
  TempDir dir;
  struct Case {
    const char* what;
    bool exists;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"a missing file is made", false, "", "w\r\n"},
      {"an empty file", true, "", "w\r\n"},
      {"after the last line", true, "a\r\n", "a\r\nw\r\n"},
      {"a last line without its end", true, "a", "a\r\nw\r\n"},
      {"a last line ended by LF alone", true, "a\n", "a\nw\r\n"},
      {"a word already there is added again", true, "w\r\n", "w\r\nw\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a folder of its own. The counter moves on here, so the next two lines use n -
    // 1 to reach the same folder: the first case works in apr0 while n is already 1.
    const std::string path = dir.File("apr" + std::to_string(n++) + "/user.lib");
    dir.MakeDir("apr" + std::to_string(n - 1));
    if (c.exists) dir.Write("apr" + std::to_string(n - 1) + "/user.lib", c.before);
    ASSERT_TRUE(AppendLexiconLine(path, "w").ok()) << c.what;
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(path, &bytes).ok());
    // Existing bytes are never rewritten. A final line without an end is closed with CR LF first,
    // but "a\n" keeps its lone LF and only the new word gets CR LF.
    EXPECT_EQ(bytes, c.after) << c.what;
  }
  // A file that may not be written stays as it was.
  const std::string locked = dir.Write("locked.lib", "a\r\n");
  // Mode 0444 takes away writing but leaves reading, so the bytes can still be compared after the
  // refused append.
  chmod(locked.c_str(), 0444);
  EXPECT_FALSE(AppendLexiconLine(locked, "w").ok());
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(locked, &bytes).ok());
  EXPECT_EQ(bytes, "a\r\n");
}

TEST(LexiconEditModes, SixFilesWithTheirCommands) {
  const auto& modes = LexiconEditModes();
  EXPECT_STREQ(modes[0].file, "apr\\user.cuo");
  EXPECT_STREQ(modes[3].caption, "修改用户库");
  EXPECT_STREQ(modes[4].file, "cz\\kbase.def");
  EXPECT_STREQ(modes[4].hint, "格式: 一行一项:{\"邮政编码\"+\"CZ\\YOUMA.DAT\"[硬回车]}");
  EXPECT_STREQ(modes[5].file, "apr\\leader.str");
}

TEST(UserLibChoice, NamesFoldOneByteLettersOnlyAndPathsCompareExactly) {
  // The second name is one double-byte character whose trail byte 0x41 equals the letter A.
  // Folding byte by byte would turn it into 0x61 and wrongly match a different character.
  CUserLibArray libs = {{"Medical", "/lex/med.lib"}, {"\x81\x41", "/lex/a.lib"}};
  EXPECT_TRUE(IsUserLibNameListed(libs, "MEDICAL"));
  EXPECT_TRUE(IsUserLibNameListed(libs, "medical"));
  EXPECT_FALSE(IsUserLibNameListed(libs, "\x81\x61"));  // a trail byte is no letter
  EXPECT_TRUE(IsUserLibNameListed(libs, "\x81\x41"));
  EXPECT_TRUE(IsUserLibPathListed(libs, "/lex/med.lib"));
  EXPECT_FALSE(IsUserLibPathListed(libs, "/lex/MED.lib"));

  TempDir dir;
  const std::string file = dir.Write("x.lib", "a\r\n");
  struct Case {
    std::string path, name;
    NewUserLibCheck check;
  };
  // A folder counts as no file, just like a missing or empty path. The name may have up to 79
  // bytes, and 80 is the first length refused.
  const std::vector<Case> cases = {
      {file, "x", NewUserLibCheck::kOk},
      {dir.File("missing.lib"), "x", NewUserLibCheck::kNoFile},
      {dir.path(), "x", NewUserLibCheck::kNoFile},
      {"", "x", NewUserLibCheck::kNoFile},
      {file, "", NewUserLibCheck::kNoName},
      {file, std::string(79, 'n'), NewUserLibCheck::kOk},
      {file, std::string(80, 'n'), NewUserLibCheck::kNameTooLong},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckNewUserLib(c.path, c.name), c.check) << c.path << " " << c.name;
  // The file really exists, so the refusal can come only from the length of its path and not from
  // a missing file.
  const std::string long_path = dir.Write(std::string(90, 'p') + ".lib", "a\r\n");
  EXPECT_EQ(CheckNewUserLib(long_path, "x"), NewUserLibCheck::kPathTooLong);
  EXPECT_EQ(NewUserLibCheckText(NewUserLibCheck::kNoFile), "库文件不存在!");
  EXPECT_EQ(NewUserLibCheckText(NewUserLibCheck::kNoName), "请输入库文件的使用名称!");
}

TEST(ProfLibChoice, AddOnLexiconsNumberedTwentyOrMoreFollowTheSubjects) {
  // Three of the six names drop out: number 5 is below twenty, one has no number, and one is a
  // .txt file. The extension matches in either case, and the kept entries stay in the order given,
  // not sorted by number.
  const std::vector<AddLibFile> libs =
      AddLibFiles({"物理_025.lib", "旧库_005.lib", "无号.lib", "化学_030.LIB", "文本_040.txt", "出版_020.lib"});
  ASSERT_EQ(libs.size(), 3u);
  EXPECT_EQ(libs[0].display_name, "物理");
  EXPECT_EQ(libs[0].number, 25);
  EXPECT_EQ(libs[1].display_name, "化学");
  EXPECT_EQ(libs[2].number, 20);
  struct Case {
    int prof_type;
    std::optional<int> index;
  };
  // Types 0 to 19 are their own index, and an add-on lexicon sits at 20 plus its position in the
  // list. Number 20 stands third, so its index is 22, while 40 belongs to no file and gives
  // nullopt.
  for (const Case& c : std::vector<Case>{{0, 0}, {3, 3}, {19, 19}, {25, 20}, {30, 21}, {20, 22}, {40, std::nullopt},
                                         {-1, std::nullopt}})
    EXPECT_EQ(ProfLibIndex(c.prof_type, libs), c.index) << c.prof_type;
  EXPECT_EQ(ProfTypeOfIndex(7, libs), 7);
  // The way back from an index: 21 - 20 = 1 picks the second add-on lexicon, whose number is 30.
  EXPECT_EQ(ProfTypeOfIndex(21, libs), 30);

  std::vector<std::string> many;
  // The numbers run from 100 to 159, so every name qualifies and only the cap can shorten the
  // list.
  for (int i = 0; i < 60; ++i) many.push_back("s_" + std::to_string(100 + i) + ".lib");
  EXPECT_EQ(AddLibFiles(many).size(), kMaxAddLibs);

  TempDir dir;
  // The b file is written before the a file so that the expected order shows sorting by name. The
  // folder is left out although its name ends in .lib.
  dir.Write("addlib/b_021.lib", "");
  dir.Write("addlib/a_022.lib", "");
  dir.MakeDir("addlib/folder_023.lib");
  EXPECT_EQ(FolderFileNames(dir.File("addlib")), (std::vector<std::string>{"a_022.lib", "b_021.lib"}));
  EXPECT_TRUE(FolderFileNames(dir.File("none")).empty());
}

TEST(IntegerField, ReadsAnIntegerInItsRangeOrSaysWhatIsWrong) {
  struct Case {
    const char* text;
    bool ok;
    int value;
    std::string message;
  };
  const std::string range = "“请填入一个在1和100之间的整数。”";
  // An integer outside 1 to 100 gets the range message, and text that is no integer gets the other
  // one. 99999999999 does not fit an int and is treated as no integer, not as out of range.
  const std::vector<Case> cases = {
      {"1", true, 1, ""},        {" 100 ", true, 100, ""},    {"+7", true, 7, ""},
      {"0", false, 0, range},    {"101", false, 0, range},    {"-3", false, 0, range},
      {"", false, 0, "请键入一个整数。"},  {"abc", false, 0, "请键入一个整数。"}, {"5x", false, 0, "请键入一个整数。"},
      {"++5", false, 0, "请键入一个整数。"}, {"99999999999", false, 0, "请键入一个整数。"},
  };
  for (const Case& c : cases) {
    IntegerFieldValue v = ReadIntegerField(c.text, 1, 100);
    EXPECT_EQ(v.ok, c.ok) << c.text;
    // The value is compared only on success, so the zeros in the failing cases are mere fillers.
    // The message is compared in both cases and must be empty on success.
    if (c.ok) EXPECT_EQ(v.value, c.value) << c.text;
    EXPECT_EQ(v.message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace quorvex
