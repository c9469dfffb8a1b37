// The lexicon dialogs driven through their widgets: the add-word dialog (and its word reaching
// the real lexicon library), the lexicon editor over the program folder's files, the attached
// user lexicons and the professional lexicon, and the main window's commands that open them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <string>
#include <vector>

#include "app/quorvex_app.h"
#include "app/status_panes.h"
#include "app/ui/add_user_lib_dlg.h"
#include "app/ui/add_word_dlg.h"
#include "app/ui/attach_prof_lib_dlg.h"
#include "app/ui/attach_user_lib_dlg.h"
#include "app/ui/lexicon_edit_dlg.h"
#include "document/frame_title.h"
#include "lexicon/korv_api.h"
#include "platform/command_ids.h"
#include "platform/data_path.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

// Initialised at namespace scope, so the application object is obtained before any test body runs.
// Qt needs a QApplication before the first widget is constructed, and each test here builds
// widgets.
QApplication* const g_app = testing::TestApplication();
using testing::FakePrompter;
using testing::TempDir;

// Gives the GBK bytes of a UTF-8 literal. The dialogs' string members and the lexicon files hold
// GBK, while widget texts are compared through Q() as Unicode. A failed conversion marks the test
// failed but does not stop it.
std::string Gbk(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(gbk::FromUtf8(utf8, &out).ok()) << utf8;
  return out;
}
// Passes the length explicitly, because a string_view need not end in a null byte.
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

// Gives an empty string when nothing was shown, so a check that searches the message for a path
// then fails cleanly instead of calling back() on an empty vector.
std::string LastMessage(const FakePrompter& p) { return p.messages.empty() ? "" : p.messages.back().text; }

// A program folder of its own with an application object over it.
struct Folder {
  // Declared before app and so destroyed after it: the directory outlives the application object
  // that was given its path. app is a pointer so that it can be built in the constructor body,
  // once font and apr exist.
  TempDir dir;
  std::unique_ptr<CQuorvexApp> app;
  FakePrompter prompter;
  Folder() {
    dir.MakeDir("font");
    dir.MakeDir("apr");
    app = std::make_unique<CQuorvexApp>(dir.path());
  }
  std::string File(const char* relative) const { return ResolveDataPath(dir.path(), relative); }
};

// --- add word ---------------------------------------------------------------------------------

TEST(AddWordDlg, OffersThePrefixesAndAppendsTheChosenWordToTheModesFile) {
  Folder f;
  CAddWordDlg dlg(0, *f.app, f.prompter);
  dlg.m_szWord = Gbk("校对员1");
  // A leftover value, set so that the later check for an empty result shows that opening the
  // dialog clears it.
  dlg.m_szResult = "stale";
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), Q("添加新词"));
  // The word is three Chinese characters and a digit. The prefixes offered start at two characters
  // and stop before the digit, which gives two rows; the single first character is not offered.
  ASSERT_EQ(dlg.word_list()->count(), 2);
  EXPECT_EQ(dlg.word_list()->item(0)->text(), Q("校对"));
  EXPECT_EQ(dlg.word_list()->item(1)->text(), Q("校对员"));
  EXPECT_EQ(dlg.word_list()->currentRow(), 0);
  EXPECT_EQ(dlg.word_edit()->text(), Q("校对"));
  EXPECT_TRUE(dlg.m_szResult.empty());

  // apr\user.lib does not exist: it is made and holds the word and CR LF.
  dlg.word_list()->setCurrentRow(1);
  dlg.findChild<QPushButton*>("ok")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_szResult, Gbk("校对员"));
  EXPECT_EQ(Read(f.File("apr\\user.lib")), Gbk("校对员") + "\r\n");

  // Mode 1: the wrong-word file, after a last line without its end.
  f.dir.Write("apr/user.cuo", "ABC");
  CAddWordDlg wrong(1, *f.app, f.prompter);
  wrong.m_szWord = "Teh123";
  wrong.show();
  EXPECT_EQ(wrong.windowTitle(), Q("定义错词"));
  // A run of Latin letters counts as one unit: Teh123 offers only Teh, not T or Te, and the digits
  // end the run.
  ASSERT_EQ(wrong.word_list()->count(), 1);
  EXPECT_EQ(wrong.word_edit()->text(), "Teh");
  wrong.findChild<QPushButton*>("ok")->click();
  // ABC had no line end, so CR LF is put in before the new word as well as after it. Without the
  // first one the file would hold the single entry ABCTeh.
  EXPECT_EQ(Read(f.File("apr\\user.cuo")), "ABC\r\nTeh\r\n");
  EXPECT_TRUE(f.prompter.messages.empty());
}

TEST(AddWordDlg, RefusesWhatItCannotWriteAndKeepsTheDialogOpen) {
  Folder f;
  struct Case {
    const char* what;
    std::string typed;  // UTF-8
    // Drives all three checks in the loop: a written word closes the dialog, shows no message and
    // fills m_szResult; a refused one does the opposite of each.
    bool writes;
  };
  // The last two cases sit on either side of the limit, 64 bytes refused and 63 accepted. The
  // first is only four bytes of UTF-8, so its length cannot be the reason it is refused.
  const std::vector<Case> cases = {
      {"a character without a GBK form", "\xF0\x9F\x98\x80", false},
      {"longer than 63 bytes", std::string(64, 'a'), false},
      {"63 bytes", std::string(63, 'a'), true},
  };
  for (const Case& c : cases) {
    f.prompter.messages.clear();
    CAddWordDlg dlg(0, *f.app, f.prompter);
    dlg.show();
    dlg.word_edit()->setText(Q(c.typed));
    dlg.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(dlg.isVisible(), !c.writes) << c.what;
    EXPECT_EQ(f.prompter.messages.empty(), c.writes) << c.what;
    EXPECT_EQ(dlg.m_szResult.empty(), !c.writes) << c.what;
  }
  // An empty word closes without writing; Cancel writes nothing.
  CAddWordDlg empty(0, *f.app, f.prompter);
  empty.show();
  empty.findChild<QPushButton*>("ok")->click();
  // An empty word still ends as Accepted, so a caller has to look at m_szResult, not just the
  // dialog's result, to know whether a word was added.
  EXPECT_EQ(empty.result(), QDialog::Accepted);
  EXPECT_TRUE(empty.m_szResult.empty());
  CAddWordDlg cancel(0, *f.app, f.prompter);
  cancel.m_szWord = Gbk("中国人");
  cancel.show();
  cancel.findChild<QPushButton*>("cancel")->click();
  // Compares the whole file, which covers every dialog opened so far: a write by a refused word,
  // by the empty word or by Cancel would show up as an extra line beside the one 63-byte entry.
  EXPECT_EQ(Read(f.File("apr\\user.lib")), std::string(63, 'a') + "\r\n");

  // A file that may not be written: the message names it and the dialog stays.
  chmod(f.File("apr\\user.lib").c_str(), 0444);
  f.prompter.messages.clear();
  CAddWordDlg locked(0, *f.app, f.prompter);
  locked.m_szWord = Gbk("中国人");
  locked.show();
  locked.findChild<QPushButton*>("ok")->click();
  EXPECT_TRUE(locked.isVisible());
  EXPECT_NE(LastMessage(f.prompter).find(f.File("apr\\user.lib")), std::string::npos);
  EXPECT_TRUE(locked.m_szResult.empty());
}

// The real lexicon library over the build's lexicons: a suspect word added by the dialog is no
// suspect at the next check.
TEST(AddWordDlg, AnAddedWordIsNoSuspectInTheNextCheck) {
  Folder f;
  // Links the build's lexicons into the temporary program folder instead of copying them. Folder
  // makes only font and apr, so the name cz is still free; symlink fails when the name exists.
  ASSERT_EQ(symlink(QUORVEX_DATA_DIR "/cz", f.dir.File("cz").c_str()), 0);
  ASSERT_TRUE(KorvInit(f.dir.path()).ok());
  lexicon::CheckOptions options;
  options.speed = 1;
  // Names a file this test does not write, the same path the main window uses when no user lexicon
  // is attached. The dialog adds its word to apr/user.lib, so the second check has to take it from
  // there although the options do not point to it.
  options.user_lib = f.dir.path() + "/apr/user.xxx";
  const std::string text = Gbk("我们以经完成了这项工作。");
  // Runs a fresh check on each call with the same text and options, so the added word is the only
  // thing that differs between the two results.
  auto suspects = [&] {
    std::vector<std::string> words;
    for (const lexicon::Finding& finding : KorvCheck(text, options)) words.push_back(finding.word);
    return words;
  };
  // Fatal on purpose: if the word were no suspect to begin with, the empty list at the end would
  // prove nothing.
  ASSERT_EQ(suspects(), std::vector<std::string>{Gbk("以经")});

  CAddWordDlg dlg(0, *f.app, f.prompter);
  // Five characters starting with the suspect word. The shortest prefix, two characters, is
  // preselected, so pressing OK without touching the list adds exactly the suspect.
  dlg.m_szWord = Gbk("以经完成了");
  dlg.show();
  EXPECT_EQ(dlg.word_edit()->text(), Q("以经"));
  dlg.findChild<QPushButton*>("ok")->click();
  EXPECT_EQ(dlg.m_szResult, Gbk("以经"));
  EXPECT_TRUE(suspects().empty());
}

// --- the lexicon editor -----------------------------------------------------------------------

TEST(LexiconEditDlg, EachFileOfTheProgramFolderSavedUnchangedIsByteIdentical) {
  Folder f;
  f.dir.MakeDir("cz");
  // Copies the real files rather than samples, so the round trip below meets the characters and
  // line ends that the shipped lexicons contain.
  for (const char* relative : {"apr/user.cuo", "apr/qslsug.usr", "apr/title.dat", "apr/user.lib", "cz/kbase.def",
                               "apr/leader.str"}) {
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR "/") + relative, &bytes).ok()) << relative;
    f.dir.Write(relative, bytes);
  }
  for (int kind = 0; kind < 6; ++kind) {
    CLexiconEditDlg dlg(static_cast<int16_t>(kind), *f.app, f.prompter);
    // Called directly because its return value tells whether the file could be loaded; it has to
    // succeed before the dialog is shown and saved.
    ASSERT_TRUE(dlg.OnInitDialog()) << kind << ": " << LastMessage(f.prompter);
    const std::string path = dlg.FilePath();
    const std::string before = Read(path);
    // An empty file would survive the save unchanged without testing anything.
    ASSERT_FALSE(before.empty()) << path;
    // The captions are indexed by kind, so their order must follow the kind numbers. The tests
    // below tie kind 0 to user.cuo, 2 to title.dat, 3 to user.lib and 5 to leader.str.
    EXPECT_EQ(dlg.windowTitle(), Q(std::vector<const char*>{"修改错误库", "修改建议库", "修改职务库", "修改用户库",
                                                            "调整知识库", "修改领导人排序库"}[kind]));
    dlg.show();
    dlg.findChild<QPushButton*>("save_1057")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << path;
    EXPECT_EQ(Read(path), before) << path;
  }
  EXPECT_TRUE(f.prompter.messages.empty()) << LastMessage(f.prompter);
}

TEST(LexiconEditDlg, ShowsTheLastLinesAndSavesEditsByTheLineRules) {
  Folder f;
  std::string lines;
  for (int i = 1; i <= 20; ++i) lines += Gbk("词条") + std::to_string(i) + "\r\n";
  const std::string path = f.dir.Write("apr/user.lib", lines);
  CLexiconEditDlg dlg(3, *f.app, f.prompter);
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_EQ(dlg.findChild<QLabel*>("hint_1032")->text(), Q("格式: 每行一个新词"));
  dlg.resize(400, 300);
  dlg.show();
  // The scroll range and the caret's rectangle depend on the finished layout, so pending events
  // are run before either is read.
  QApplication::processEvents();
  QApplication::processEvents();
  QPlainTextEdit* edit = dlg.m_richEdit;
  // The caret at the start of the last line (the empty one after the last line end), and the
  // last lines in sight.
  EXPECT_EQ(edit->textCursor().blockNumber(), 20);
  EXPECT_EQ(edit->textCursor().positionInBlock(), 0);
  EXPECT_TRUE(edit->viewport()->rect().contains(edit->cursorRect()));
  // The first line in sight is the ninth from the end, or as far down as the editor goes.
  EXPECT_EQ(edit->verticalScrollBar()->value(), std::min(21 - 8, edit->verticalScrollBar()->maximum()));

  // Typing a word with blank lines around it, then saving: the blank lines go.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Return);
  edit->insertPlainText(Q("新词\n\n"));
  dlg.findChild<QPushButton*>("save_1057")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The editor held the 20 entries, two blank lines, the new word and more blank lines. Only the
  // word is added to the file, and its plain newline becomes CR LF.
  EXPECT_EQ(Read(path), lines + Gbk("新词") + "\r\n");
}

TEST(LexiconEditDlg, RefusesFilesItCannotGiveBackAndKeepsThemAsTheyAre) {
  Folder f;
  // 0x81 is a GBK lead byte, but a space cannot be a trail byte, so the second line has no valid
  // decoding. The space also ends the hex escape; without it the compiler would read the c and d
  // as further hex digits.
  const std::string bad = std::string("ab\r\n\x81 cd\r\n");
  const std::string path = f.dir.Write("apr/user.cuo", bad);
  CLexiconEditDlg dlg(0, *f.app, f.prompter);
  EXPECT_FALSE(dlg.OnInitDialog());
  EXPECT_NE(LastMessage(f.prompter).find(path), std::string::npos);
  EXPECT_EQ(Read(path), bad);

  // A missing file opens empty and saving makes it.
  CLexiconEditDlg missing(2, *f.app, f.prompter);
  ASSERT_TRUE(missing.OnInitDialog());
  // A missing file is not an error, unlike one with undecodable bytes: OnInitDialog succeeds with
  // an empty editor.
  EXPECT_TRUE(missing.m_richEdit->toPlainText().isEmpty());
  missing.show();
  missing.m_richEdit->setPlainText(Q("职务+某人"));
  missing.findChild<QPushButton*>("save_1057")->click();
  // The text was set without a final newline; saving ends the last line with CR LF anyway.
  EXPECT_EQ(Read(f.File("apr\\title.dat")), Gbk("职务+某人") + "\r\n");

  // A file that may not be written: the message, the dialog open, the file unchanged.
  const std::string leader = f.dir.Write("apr/leader.str", Gbk("甲") + "\r\n");
  // Read permission stays, so the editor still loads the file and only the save is refused.
  chmod(leader.c_str(), 0444);
  f.prompter.messages.clear();
  CLexiconEditDlg locked(5, *f.app, f.prompter);
  ASSERT_TRUE(locked.OnInitDialog());
  locked.show();
  locked.m_richEdit->setPlainText(Q("乙"));
  locked.findChild<QPushButton*>("save_1057")->click();
  EXPECT_TRUE(locked.isVisible());
  EXPECT_NE(LastMessage(f.prompter).find(leader), std::string::npos);
  EXPECT_EQ(Read(leader), Gbk("甲") + "\r\n");
  // Typed text without a GBK form is refused the same way.
  locked.m_richEdit->setPlainText("\xF0\x9F\x98\x80");
  // Makes the file writable again before the second save, so that the missing GBK form is the only
  // reason left for a refusal. The file check after it shows that the text is converted before the
  // old content is touched.
  chmod(leader.c_str(), 0644);
  locked.findChild<QPushButton*>("save_1057")->click();
  EXPECT_TRUE(locked.isVisible());
  EXPECT_EQ(Read(leader), Gbk("甲") + "\r\n");
  // Cancel keeps the file.
  locked.findChild<QPushButton*>("cancel")->click();
  EXPECT_EQ(Read(leader), Gbk("甲") + "\r\n");
}

// --- user lexicons ----------------------------------------------------------------------------

TEST(AddUserLibDlg, ChecksTheFileThenTheName) {
  TempDir dir;
  const std::string file = dir.Write("med.lib", "a\r\n");
  FakePrompter prompter;
  CAddUserLibDlg dlg(prompter);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), Q("增加用户库"));
  QPushButton* ok = dlg.findChild<QPushButton*>("ok");
  // The name is filled in, so only the missing file can stop the dialog here; the next step
  // reverses this with a good path and an empty name.
  dlg.path_edit()->setText(Q(dir.File("missing.lib")));
  dlg.name_edit()->setText("x");
  ok->click();
  EXPECT_EQ(LastMessage(prompter), "库文件不存在!");
  EXPECT_EQ(prompter.messages.back().caption, kProductCaption);
  EXPECT_TRUE(dlg.isVisible());

  // The fake's choice has to be in place before the browse button is clicked, since the click asks
  // for a file at once.
  prompter.chosen_files = {{file}};
  dlg.findChild<QPushButton*>("browse_40061")->click();
  EXPECT_EQ(dlg.path_edit()->text().toStdString(), file);
  EXPECT_EQ(prompter.dialogs.back().request.filters.front().label, "所有文件(*.*)");
  dlg.name_edit()->clear();
  ok->click();
  EXPECT_EQ(LastMessage(prompter), "请输入库文件的使用名称!");
  EXPECT_EQ(dlg.name_edit()->text().toStdString(), file);  // the path offered as the name
  EXPECT_TRUE(dlg.isVisible());

  // Too long a name is refused as well: the dialog stays open until a shorter one is given.
  dlg.name_edit()->setText(QString(80, 'n'));
  ok->click();
  EXPECT_TRUE(dlg.isVisible());
  dlg.name_edit()->setText(Q("医学"));
  ok->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_strLibName, Gbk("医学"));
  EXPECT_EQ(dlg.m_strLibPath, file);
}

// The dialog works directly on the application's m_userLibs and m_nUserLibInUse, so each change is
// visible there before OK. Cancel therefore has to restore both, and the tests compare against the
// copy in before.
TEST(AttachUserLibDlg, EditsTheListInPlaceAndCancelPutsItBack) {
  Folder f;
  const std::string a = f.dir.Write("libs/a.lib", "a\r\n"), b = f.dir.Write("libs/b.lib", "b\r\n"),
                    c = f.dir.Write("libs/c.lib", "c\r\n");
  const CUserLibArray before = {{"Alpha", a}, {"Beta", b}};
  f.app->m_userLibs = before;
  f.app->m_nUserLibInUse = 1;
  auto open = [&](CAttachUserLibDlg& dlg) {
    dlg.show();
    EXPECT_EQ(dlg.m_listLibs->count(), static_cast<int>(f.app->m_userLibs.size()));
  };
  // Adding through the add dialog: the question first; then the entry is listed, the lexicon in
  // use stays. Cancel puts back the list and the lexicon in use.
  {
    CAttachUserLibDlg dlg(*f.app, f.prompter);
    open(dlg);
    EXPECT_EQ(dlg.name_in_use()->text(), "Beta");
    EXPECT_EQ(dlg.path_in_use()->text().toStdString(), b);
    // Registered before the click, because the click opens the add dialog modally and does not
    // return until that dialog has closed.
    testing::WhenModal<CAddUserLibDlg>([&](CAddUserLibDlg& add) {
      add.path_edit()->setText(Q(c));
      add.name_edit()->setText("Gamma");
      add.accept();
    });
    dlg.findChild<QPushButton*>("add_40061")->click();
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0].text, "文件 " + c + " 将被排序并整理，是否继续?");
    EXPECT_EQ(f.prompter.messages[0].buttons, PromptButtons::kYesNo);
    ASSERT_EQ(f.app->m_userLibs.size(), 3u);
    EXPECT_EQ(f.app->m_userLibs[2], (UserLexiconEntry{"Gamma", c}));
    EXPECT_EQ(dlg.m_listLibs->item(2)->text(), "Gamma");
    EXPECT_EQ(f.app->m_nUserLibInUse, 1);
    // Selecting a row is enough to put that lexicon in use; the row number is the index into
    // m_userLibs.
    dlg.m_listLibs->setCurrentRow(0);
    EXPECT_EQ(f.app->m_nUserLibInUse, 0);
    EXPECT_EQ(dlg.name_in_use()->text(), "Alpha");
    dlg.findChild<QPushButton*>("cancel")->click();
    EXPECT_EQ(f.app->m_userLibs, before);
    EXPECT_EQ(f.app->m_nUserLibInUse, 1);
  }
  // A path or a name listed already, and No to the question, add nothing.
  struct Case {
    const char* what;
    std::string path, name;
    PromptAnswer answer;
    std::string message;  // the second message, "" for none
  };
  const std::vector<Case> cases = {
      {"path listed", a, "Other", PromptAnswer::kYes, "库文件 " + a + " 已添加!"},
      {"name listed, other case", c, "ALPHA", PromptAnswer::kYes, "文件 ALPHA 已存在!"},
      {"No to the question", c, "Gamma", PromptAnswer::kNo, ""},
  };
  for (const Case& k : cases) {
    f.prompter.messages.clear();
    // Replaces the queued answers for each case, so nothing left over from one case can answer the
    // question of the next.
    f.prompter.answers = {k.answer};
    CAttachUserLibDlg dlg(*f.app, f.prompter);
    open(dlg);
    testing::WhenModal<CAddUserLibDlg>([&](CAddUserLibDlg& add) {
      add.path_edit()->setText(Q(k.path));
      add.name_edit()->setText(Q(k.name));
      add.accept();
    });
    dlg.findChild<QPushButton*>("add_40061")->click();
    EXPECT_EQ(f.app->m_userLibs, before) << k.what;
    // The question comes before the duplicate checks and counts as one message. A listed path or
    // name adds a second one after Yes, while No ends the matter with the question alone.
    EXPECT_EQ(f.prompter.messages.size(), k.message.empty() ? 1u : 2u) << k.what;
    if (!k.message.empty()) EXPECT_EQ(LastMessage(f.prompter), k.message) << k.what;
    dlg.accept();
  }
  // Removing any entry leaves none in use; 不选用 likewise; OK keeps the edits.
  {
    CAttachUserLibDlg dlg(*f.app, f.prompter);
    open(dlg);
    dlg.findChild<QPushButton*>("remove_40062")->click();  // nothing selected: nothing
    EXPECT_EQ(f.app->m_userLibs.size(), 2u);
    dlg.m_listLibs->setCurrentRow(0);
    dlg.findChild<QPushButton*>("remove_40062")->click();
    EXPECT_EQ(f.app->m_userLibs, (CUserLibArray{{"Beta", b}}));
    // Selecting row 0 had just put Alpha in use. After the removal row 0 is Beta, so keeping the
    // index 0 would switch to another lexicon unasked; -1 means none.
    EXPECT_EQ(f.app->m_nUserLibInUse, -1);
    EXPECT_EQ(dlg.name_in_use()->text(), Q("不使用"));
    EXPECT_TRUE(dlg.path_in_use()->text().isEmpty());
    dlg.m_listLibs->setCurrentRow(0);
    EXPECT_EQ(f.app->m_nUserLibInUse, 0);
    dlg.findChild<QPushButton*>("none_40063")->click();
    EXPECT_EQ(f.app->m_nUserLibInUse, -1);
    EXPECT_EQ(dlg.name_in_use()->text(), Q("不使用"));
    dlg.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(f.app->m_userLibs, (CUserLibArray{{"Beta", b}}));
  }
}

// --- professional lexicon ---------------------------------------------------------------------

TEST(AttachProfLibDlg, ListsTheSubjectsAndTheAddOnLexiconsAndSelectsTheOneInUse) {
  Folder f;
  // The number in the file name is the lexicon's type and the part before the underscore is its
  // caption. 旧_005.lib gets no row: its number, 5, falls among the 20 subjects at rows 0 to 19, so
  // the list has 21 rows, not 22.
  f.dir.Write("addlib/物理_025.lib", "");
  f.dir.Write("addlib/旧_005.lib", "");
  struct Case {
    int prof_type;
    int selected;  // -1 none
    QString shown;
  };
  // Type 3 is a subject and sits at the row of the same number. Type 25 is the add-on file at row
  // 20. Type 40 matches nothing, so no row is selected and the label stays empty.
  for (const Case& c : std::vector<Case>{{3, 3, QString()}, {25, 20, Q("物理")}, {40, -1, QString()}}) {
    f.app->m_nProfType = c.prof_type;
    CAttachProfLibDlg dlg(*f.app);
    dlg.show();
    ASSERT_EQ(dlg.m_listLibs->count(), 21) << c.prof_type;
    EXPECT_EQ(dlg.m_listLibs->item(20)->text(), Q("物理"));
    QListWidgetItem* item = dlg.m_listLibs->currentItem();
    // A QListWidget keeps its current item and its selection apart, so a row counts as chosen only
    // when it is both current and selected.
    EXPECT_EQ(item && item->isSelected() ? dlg.m_listLibs->row(item) : -1, c.selected) << c.prof_type;
    EXPECT_EQ(dlg.m_staticCurrent->text(), c.selected < 0 ? QString() : dlg.m_listLibs->item(c.selected)->text());
    dlg.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(f.app->m_nProfType, c.prof_type);  // OK without a change keeps it
  }
  f.app->m_nProfType = 3;
  CAttachProfLibDlg dlg(*f.app);
  dlg.show();
  dlg.m_listLibs->setCurrentRow(20);
  EXPECT_EQ(dlg.m_staticCurrent->text(), Q("物理"));
  dlg.findChild<QPushButton*>("cancel")->click();
  EXPECT_EQ(f.app->m_nProfType, 3);
  CAttachProfLibDlg again(*f.app);
  again.show();
  again.m_listLibs->setCurrentRow(20);
  again.findChild<QPushButton*>("ok")->click();
  // OK stores the lexicon's own number, 25, not its row, 20.
  EXPECT_EQ(f.app->m_nProfType, 25);
}

// --- the main window's commands -------------------------------------------------------------------

class LexiconCommandTest : public testing::ProgramTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the body may use the main frame
  // without checking that the program started.
  void SetUp() override {
    dir_.MakeDir("program/cz");
    ASSERT_TRUE(program_.Start());
  }
};

TEST_F(LexiconCommandTest, TheCommandsOpenTheirDialogsAndCarryOutTheirResults) {
  CMainFrame* frame = program_.main_frame();
  // 挂接用户库: OK with a lexicon in use sets m_szUserLib, without one the "none" path.
  const std::string lib = dir_.Write("med.lib", "a\r\n");
  app_->m_userLibs = {{"Med", lib}};
  app_->m_nUserLibInUse = -1;
  testing::WhenModal<CAttachUserLibDlg>([](CAttachUserLibDlg& dlg) {
    dlg.m_listLibs->setCurrentRow(0);
    dlg.accept();
  });
  frame->OnCommand(cmd::kAttachUserLib);
  EXPECT_EQ(app_->m_szUserLib, lib);
  testing::WhenModal<CAttachUserLibDlg>([](CAttachUserLibDlg& dlg) {
    dlg.findChild<QPushButton*>("none_40063")->click();
    dlg.accept();
  });
  frame->OnCommand(cmd::kAttachUserLib);
  // With none attached, m_szUserLib still holds a path, the user.xxx name, while UserLibPath()
  // reports the same state as an empty string.
  EXPECT_EQ(app_->m_szUserLib, app_->m_szAppDir + "/apr/user.xxx");
  EXPECT_EQ(app_->UserLibPath(), "");

  // 挂接专业库: OK updates the lexicon pane.
  app_->m_nProfType = 0;
  testing::WhenModal<CAttachProfLibDlg>([](CAttachProfLibDlg& dlg) {
    dlg.m_listLibs->setCurrentRow(5);
    dlg.accept();
  });
  frame->OnCommand(cmd::kAttachProfLib);
  EXPECT_EQ(app_->m_nProfType, 5);
  // Only the end of the text is compared, because the pane shows the check speed and a comma
  // before the lexicon's name.
  EXPECT_TRUE(frame->status_pane(3)->text().endsWith(QString::fromUtf8(ProfTypeName(5))))
      << frame->status_pane(3)->text().toStdString();

  // 调整知识库: after OK the knowledge base is read again and its menu rebuilt.
  EXPECT_EQ(app_->m_nKBaseCount, 0);
  testing::WhenModal<CLexiconEditDlg>([](CLexiconEditDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), Q("调整知识库"));
    // One line is one knowledge-base entry: a quoted caption, a plus sign and a quoted file path.
    // The count going from 0 to 1 after the command shows that the saved file was read again.
    dlg.m_richEdit->setPlainText(Q("\"邮政编码\"+\"CZ\\YOUMA.DAT\"\n"));
    dlg.OnSave();
  });
  frame->OnCommand(cmd::kAdjustKnowledgeBase);
  EXPECT_EQ(app_->m_nKBaseCount, 1);
  // Each editing command opens its own file.
  const std::vector<std::pair<int, const char*>> edits = {
      {cmd::kEditErrorLexicon, "修改错误库"},   {cmd::kEditSuggestionLexicon, "修改建议库"},
      {cmd::kEditTitleLexicon, "修改职务库"},   {cmd::kEditUserLexicon, "修改用户库"},
      {cmd::kEditLeaderOrder, "修改领导人排序库"},
  };
  for (const auto& [id, caption] : edits) {
    EXPECT_TRUE(frame->OnUpdateCommand(id).enabled) << caption;
    // Starts empty for each command, so a command that opens no editor fails the caption check
    // instead of passing on the previous value. The dialog is rejected so that no file is written.
    QString seen;
    testing::WhenModal<CLexiconEditDlg>([&seen](CLexiconEditDlg& dlg) {
      seen = dlg.windowTitle();
      dlg.reject();
    });
    frame->OnCommand(id);
    EXPECT_EQ(seen, Q(caption));
  }
}

}  // namespace
}  // namespace quorvex
