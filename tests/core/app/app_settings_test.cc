/*
 * Checks how the program's settings travel between the ini file and the app object: defaults on a
 * first start, limits applied on reading, the full set of keys written at exit, and a round trip
 * through a second app. Most cases load a CQuorvexApp from an IniSettingsStore, change or inspect
 * its members, and call ExitInstance to write them back. Values that are stored out of range are
 * kept as they are, and the accessors that bound them are tested separately.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <string>

#include "app/quorvex_app.h"
#include "platform/file_io.h"
#include "platform/settings_ini.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

// The order gives the key numbers used below: CurrentFindDir is the 18th and MoreFindPath the
// 24th. SetTimerFalg is spelled as it stands in the file; changing the spelling here would make
// the lookup fail.
const char* const kAllKeys[] = {
    "CheckMode",  "CheckSpeed",   "OptionUserErr", "OptionChkEng",    "OptionChkChar",  "OptionRname",
    "OptionRdm",  "OptionLeader", "OptionLeaderSort", "CheckDoor",    "UserLib",        "ProfType",
    "PrintColor", "PrintFontSize", "NewQxFontSize", "MarkFound",      "CurrentDir",     "CurrentFindDir",
    "SetTimerFalg", "SaveSpace",  "OpenSample",    "UseReport",       "ShowSampleSynch", "MoreFindPath",
    "LocateTruePage",
};

// Gives each test its own temporary folder, with the ini file under config and a separate, empty
// program folder, so no data list or earlier setting can affect the result.
class AppSettingsTest : public ::testing::Test {
 protected:
  std::string Ini() const { return dir_.File("config/Quorvex.ini"); }
  std::string IniWith(const std::string& lines) { return dir_.Write("config/Quorvex.ini", "[EnvDescription]\n" + lines); }
  // A fresh file per case: QSettings keeps files it has read in a cache keyed by name.
  std::string FreshIniWith(const std::string& lines) {
    return dir_.Write("config/case" + std::to_string(++cases_) + ".ini", "[EnvDescription]\n" + lines);
  }
  // The raw values of the section as another reader of the file sees them.
  QString Raw(const char* key) const { return Raw(Ini(), key); }
  static QString Raw(const std::string& ini, const char* key) {
    QSettings s(QString::fromStdString(ini), QSettings::IniFormat);
    return s.value(QString("EnvDescription/") + key).toString();
  }
  testing::TempDir dir_;
  int cases_ = 0;
  // Its initialiser calls dir_, so it has to stay declared after dir_.
  std::string program_ = dir_.MakeDir("program");
};

// Nothing writes the ini file beforehand, so every value below comes from a default or from
// construction.
TEST_F(AppSettingsTest, FirstStartGivesTheDefaults) {
  CQuorvexApp app(program_);
  IniSettingsStore store(Ini());
  app.InitFromSettings(store);
  EXPECT_EQ(app.m_nCheckMode, 1);
  EXPECT_EQ(app.m_nCheckSpeed, 1);
  EXPECT_TRUE(app.m_bOptionUserErr && app.m_bOptionChkEng && app.m_bOptionChkChar && app.m_bOptionRname &&
              app.m_bOptionRdm);
  EXPECT_FALSE(app.m_bOptionLeader || app.m_bOptionLeaderSort);
  EXPECT_EQ(app.m_nCheckDoor, 2);
  EXPECT_EQ(app.m_szUserLib, "c:\\vlqt2000\\apr\\user.xxx");
  EXPECT_EQ(app.UserLibPath(), "");  // the default names no lexicon
  EXPECT_EQ(app.m_nProfType, 0);
  EXPECT_FALSE(app.m_bPrintColor);
  EXPECT_EQ(app.m_nPrintFontSize, 0);  // the setting's default replaces the construction value 6
  EXPECT_EQ(app.m_nPrintScale, 3);     // not a setting
  EXPECT_EQ(app.m_nEditorFontSize, 16);
  EXPECT_FALSE(app.m_bMarkFound);
  EXPECT_EQ(app.m_szCurrentDir, "");
  EXPECT_EQ(app.m_szFindDir, "c:\\");
  EXPECT_FALSE(app.m_bAutoSave);
  EXPECT_EQ(app.m_nSaveSpace, 10);
  EXPECT_FALSE(app.m_bOpenSample || app.m_bUseReport || app.m_bShowSampleSynch);
  EXPECT_TRUE(app.m_bLocateTruePage);
  EXPECT_TRUE(app.m_userLibs.empty());
  EXPECT_EQ(app.m_nUserLibInUse, -1);
  EXPECT_EQ(app.m_nKBaseCount, 0);
  EXPECT_TRUE(app.recent_files.entries().empty());
  EXPECT_TRUE(app.m_bFindAllMark);
}

TEST_F(AppSettingsTest, ExitWritesAllTwentyFiveKeys) {
  {
    // The app and its store are gone before the file is read back, so the checks below rest on
    // what was written and not on members still held.
    CQuorvexApp app(program_);
    IniSettingsStore store(Ini());
    app.InitFromSettings(store);
    ASSERT_TRUE(app.ExitInstance(store).ok());
  }
  QSettings s(QString::fromStdString(Ini()), QSettings::IniFormat);
  s.beginGroup("EnvDescription");
  // The count catches a key too many, the loop a key that is missing or renamed; neither check
  // alone would find both. A new setting needs the count and kAllKeys changed together.
  EXPECT_EQ(s.childKeys().size(), 25);
  for (const char* key : kAllKeys) EXPECT_TRUE(s.contains(key)) << key;
  EXPECT_EQ(Raw("UserLib"), "c:\\vlqt2000\\apr\\user.xxx");
  EXPECT_EQ(Raw("MoreFindPath"), "c:\\");
  EXPECT_EQ(Raw("CurrentFindDir"), "c:\\");
  EXPECT_EQ(Raw("NewQxFontSize"), "16");
  EXPECT_EQ(Raw("SaveSpace"), "10");
  // This is the loaded default, not the 6 that the member holds from construction.
  EXPECT_EQ(Raw("PrintFontSize"), "0");
}

TEST_F(AppSettingsTest, EditorFontSizeBelowTwelveIsReadAsTwelve) {
  const struct {
    // Only a lower limit applies on reading: -3 is a number and is raised to 12, and 70 passes
    // unchanged. Text that is no number gives the default 16, not the limit.
    const char* stored;
    int read;
  } cases[] = {{"8", 12}, {"11", 12}, {"12", 12}, {"-3", 12}, {"70", 70}, {"junk", 16}};
  for (const auto& c : cases) {
    IniSettingsStore store(FreshIniWith(std::string("NewQxFontSize=") + c.stored + "\n"));
    CQuorvexApp app(program_);
    app.LoadSettings(store);
    EXPECT_EQ(app.m_nEditorFontSize, c.read) << c.stored;
  }
}

TEST_F(AppSettingsTest, MoreFindPathWinsOverCurrentFindDirAndBothAreWrittenFromIt) {
  // Both keys end up in m_szFindDir, and exit writes that one member to both. With only
  // CurrentFindDir=/books/a.txt stored, the absent MoreFindPath yields its default c:\, which is
  // held and then also replaces /books/a.txt in the file.
  const struct {
    const char* lines;
    const char* held;
  } cases[] = {
      {"CurrentFindDir=/books/a.txt\nMoreFindPath=/books/b.txt\n", "/books/b.txt"},
      {"CurrentFindDir=/books/a.txt\n", "c:\\"},  // key 24's default replaces key 18's value
      {"MoreFindPath=/books/b.txt\n", "/books/b.txt"},
  };
  for (const auto& c : cases) {
    const std::string ini = FreshIniWith(c.lines);
    {
      IniSettingsStore store(ini);
      CQuorvexApp app(program_);
      app.LoadSettings(store);
      EXPECT_EQ(app.m_szFindDir, c.held) << c.lines;
      ASSERT_TRUE(app.ExitInstance(store).ok());
    }
    EXPECT_EQ(Raw(ini, "CurrentFindDir").toStdString(), c.held) << c.lines;
    EXPECT_EQ(Raw(ini, "MoreFindPath").toStdString(), c.held) << c.lines;
  }
}

TEST_F(AppSettingsTest, EveryValueSurvivesExitAndStart) {
  {
    IniSettingsStore store(Ini());
    CQuorvexApp app(program_);
    app.InitFromSettings(store);
    // Each setting assigned here differs from its first-start default, so a key that is not
    // written, or not read back, shows up as the default in the second app.
    app.m_nCheckMode = 0;
    app.m_nCheckSpeed = 7;  // out of range: kept as stored, bounded where used
    app.m_bOptionUserErr = app.m_bOptionChkEng = app.m_bOptionChkChar = false;
    app.m_bOptionRname = app.m_bOptionRdm = false;
    app.m_bOptionLeader = app.m_bOptionLeaderSort = true;
    app.m_nCheckDoor = 55;
    app.m_szUserLib = "/home/u/词库/my.lib";
    app.m_nProfType = 25;
    app.m_bPrintColor = true;
    app.m_nPrintFontSize = 40;
    app.m_nEditorFontSize = 70;
    app.m_bMarkFound = true;
    app.m_szCurrentDir = "/home/u/books/";
    app.m_szFindDir = "/home/u/keys.txt";
    app.m_bAutoSave = true;
    app.m_nSaveSpace = 0;
    app.m_bOpenSample = app.m_bUseReport = app.m_bShowSampleSynch = true;
    app.m_bLocateTruePage = false;
    for (int i = 1; i <= 12; ++i) app.recent_files.Add("/books/" + std::to_string(i) + ".s2");
    ASSERT_TRUE(app.ExitInstance(store).ok());
  }
  IniSettingsStore store(Ini());
  CQuorvexApp app(program_);
  app.InitFromSettings(store);
  EXPECT_EQ(app.m_nCheckMode, 0);
  EXPECT_EQ(app.m_nCheckSpeed, 7);
  // The stored 7 comes back untouched, while the accessor brings it down to the highest index, 2.
  // The print size (40 held, 21 as index) and the save interval (0 held, 1 minute used) follow the
  // same pattern.
  EXPECT_EQ(app.CheckSpeedIndex(), 2);
  EXPECT_FALSE(app.m_bOptionUserErr || app.m_bOptionChkEng || app.m_bOptionChkChar || app.m_bOptionRname ||
               app.m_bOptionRdm);
  EXPECT_TRUE(app.m_bOptionLeader && app.m_bOptionLeaderSort);
  EXPECT_EQ(app.m_nCheckDoor, 55);
  EXPECT_EQ(app.m_szUserLib, "/home/u/词库/my.lib");
  EXPECT_EQ(app.UserLibPath(), "/home/u/词库/my.lib");
  EXPECT_EQ(app.m_nProfType, 25);
  EXPECT_TRUE(app.m_bPrintColor);
  EXPECT_EQ(app.m_nPrintFontSize, 40);
  EXPECT_EQ(app.PrintFontSizeIndex(), 21);
  EXPECT_EQ(app.m_nEditorFontSize, 70);
  EXPECT_TRUE(app.m_bMarkFound);
  EXPECT_EQ(app.m_szCurrentDir, "/home/u/books/");
  EXPECT_EQ(app.m_szFindDir, "/home/u/keys.txt");
  EXPECT_TRUE(app.m_bAutoSave);
  EXPECT_EQ(app.m_nSaveSpace, 0);
  EXPECT_EQ(app.AutoSaveMinutes(), 1);
  EXPECT_TRUE(app.m_bOpenSample && app.m_bUseReport && app.m_bShowSampleSynch);
  EXPECT_FALSE(app.m_bLocateTruePage);
  // Twelve files were added and ten are kept, newest first: 12 down to 3, so 1 and 2 have dropped
  // out.
  ASSERT_EQ(app.recent_files.entries().size(), 10u);
  EXPECT_EQ(app.recent_files.entries().front(), "/books/12.s2");
  EXPECT_EQ(app.recent_files.entries().back(), "/books/3.s2");
}

TEST_F(AppSettingsTest, AnUnreadableSettingsFileGivesTheDefaultsAndIsKept) {
  // The section header lacks its closing bracket. Neither CheckMode=0 nor the font size 70 may be
  // picked up from such a file, and exit must not replace it with defaults, since the user's
  // settings would then be lost.
  const std::string broken = "[EnvDescription\nCheckMode=0\nNewQxFontSize=70\n";
  dir_.Write("config/Quorvex.ini", broken);
  IniSettingsStore store(Ini());
  CQuorvexApp app(program_);
  app.InitFromSettings(store);
  EXPECT_EQ(app.m_nCheckMode, 1);
  EXPECT_EQ(app.m_nEditorFontSize, 16);
  EXPECT_FALSE(app.ExitInstance(store).ok());  // returned to the caller, never shown
  std::string after;
  ASSERT_TRUE(ReadFileToString(Ini(), &after).ok());
  // Compared byte for byte, so even a rewrite with the same values in another layout would fail.
  EXPECT_EQ(after, broken);
}

TEST(AppBoundedSettings, ValuesThatIndexTablesStayInRange) {
  CQuorvexApp app("/nonexistent");
  // One stored number goes through all four accessors at once. The row for -5 shows the lower ends
  // (0, 0, 0 and 1 minute), the row for 500 the upper ends (1, 2, 21 and 120 minutes), and 21 is
  // the last print index that passes unchanged.
  const struct {
    int stored, mode, speed, print, minutes;
  } cases[] = {
      {-5, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {1, 1, 1, 1, 1}, {2, 1, 2, 2, 2}, {21, 1, 2, 21, 21}, {500, 1, 2, 21, 120},
  };
  for (const auto& c : cases) {
    app.m_nCheckMode = app.m_nCheckSpeed = app.m_nPrintFontSize = app.m_nSaveSpace = c.stored;
    EXPECT_EQ(app.CheckModeIndex(), c.mode) << c.stored;
    EXPECT_EQ(app.CheckSpeedIndex(), c.speed) << c.stored;
    EXPECT_EQ(app.PrintFontSizeIndex(), c.print) << c.stored;
    EXPECT_EQ(app.AutoSaveMinutes(), c.minutes) << c.stored;
  }
}

}  // namespace
}  // namespace quorvex
