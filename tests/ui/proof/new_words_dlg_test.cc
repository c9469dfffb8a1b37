// The new-word dialog driven through its real widgets.
#include "proof/ui/new_words_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/quorvex_app.h"
#include "platform/file_io.h"
#include "proof/new_word_scratch.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// Feeds the dialog words through a scratch file, and in one test through memory too, then works
// its buttons and lists and checks what is offered, moved and saved. Fixture lays out a temporary
// program folder, an app with the threshold and the scratch file; the dialog counts the words,
// offers those that reach the threshold and, on saving, appends the chosen ones to apr/user.lib.
// Each fixture must outlive its dialog, which is given pointers to the fixture's app and prompter.
QApplication* App() {
  return testing::TestApplication();
}

// Each constant is one two-byte GBK character, written as escapes so that it does not depend on
// this file's encoding. By first byte the order is kBing, kDing, kJia, kYi, on which the sorted
// lists below rely.
const std::string kJia = "\xBC\xD7", kYi = "\xD2\xD2", kBing = "\xB1\xFB", kDing = "\xB6\xA1";

// Builds the scratch file's format: one 32-byte record for each occurrence, padded with zeros and
// with no separator. A four-byte word gets 28 zero bytes, and three words make 96 bytes. Repeats
// are kept, since they are what the dialog counts.
std::string Records(const std::vector<std::string>& words) {
  std::string bytes;
  for (const std::string& w : words) {
    std::string r = w;
    r.resize(32, '\0');
    bytes += r;
  }
  return bytes;
}

QPushButton* ButtonOf(CNewWordsDlg& dlg, const char* name) { return dlg.findChild<QPushButton*>(name); }

// Members are destroyed in reverse order, so temp, declared first, outlives the app that works in
// its folder. The application object is obtained at the start of the constructor, before the app
// or any dialog is made.
struct Fixture {
  quorvex::testing::TempDir temp;
  std::unique_ptr<CQuorvexApp> app;
  quorvex::testing::FakePrompter prompter;
  std::string scratch;
  Fixture(const std::vector<std::string>& collected, int threshold, bool with_user_lib, std::string user_lib = "old\r\n") {
    App();
    temp.MakeDir("apr");
    if (with_user_lib) temp.Write("apr/user.lib", user_lib);
    app = std::make_unique<CQuorvexApp>(temp.path());
    app->m_nCheckDoor = threshold;
    scratch = temp.Write("prewords", Records(collected));
  }
};

TEST(NewWordsDlg, OffersWordsAtTheThresholdAndDeletesTheScratchFile) {
  const std::string xy = "XY" + kJia, xy_lower = "xy" + kJia, bd = kBing + kDing;
  // The two spellings differ only in the case of their Latin letters and count as one word.
  // Together they reach the threshold of 2 and are offered in the first spelling, while bd, seen
  // once, is left out.
  Fixture f({xy, xy_lower, bd}, 2, true);
  CNewWordsDlg dlg(f.app.get(), f.scratch, &f.prompter);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("提取生词"));
  EXPECT_EQ(dlg.Candidates(), std::vector<std::string>{xy});
  EXPECT_TRUE(dlg.IsListed(xy_lower));
  EXPECT_FALSE(FileExists(f.scratch));
  EXPECT_EQ(ButtonOf(dlg, "add_one_1059")->text(), QString::fromUtf8("[&I]加  入->"));
  EXPECT_EQ(ButtonOf(dlg, "add_all_1060")->text(), QString::fromUtf8("[&A]全加入=》"));
  EXPECT_EQ(ButtonOf(dlg, "remove_one_40065")->text(), QString::fromUtf8("<-去  除[&D]"));
  EXPECT_EQ(ButtonOf(dlg, "remove_all_1026")->text(), QString::fromUtf8("《=全去除[&R]"));
  EXPECT_EQ(ButtonOf(dlg, "ok")->text(), QString::fromUtf8("[&Y]保存"));
  EXPECT_EQ(ButtonOf(dlg, "cancel")->text(), QString::fromUtf8("[&N]取消"));

  // A threshold of 0 is raised to 1 and written back to the app, so a word seen once is offered.
  Fixture zero({bd}, 0, true);
  CNewWordsDlg dlg0(zero.app.get(), zero.scratch, &zero.prompter);
  dlg0.show();
  EXPECT_EQ(dlg0.Candidates(), std::vector<std::string>{bd});
  EXPECT_EQ(zero.app->m_nCheckDoor, 1);

  Fixture none({}, 2, true);
  CNewWordsDlg empty(none.app.get(), "", &none.prompter);
  empty.show();
  EXPECT_TRUE(empty.Candidates().empty());
}

// Words that a full scratch folder could not take were kept in memory: the dialog offers them
// with those of the file, and says what happened.
TEST(NewWordsDlg, WordsKeptInMemoryAreOfferedAndTheFailureIsReported) {
  const std::string a = kBing + kDing, b = kJia + kYi, c = kYi + kJia;
  Fixture f({a, b}, 2, true);
  CollectedNewWords collected;
  collected.file = f.scratch;
  // Counts from the file and from memory are added before the threshold applies: a has 1, b has 1
  // + 1 and c has 2, so with a threshold of 2 only b and c are offered.
  collected.kept = {b, c, c};
  collected.failure = Status::Error("cannot write the new-word scratch file " + f.scratch + ": No space left on device");
  CNewWordsDlg dlg(f.app.get(), collected, &f.prompter);
  dlg.show();
  EXPECT_EQ(dlg.Candidates(), (std::vector<std::string>{b, c}));
  EXPECT_FALSE(FileExists(f.scratch));
  ASSERT_EQ(f.prompter.messages.size(), 1u);
  // A result of 0 from rfind with position 0 means that the message begins with the fixed text;
  // the cause of the failure comes somewhere after it.
  EXPECT_EQ(f.prompter.messages[0].text.rfind(kNewWordsKeptInMemoryText, 0), 0u);
  EXPECT_NE(f.prompter.messages[0].text.find("No space left on device"), std::string::npos);

  // Nothing went wrong: nothing to say.
  Fixture g({a, a}, 2, true);
  CNewWordsDlg quiet(g.app.get(), CollectedNewWords{g.scratch, {}, Status::Ok()}, &g.prompter);
  quiet.show();
  EXPECT_EQ(quiet.Candidates(), std::vector<std::string>{a});
  EXPECT_TRUE(g.prompter.messages.empty());
}

TEST(NewWordsDlg, MovingWordsBetweenTheSortedLists) {
  const std::string a = kBing + kDing, b = kJia + kYi, c = kYi + kJia;  // GBK order: a < b < c
  // The words go in as c, a, b, so the expected a, b, c can only come from the dialog's sorting.
  Fixture f({c, a, b}, 1, true);
  CNewWordsDlg dlg(f.app.get(), f.scratch, &f.prompter);
  dlg.show();
  EXPECT_EQ(dlg.Candidates(), (std::vector<std::string>{a, b, c}));
  // Row 1 of the sorted list is b, and taking it from the middle shows that the other two keep
  // their order.
  dlg.candidate_list()->setCurrentRow(1);
  QTest::mouseClick(ButtonOf(dlg, "add_one_1059"), Qt::LeftButton);
  EXPECT_EQ(dlg.UserWords(), std::vector<std::string>{b});
  EXPECT_EQ(dlg.Candidates(), (std::vector<std::string>{a, c}));
  QTest::mouseClick(ButtonOf(dlg, "add_all_1060"), Qt::LeftButton);
  EXPECT_EQ(dlg.UserWords(), (std::vector<std::string>{a, b, c}));
  EXPECT_TRUE(dlg.Candidates().empty());
  // A double click in the user-word list moves a word back.
  QListWidgetItem* item = dlg.user_list()->item(2);
  dlg.user_list()->setCurrentItem(item);
  // The signal is emitted directly instead of simulating two mouse clicks. Item 2 of the full user
  // list is c, so only c goes back.
  emit dlg.user_list()->itemDoubleClicked(item);
  EXPECT_EQ(dlg.Candidates(), std::vector<std::string>{c});
  QTest::mouseClick(ButtonOf(dlg, "remove_all_1026"), Qt::LeftButton);
  EXPECT_EQ(dlg.Candidates(), (std::vector<std::string>{a, b, c}));
  EXPECT_TRUE(dlg.UserWords().empty());
  // Nothing selected: nothing moves.
  dlg.user_list()->setCurrentRow(-1);
  QTest::mouseClick(ButtonOf(dlg, "remove_one_40065"), Qt::LeftButton);
  EXPECT_EQ(dlg.Candidates().size(), 3u);
}

TEST(NewWordsDlg, SaveAppendsToTheUserLexiconOrStaysOpen) {
  const std::string a = kBing + kDing, b = kJia + kYi;
  {
    Fixture f({a, b}, 1, true);
    CNewWordsDlg dlg(f.app.get(), f.scratch, &f.prompter);
    dlg.show();
    QTest::mouseClick(ButtonOf(dlg, "add_all_1060"), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(dlg, "ok"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    std::string content;
    ASSERT_TRUE(ReadFileToString(f.temp.File("apr/user.lib"), &content).ok());
    // The old content stays in front, and the new words follow in list order, each ended by CRLF.
    EXPECT_EQ(content, "old\r\n" + a + "\r\n" + b + "\r\n");
    EXPECT_TRUE(f.prompter.messages.empty());
  }
  {
    // No apr\user.lib: nothing is created and the dialog stays open.
    Fixture f({a}, 1, false);
    CNewWordsDlg dlg(f.app.get(), f.scratch, &f.prompter);
    dlg.show();
    QTest::mouseClick(ButtonOf(dlg, "add_all_1060"), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(dlg, "ok"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(FileExists(f.temp.File("apr/user.lib")));
    // The word is still in the user list after the failed save, so the user's choice is kept until
    // the dialog is cancelled.
    EXPECT_EQ(dlg.UserWords(), std::vector<std::string>{a});
    QTest::mouseClick(ButtonOf(dlg, "cancel"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace quorvex
