/*
 * Checks the data files the program keeps beside itself: the list of user lexicons, the
 * knowledge-base menu, the leader names, the find lists, the edition line and the test for a page
 * file. Pure encoders and decoders are tried on byte strings first; then a CQuorvexApp is pointed
 * at a temporary folder, so the same formats are tested through real files. Several cases load,
 * remove or damage a file and load again, because what the app holds after a failed load differs
 * from list to list. The last test reads the data folder the program is built with.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/edition.h"
#include "app/knowledge_base.h"
#include "app/leader_list.h"
#include "app/quorvex_app.h"
#include "app/user_lib_list.h"
#include "lexicon/record_cipher.h"
#include "platform/coding.h"
#include "platform/file_io.h"
#include "platform/settings_ini.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

// One list entry as stored: two fixed fields of 80 bytes, 160 in all. Built here independently of
// EncodeUserLibList, so that encoder and decoder are not merely tested against each other.
std::string Record(const std::string& name, const std::string& path) {
  std::string r;
  PutFixedString(&r, name, 80);
  PutFixedString(&r, path, 80);
  return r;
}

// The whole list file: a 4-byte index of the lexicon in use, then the records. `tail` adds filler
// bytes that stand for a record cut short.
std::string UsrAdd(int32_t in_use, std::initializer_list<std::string> records, size_t tail = 0) {
  std::string b;
  PutI32(&b, in_use);
  for (const std::string& r : records) b += r;
  b.append(tail, 'x');
  return b;
}

TEST(UserLibListFile, LengthAndIndexDecideWhatIsRead) {
  const std::string a = Record("法律", "/lex/law.lib");
  const std::string b = Record("医学", "/lex/med.lib");
  // The length alone gives the count: 4 + 2 * 160 + 100 bytes hold two whole records, and the last
  // 100 bytes are dropped. The index is kept only when it names an entry that was read, so 5 of
  // two, -7, and 0 of an empty list all become -1.
  const struct {
    const char* what;
    std::string bytes;
    size_t count;
    int in_use;
  } cases[] = {
      {"empty", "", 0, -1},
      {"3 bytes", std::string("\x01\x00\x00", 3), 0, -1},
      {"4 bytes", UsrAdd(0, {}), 0, -1},
      {"two and a partial record", UsrAdd(1, {a, b}, 100), 2, 1},
      {"index past the list", UsrAdd(5, {a, b}), 2, -1},
      {"negative index", UsrAdd(-7, {a}), 1, -1},
      {"unterminated fields", UsrAdd(0, {std::string(160, 'n')}), 1, 0},
  };
  for (const auto& c : cases) {
    UserLibList list = DecodeUserLibList(c.bytes);
    EXPECT_EQ(list.entries.size(), c.count) << c.what;
    EXPECT_EQ(list.in_use, c.in_use) << c.what;
  }
  UserLibList two = DecodeUserLibList(UsrAdd(1, {a, b}, 100));
  EXPECT_EQ(two.entries[1], (UserLexiconEntry{"医学", "/lex/med.lib"}));
  // Without a zero byte the name stops at its field's 80 bytes and does not run on into the path.
  EXPECT_EQ(DecodeUserLibList(UsrAdd(0, {std::string(160, 'n')})).entries[0].szName, std::string(80, 'n'));
}

TEST(UserLibListFile, EncodesExactBytesAndRefusesAPathThatDoesNotFit) {
  std::string bytes;
  ASSERT_TRUE(EncodeUserLibList({1, {{"法律", "/lex/law.lib"}, {"医学", "/lex/med.lib"}}}, &bytes).ok());
  EXPECT_EQ(bytes, UsrAdd(1, {Record("法律", "/lex/law.lib"), Record("医学", "/lex/med.lib")}));
  // A long GBK name is cut on a character boundary inside its 79 bytes.
  std::string long_name;
  for (int i = 0; i < 50; ++i) long_name += "\xB0\xA1";
  ASSERT_TRUE(EncodeUserLibList({0, {{long_name, "/p"}}}, &bytes).ok());
  // Two-byte characters fill 78 of the 79 bytes; a 40th character would need 80.
  EXPECT_EQ(DecodeUserLibList(bytes).entries[0].szName, long_name.substr(0, 78));
  // The slash and 79 letters make 80 bytes, one too many. A name may be shortened, but a shortened
  // path would point to another file, so the whole encoding fails.
  EXPECT_FALSE(EncodeUserLibList({0, {{"x", "/" + std::string(79, 'p')}}}, &bytes).ok());
}

class AppDataFilesTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  // Initialised from dir_, so the order of these two members matters.
  std::string root_ = dir_.path();
};

TEST_F(AppDataFilesTest, UserLibListSurvivesSaveAndLoadAndAFailedSaveKeepsTheOldFile) {
  CQuorvexApp app(root_);
  app.LoadUserLibList();  // no file: empty, none in use
  EXPECT_TRUE(app.m_userLibs.empty());
  EXPECT_EQ(app.m_nUserLibInUse, -1);

  app.m_userLibs = {{"法律", "/lex/law.lib"}, {"医学", "/lex/med.lib"}};
  app.m_nUserLibInUse = 1;
  ASSERT_TRUE(app.SaveUserLibList().ok());
  std::string saved;
  ASSERT_TRUE(ReadFileToString(root_ + "/_usr_add.", &saved).ok());
  EXPECT_EQ(saved.size(), 4u + 2 * 160);

  CQuorvexApp again(root_);
  again.LoadUserLibList();
  EXPECT_EQ(again.m_userLibs, app.m_userLibs);
  EXPECT_EQ(again.m_nUserLibInUse, 1);

  // The path is 105 bytes, so encoding fails; the file on disk must come through that untouched.
  again.m_userLibs.push_back({"太长", "/" + std::string(100, 'p') + ".lib"});
  EXPECT_FALSE(again.SaveUserLibList().ok());
  std::string after;
  ASSERT_TRUE(ReadFileToString(root_ + "/_usr_add.", &after).ok());
  EXPECT_EQ(after, saved);

  // Here the entries themselves fit, and it is the write into a folder that does not exist that
  // has to be reported.
  CQuorvexApp nowhere(root_ + "/missing-folder");
  nowhere.m_userLibs = app.m_userLibs;
  EXPECT_FALSE(nowhere.SaveUserLibList().ok());
}

// A list that is there but cannot be read is kept as the settings file is: not read, and not
// written over at exit with the empty list that took its place (for a user whom its
// permissions bind).
TEST_F(AppDataFilesTest, AnUnreadableUserLibListIsNotWrittenOverAtExit) {
  // Run without privileges because the superuser can read a file whatever its permission bits say,
  // and the case would then not arise.
  EXPECT_CHILD_OK(testing::RunUnprivileged(root_, [&] {
    const std::string program = dir_.MakeDir("program");
    const std::string list = dir_.Write("program/_usr_add.", UsrAdd(0, {Record("法律", "/lex/law.lib")}));
    // Write-only: the system would still allow the file to be overwritten, so it can survive only
    // if the app itself declines to save.
    chmod(list.c_str(), 0200);
    CQuorvexApp app(program);
    IniSettingsStore store(dir_.File("config/Quorvex.ini"));
    app.InitFromSettings(store);
    EXPECT_TRUE(app.m_userLibs.empty());
    EXPECT_EQ(app.m_nUserLibInUse, -1);
    EXPECT_FALSE(app.SaveUserLibList().ok());
    app.ExitInstance(store);
    // Reading is allowed again only so that the bytes can be compared.
    chmod(list.c_str(), 0600);
    std::string after;
    ASSERT_TRUE(ReadFileToString(list, &after).ok());
    EXPECT_EQ(after, UsrAdd(0, {Record("法律", "/lex/law.lib")}));
    EXPECT_TRUE(FileExists(dir_.File("config/Quorvex.ini")));  // the settings were written
  }));
}

TEST(KnowledgeBaseLine, NeedsBothQuotedPartsJoinedByPlus) {
  // Text before the first quote and after the path's closing quote is ignored. An empty menu text
  // is accepted, an empty path is not, and the plus sign must touch both quotes.
  const struct {
    const char* line;
    bool entry;
    const char* text;
    const char* path;
  } cases[] = {
      {"\"邮政编码\"+\"cz\\kbase\\post.txt\"", true, "邮政编码", "cz\\kbase\\post.txt"},
      {"junk \"a\"+\"b\" tail \"", true, "a", "b"},
      {"\"\"+\"p\"", true, "", "p"},
      {"\"x\"+\"\"", false, "", ""},          // empty path: the search runs past it
      {"\"x\"+\"\" later\"", true, "x", "\" later"},  // ... to a later quote, as read
      {"\"x\"", false, "", ""},
      {"\"x\" + \"p\"", false, "", ""},  // blanks around the plus sign
      {"no quotes", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    std::optional<KnowledgeBaseEntry> e = ParseKnowledgeBaseLine(c.line);
    ASSERT_EQ(e.has_value(), c.entry) << c.line;
    if (e) {
      EXPECT_EQ(e->szMenuText, c.text) << c.line;
      EXPECT_EQ(e->szPath, c.path) << c.line;
    }
  }
}

TEST_F(AppDataFilesTest, KnowledgeBaseKeepsFiftyEntriesAndAMissingFileKeepsWhatWasHeld) {
  // The first line has no path and takes up no slot, so item0 lands at index 0. Of the 60 entries
  // that follow, item49 is the last one kept.
  std::string text = "\"skipped\"\r\n";
  for (int i = 0; i < 60; ++i) text += "\"item" + std::to_string(i) + "\"+\"cz\\k" + std::to_string(i) + ".txt\"\r\n";
  dir_.Write("cz/kbase.def", text);
  CQuorvexApp app(root_);
  app.LoadKnowledgeBase();
  ASSERT_EQ(app.m_nKBaseCount, 50);
  ASSERT_EQ(app.m_pKBase.size(), 50u);
  EXPECT_EQ(app.m_pKBase[0], (KnowledgeBaseEntry{"item0", "cz\\k0.txt"}));
  EXPECT_EQ(app.m_pKBase[49].szMenuText, "item49");
  EXPECT_EQ(app.m_pKBase[49].szPath, "cz\\k49.txt");

  std::remove((root_ + "/cz/kbase.def").c_str());
  app.LoadKnowledgeBase();
  EXPECT_EQ(app.m_nKBaseCount, 50);
}

TEST_F(AppDataFilesTest, LeaderListSkipsEmptyLinesOnly) {
  // Six lines with mixed line ends, two of them empty, leave four names; the last counts although
  // no line end follows it.
  dir_.Write("apr/leader.str", "林远航\r\n\r\n\n周明澜\r\n  \r\n末行");
  CQuorvexApp app(root_);
  app.LoadLeaderList();
  ASSERT_EQ(app.m_nLeaders, 4);
  EXPECT_EQ(app.m_hLeaders[0], (LeaderEntry{"林远航", -1}));
  EXPECT_EQ(app.m_hLeaders[1], (LeaderEntry{"周明澜", -1}));
  EXPECT_EQ(app.m_hLeaders[2].szName, "  ");  // a line of blanks is a name
  EXPECT_EQ(app.m_hLeaders[3].szName, "末行");

  // Any position other than -1 would do here; the reset must bring back the value that loading
  // gives.
  app.m_hLeaders[1].nFirstPos = 400;
  app.ResetLeaderPositions();
  EXPECT_EQ(app.m_hLeaders[1].nFirstPos, -1);

  // As with the knowledge base, loading again without the file keeps the names already held.
  std::remove((root_ + "/apr/leader.str").c_str());
  app.LoadLeaderList();
  EXPECT_EQ(app.m_nLeaders, 4);
}

TEST_F(AppDataFilesTest, FindListsAreReadOnceForTheRunThatNeedsThem) {
  CQuorvexApp app(root_);
  app.LoadMeasurementSymbols();
  EXPECT_TRUE(app.MeasurementSymbols().empty());  // no cz\find.lib: no symbols, no error
  std::string find_lib;
  ASSERT_TRUE(lexicon::EncodeFindLib({"kg", "km"}, &find_lib).ok());
  dir_.Write("cz/find.lib", find_lib);
  app.LoadMeasurementSymbols();
  EXPECT_EQ(app.MeasurementSymbols(), (std::vector<std::string>{"kg", "km"}));

  app.m_strFindListFile = dir_.Write("keys.txt", "kw\r\n\r\nother\r\n");
  app.m_szFindAllText = "one";
  // The kind of run selects the source: the keyword file for a batch find, m_szFindAllText for
  // find-all.
  ASSERT_TRUE(app.LoadFindList(CheckKind::BatchFind));
  EXPECT_EQ(app.FindKeywords(), (std::vector<std::string>{"kw", "other"}));
  ASSERT_TRUE(app.LoadFindList(CheckKind::FindAllInPage));  // find-all's string, from memory
  // The keyword file is still set and readable, yet its words are gone: each load replaces the
  // list and does not add to it.
  EXPECT_EQ(app.FindKeywords(), std::vector<std::string>{"one"});
  app.m_strFindListFile = dir_.File("missing.txt");
  EXPECT_FALSE(app.LoadFindList(CheckKind::BatchFind));
  // Unlike the menu and leader lists, a failed load empties this one, so a run cannot search for
  // the words of the previous find.
  EXPECT_TRUE(app.FindKeywords().empty());
}

// Applying the same XOR twice restores the byte, so this makes the stored form from plain text
// without using the encoder under test.
std::string Scramble(const std::string& plain) {
  std::string s;
  for (char c : plain) s += static_cast<char>(static_cast<unsigned char>(c) ^ kEditionKey);
  return s;
}

TEST(EditionLine, DecodesTheBytesBeforeTheFirstCarriageReturn) {
  const std::string gbk = "\xD7\xA8\xD2\xB5\xB0\xE6 1.0";  // 专业版 1.0
  // The text is cut at 255 bytes, so 300 letters give 255. The zero byte is scrambled like the
  // others and ends the text only once decoded; the explicit length 5 keeps it, and the letters
  // after it, in the test string.
  const struct {
    const char* what;
    std::string file;
    std::string edition;
  } cases[] = {
      {"line, CR LF, junk", Scramble(gbk) + "\r\n" + "\x01\x02junk", gbk},
      {"no CR: every byte", Scramble(gbk), gbk},
      {"empty", "", ""},
      {"CR first", "\r" + Scramble("x"), ""},
      {"300 bytes, no CR", Scramble(std::string(300, 'a')), std::string(255, 'a')},
      {"a zero byte ends it", Scramble(std::string("ab\0cd", 5)), "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeEditionLine(c.file), c.edition) << c.what;

  std::string encoded;
  ASSERT_TRUE(EncodeEditionLine(gbk, &encoded).ok());
  EXPECT_EQ(encoded, Scramble(gbk) + "\r\n");
  EXPECT_FALSE(EncodeEditionLine("bad\xFF", &encoded).ok());
}

TEST_F(AppDataFilesTest, EditionTextComesFromProfVerAtConstruction) {
  // A new app is made for each check because the text is read during construction.
  EXPECT_EQ(CQuorvexApp(root_).m_szEditionText, "");  // missing file
  dir_.Write("PROF/Prof.Ver", Scramble("Pro 2.0") + "\r\n");
  EXPECT_EQ(CQuorvexApp(root_).m_szEditionText, "Pro 2.0");
}

TEST_F(AppDataFilesTest, IsPageFileLooksAtTheFirstWord) {
  // The order of the two bytes counts: 03 80 is accepted and 80 03 is not. A file of one byte or
  // none is too short to hold the word and is refused.
  const struct {
    std::string bytes;
    bool page;
  } cases[] = {
      {std::string("\x03\x80", 2), true},
      {std::string("\xBB\xAA\x00\x00", 4), true},
      {std::string("\xB1\xB1", 2) + std::string(30, '\0'), true},
      {std::string("\x80\x03", 2), false},
      {std::string("\x03", 1), false},
      {"", false},
      {"plain text file", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string path = dir_.Write("f" + std::to_string(n++) + ".s2", c.bytes);
    // n has already been advanced for the file name, so a failure prints the case counted from 1:
    // file f0 is reported as 1.
    EXPECT_EQ(CQuorvexApp::IsPageFile(path), c.page) << n;
  }
  EXPECT_FALSE(CQuorvexApp::IsPageFile(root_ + "/missing.s2"));
  EXPECT_FALSE(CQuorvexApp::IsPageFile(root_));  // a folder
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// Reads the real data folder, so the counts and the edition text here must change whenever those
// files do.
TEST(ShippedProgramFolder, DataListsAndEditionRead) {
  CQuorvexApp app(QUORVEX_DATA_DIR);
  EXPECT_EQ(app.m_szEditionText, "\xD7\xA8\xD2\xB5\xB0\xE6 1.0");  // 专业版 1.0 in GBK
  app.LoadKnowledgeBase();
  app.LoadLeaderList();
  EXPECT_EQ(app.m_nKBaseCount, 4);
  for (const KnowledgeBaseEntry& e : app.m_pKBase) {
    // A menu entry whose file was not supplied with the program fails here, with its path in the
    // message.
    EXPECT_TRUE(FileExists(app.DataPath(e.szPath))) << e.szPath;
  }
  EXPECT_EQ(app.m_nLeaders, 12);
  for (const LeaderEntry& e : app.m_hLeaders) {
    EXPECT_EQ(e.szName.find_first_of("\r\n"), std::string::npos);
    // Also ties every supplied name to three characters; adding one of two or four would fail this
    // line though the app could read it.
    EXPECT_EQ(e.szName.size(), 6u);  // three GBK characters
  }
}

}  // namespace
}  // namespace quorvex
