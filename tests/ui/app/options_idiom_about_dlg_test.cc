// The options dialog, the idiom lookup and the About box driven through their widgets, and the
// page view's commands that open the first two (the options reaching the next check).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "app/quorvex_app.h"
#include "app/ui/about_dlg.h"
#include "app/ui/idiom_dlg.h"
#include "app/ui/options_dlg.h"
#include "app/ui/up_down_control.h"
#include "lexicon/record_cipher.h"
#include "page/ui/quorvex_view.h"
#include "platform/command_ids.h"
#include "platform/gbk.h"
#include "proof/run_controller.h"
#include "tests/support/fake_launcher.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

// The initialiser runs before the tests in this file, so a QApplication exists by the time the
// first widget is constructed; Qt aborts when a QWidget is created without one.
QApplication* const g_app = testing::TestApplication();
using testing::FakePrompter;
using testing::TempDir;

// A failed conversion is recorded as a non-fatal failure, so the test goes on with whatever `out`
// holds and later comparisons may fail because of it.
std::string Gbk(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(gbk::FromUtf8(utf8, &out).ok()) << utf8;
  return out;
}
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// --- options --------------------------------------------------------------------------------

struct OptionsFixture {
  // `dir` must stay declared above `app`: members are initialised in declaration order and `app`
  // takes the folder's path. Destruction runs in reverse, so the folder outlives the app.
  TempDir dir;
  CQuorvexApp app{dir.path()};
  FakePrompter prompter;
  OptionsFixture() {
    // The check box settings alternate between true and false in the order of the dialog's ids
    // 1004 to 1011, so a box wired to its neighbour's setting shows up as a mismatch.
    app.m_nCheckSpeed = 1;
    app.m_nCheckMode = 0;
    app.m_bOptionUserErr = true;
    app.m_bOptionChkEng = false;
    app.m_bOptionChkChar = true;
    app.m_bOptionRname = false;
    app.m_bOptionRdm = true;
    app.m_bOptionLeader = false;
    app.m_bOptionLeaderSort = true;
    app.m_bShowSampleSynch = false;
    app.m_nCheckDoor = 50;
  }
};

TEST(OptionsDlg, ShowsTheSettingsAndTheArrowsStepTheThresholdWithWrap) {
  OptionsFixture f;
  COptionsDlg dlg(f.app, f.prompter);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), Q("参数设置"));
  EXPECT_TRUE(dlg.speed_button(1)->isChecked());
  EXPECT_TRUE(dlg.mode_button(0)->isChecked());
  // Indexed by id - 1004: box 1005, for instance, is compared with shown[1], the false that the
  // fixture gave m_bOptionChkEng.
  const std::vector<bool> shown = {true, false, true, false, true, false, true, false};
  for (int id = 1004; id <= 1011; ++id) EXPECT_EQ(dlg.check_box(id)->isChecked(), shown[id - 1004]) << id;
  EXPECT_EQ(dlg.threshold_edit()->text(), "50");

  struct Step {
    int from, step, to;
  };
  // Each step starts from a value put straight into the field. Both ends wrap, 100 up to 1 and 1
  // down to 100, and a start of 0, below the range, also goes down to 100 and not to -1.
  for (const Step& s : std::vector<Step>{{100, +1, 1}, {1, -1, 100}, {50, +1, 51}, {50, -1, 49}, {0, -1, 100}}) {
    dlg.fields.m_nCheckDoor = s.from;
    (s.step > 0 ? dlg.spin()->up_button() : dlg.spin()->down_button())->click();
    EXPECT_EQ(dlg.fields.m_nCheckDoor, s.to) << s.from << " " << s.step;
    EXPECT_EQ(dlg.threshold_edit()->text(), QString::number(s.to));
  }
  // The arrows step the field (100 after the last step), not what was typed since.
  dlg.threshold_edit()->setText("7");
  // Stepping the typed 7 would give 8; stepping the field's 100 wraps to 1, so the result tells
  // the two apart.
  dlg.spin()->up_button()->click();
  EXPECT_EQ(dlg.threshold_edit()->text(), "1");

  // Stored values outside the radio groups select a button of each group.
  f.app.m_nCheckSpeed = 7;
  f.app.m_nCheckMode = -1;
  COptionsDlg odd(f.app, f.prompter);
  odd.show();
  EXPECT_TRUE(odd.speed_button(2)->isChecked());
  EXPECT_TRUE(odd.mode_button(0)->isChecked());
  // OK writes back the buttons that were selected, so the stored 7 becomes 2 and the stored -1
  // becomes 0 even though the user changed nothing.
  odd.findChild<QPushButton*>("ok")->click();
  EXPECT_EQ(f.app.m_nCheckSpeed, 2);
  EXPECT_EQ(f.app.m_nCheckMode, 0);
}

TEST(OptionsDlg, OkChecksTheThresholdAndCopiesEveryFieldWhileCancelCopiesNothing) {
  struct Case {
    const char* typed;
    std::string message;  // "" closes
  };
  const std::vector<Case> cases = {
      {"0", "“请填入一个在1和100之间的整数。”"},
      {"101", "“请填入一个在1和100之间的整数。”"},
      {"abc", "请键入一个整数。"},
      {"", "请键入一个整数。"},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps the message count at one and the app's settings at their
    // starting values.
    OptionsFixture f;
    COptionsDlg dlg(f.app, f.prompter);
    dlg.show();
    // hasFocus() is true only for a widget in the active window, so the focus check below depends
    // on this call.
    QApplication::setActiveWindow(&dlg);
    // The speed and one box are changed before the refused OK, so there is something that a
    // premature copy, or a copy on Cancel, would carry into the app.
    dlg.speed_button(2)->click();
    dlg.check_box(1005)->click();
    dlg.threshold_edit()->setText(c.typed);
    dlg.findChild<QPushButton*>("ok")->click();
    ASSERT_EQ(f.prompter.messages.size(), 1u) << c.typed;
    EXPECT_EQ(f.prompter.messages[0].text, c.message) << c.typed;
    EXPECT_TRUE(dlg.isVisible()) << c.typed;
    EXPECT_TRUE(dlg.threshold_edit()->hasFocus()) << c.typed;
    // Cancel comes after the refused OK, so the three checks below cover both: neither may have
    // touched the app's settings.
    dlg.findChild<QPushButton*>("cancel")->click();
    EXPECT_EQ(f.app.m_nCheckSpeed, 1) << c.typed;
    EXPECT_FALSE(f.app.m_bOptionChkEng) << c.typed;
    EXPECT_EQ(f.app.m_nCheckDoor, 50) << c.typed;
  }

  OptionsFixture f;
  COptionsDlg dlg(f.app, f.prompter);
  dlg.show();
  // From here each setting gets a value other than the fixture's: speed 1 to 0, mode 0 to 1, the
  // eight boxes inverted and the threshold 50 to 100. A field left out of the copy would keep its
  // old value and fail. 100 also shows that the upper bound itself is accepted.
  dlg.speed_button(0)->click();
  dlg.mode_button(1)->click();
  for (int id = 1004; id <= 1011; ++id) dlg.check_box(id)->click();  // each one turned over
  dlg.threshold_edit()->setText("100");
  dlg.findChild<QPushButton*>("ok")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(f.prompter.messages.empty());
  EXPECT_EQ(f.app.m_nCheckSpeed, 0);
  EXPECT_EQ(f.app.m_nCheckMode, 1);
  EXPECT_FALSE(f.app.m_bOptionUserErr);
  EXPECT_TRUE(f.app.m_bOptionChkEng);
  EXPECT_FALSE(f.app.m_bOptionChkChar);
  EXPECT_TRUE(f.app.m_bOptionRname);
  EXPECT_FALSE(f.app.m_bOptionRdm);
  EXPECT_TRUE(f.app.m_bOptionLeader);
  EXPECT_FALSE(f.app.m_bOptionLeaderSort);
  EXPECT_TRUE(f.app.m_bShowSampleSynch);
  EXPECT_EQ(f.app.m_nCheckDoor, 100);
}

// --- idiom lookup ------------------------------------------------------------------------------

struct IdiomFixture {
  TempDir dir;
  CQuorvexApp app{dir.path()};
  IdiomFixture() {
    std::string bytes;
    // YZJX stands before YZ on purpose: a search for YZ by prefix stops at row 2, while an exact
    // match would stop at row 3. The idioms are handed over in GBK.
    EXPECT_TRUE(lexicon::EncodeIdiomLib({{"BZBS", Gbk("百战百胜")},
                                         {"YXYY", Gbk("一心一意")},
                                         {"YZJX", Gbk("一针见血")},
                                         {"YZ", Gbk("一之为甚")}},
                                        &bytes)
                    .ok());
    // The app is already constructed when the library is written, so these tests rely on the file
    // being read later than the app's constructor. The five extra bytes contain no NUL, which
    // would cut the appended literal short.
    dir.Write("cz/cy.lib", bytes + "\x01\x02\x03\x04\x05");  // a part record is ignored
  }
};

TEST(IdiomDlg, ListsTheIdiomsBesideTheirKeysAndKeepsTheListsTogether) {
  IdiomFixture f;
  CIdiomDlg dlg(f.app);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), Q("成语查询"));
  ASSERT_EQ(dlg.key_list()->count(), 4);
  ASSERT_EQ(dlg.idiom_list()->count(), 4);
  // Rows follow the order of the file; sorted keys would put YZ ahead of YZJX.
  EXPECT_EQ(dlg.key_list()->item(2)->text(), "YZJX");
  EXPECT_EQ(dlg.key_list()->item(3)->text(), "YZ");
  EXPECT_EQ(dlg.idiom_list()->item(2)->text(), Q("一针见血"));

  // The link is checked in both directions, first from idiom to key and then from key to idiom.
  // The second step also leaves an idiom selected, which the typing below has to clear.
  dlg.idiom_list()->setCurrentRow(1);
  EXPECT_EQ(dlg.key_list()->currentRow(), 1);
  dlg.key_list()->setCurrentRow(0);
  EXPECT_EQ(dlg.idiom_list()->currentRow(), 0);
  EXPECT_TRUE(dlg.idiom_list()->currentItem()->isSelected());
  // Typing a key clears the idiom's selection; letters become upper case.
  dlg.key_edit()->clear();
  // Key events go through the edit as user input does; setText would not emit textEdited.
  QTest::keyClicks(dlg.key_edit(), "y");
  EXPECT_EQ(dlg.key_edit()->text(), "Y");
  // Looks at the selection and not at the current row, which Qt tracks separately.
  EXPECT_TRUE(dlg.idiom_list()->selectedItems().isEmpty());

  // A missing file leaves the lists empty.
  TempDir empty;
  CQuorvexApp none(empty.path());
  CIdiomDlg bare(none);
  bare.show();
  EXPECT_EQ(bare.key_list()->count(), 0);
}

TEST(IdiomDlg, CopyFindsTheTypedKeyFirstAndCopiesTheIdiomTheSecondTime) {
  IdiomFixture f;
  CIdiomDlg dlg(f.app);
  dlg.show();
  // A known text on the clipboard makes it visible that the first two presses of the button copy
  // nothing.
  QApplication::clipboard()->setText("before");
  QPushButton* copy = dlg.findChild<QPushButton*>("ok");
  QTest::keyClicks(dlg.key_edit(), "yq");  // no key begins so: nothing changes
  copy->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.idiom_list()->selectedItems().isEmpty());
  dlg.key_edit()->clear();
  // Typed as "yz" and searched as "YZ", since the edit turns letters into upper case.
  QTest::keyClicks(dlg.key_edit(), "yz");
  copy->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.key_list()->currentRow(), 2);  // the first key beginning with YZ
  EXPECT_EQ(dlg.idiom_list()->currentRow(), 2);
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  // The same button now finds an idiom selected by the previous press, so it copies that idiom and
  // closes the dialog.
  copy->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(QApplication::clipboard()->text(), Q("一针见血"));
}

// --- About ------------------------------------------------------------------------------------

TEST(AboutDlg, AClickOnALinkOrUpTo500PixelsRightOfItClosesAndOpensIt) {
  FakePrompter prompter;
  testing::FakeLauncher launcher;
  struct Case {
    const char* what;
    bool mail;
    // Added to QRect::right(), which is the last pixel column inside the rectangle; -10 therefore
    // lands on the link, and 499 and 501 lie on either side of the 500 pixel limit.
    int right_of_static;  // pixels right of the static's right edge; < 0: inside it
    std::string opened;   // "" for none
  };
  const std::string web = kAboutWebAddress, mail = std::string("mailto:") + kAboutMailAddress;
  const std::vector<Case> cases = {
      {"on the web link", false, -10, web},
      {"499 pixels right of it", false, 499, web},
      {"501 pixels right of it", false, 501, ""},
      {"on the mail link", true, -10, mail},
  };
  for (const Case& c : cases) {
    // The launcher is shared by the cases, so its calls are cleared for the count of one below.
    // The prompter is not cleared, which lets the single check after the loop speak for the four
    // cases.
    launcher.calls.clear();
    CAboutDlg dlg(launcher, prompter);
    // A wide dialog leaves room for the points some 500 pixels to the right of a link.
    dlg.resize(1000, 200);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), Q("Velmora校对 2004 S2版"));
    const QRect link = (c.mail ? dlg.m_staticMailLink : dlg.m_staticWebLink)->geometry();
    const QPoint at(link.right() + c.right_of_static, link.center().y());
    // The move is sent to the dialog itself and not to the label under the point, so the dialog's
    // own hit test decides. sendEvent returns after the handling, so the cursor can be read at
    // once.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(dlg.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dlg, &move);
    EXPECT_EQ(dlg.cursor().shape(), c.opened.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor) << c.what;
    // The click uses the same point as the move, so the hand cursor and the opening of the link
    // have to agree on where the link's area ends.
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, at);
    if (c.opened.empty()) {
      EXPECT_TRUE(dlg.isVisible()) << c.what;
      EXPECT_TRUE(launcher.calls.empty()) << c.what;
    } else {
      EXPECT_FALSE(dlg.isVisible()) << c.what;
      ASSERT_EQ(launcher.calls.size(), 1u) << c.what;
      EXPECT_EQ(launcher.calls[0].target, c.opened) << c.what;
      EXPECT_EQ(launcher.calls[0].how, testing::FakeLauncher::How::kDesktop);
    }
  }
  EXPECT_TRUE(prompter.messages.empty());
  // A link that does not open is reported.
  launcher.failing = {web};
  CAboutDlg dlg(launcher, prompter);
  dlg.show();
  QTest::mouseClick(&dlg, Qt::LeftButton, {}, dlg.m_staticWebLink->geometry().center());
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_NE(prompter.messages[0].text.find(web), std::string::npos);
}

// --- the commands -------------------------------------------------------------------------------

class DialogCommandTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    // The folder has to exist before Start. If Start fails, the fatal assertion in SetUp keeps the
    // test body from running.
    program_.dir.MakeDir("program/cz");
    ASSERT_TRUE(program_.Start({.runs = true}));
  }
};

TEST_F(DialogCommandTest, TheOptionsReachTheNextCheckAndTheLexiconPane) {
  CChildFrame* child = program_.OpenSmallPage("a.s2");
  ASSERT_NE(child, nullptr);
  app_->m_nCheckMode = 1;  // one run through, without walking
  // Differs from the 2 chosen in the dialog, so the later checks cannot pass on the old value.
  app_->m_nCheckSpeed = 0;
  // The handler has to be set up before the command, because the command does not return until the
  // modal dialog is closed, and it is the handler that presses OK.
  testing::WhenModal<COptionsDlg>([](COptionsDlg& dlg) {
    dlg.speed_button(2)->click();
    dlg.check_box(1005)->setChecked(true);
    dlg.check_box(1007)->setChecked(false);
    dlg.findChild<QPushButton*>("ok")->click();
  });
  child->OnCommandFrom(Pane::kPage, cmd::kSettings);
  EXPECT_EQ(app_->m_nCheckSpeed, 2);
  // The pane is read before a check is started, so the new speed has to appear as soon as the
  // dialog is accepted.
  EXPECT_TRUE(program_.main_frame()->status_pane(3)->text().startsWith(Q("严格")))
      << program_.main_frame()->status_pane(3)->text().toStdString();
  child->OnCommandFrom(Pane::kPage, cmd::kCheckCurrentFile);
  // Runs the event loop until the run is idle, for at most 60 seconds; a timeout returns false and
  // stops the test.
  ASSERT_TRUE(QTest::qWaitFor([this] { return runs_->runs().state() == RunState::kIdle; }, 60000));
  // An idle state alone would also fit a run that never started, so at least one call to the
  // lexicon is required before its last options are read.
  ASSERT_GT(lexicon_.check_calls(), 0);
  EXPECT_EQ(lexicon_.last_options().checkSpeed, 2);
  EXPECT_TRUE(lexicon_.last_options().chkEng);
  EXPECT_FALSE(lexicon_.last_options().rname);
}

TEST_F(DialogCommandTest, TheIdiomLookupAndTheAboutBoxOpenFromTheirCommands) {
  CChildFrame* child = program_.OpenSmallPage("a.s2");
  ASSERT_NE(child, nullptr);
  // Set inside the handler; without it the test would pass even if the command opened no dialog.
  bool seen = false;
  testing::WhenModal<CIdiomDlg>([&seen](CIdiomDlg& dlg) {
    seen = true;
    dlg.reject();
  });
  child->OnCommandFrom(Pane::kReport, cmd::kIdiomLookup);  // forwarded to the page view
  EXPECT_TRUE(seen);

  testing::FakeLauncher launcher;
  program_.main_frame()->SetLauncher(&launcher);
  EXPECT_TRUE(program_.main_frame()->OnUpdateCommand(cmd::kAppAbout).enabled);
  seen = false;
  testing::WhenModal<CAboutDlg>([&seen](CAboutDlg& dlg) {
    seen = true;
    dlg.accept();
  });
  program_.main_frame()->OnCommand(cmd::kAppAbout);
  EXPECT_TRUE(seen);
  // The launcher is a local of this test while the frame belongs to the fixture and outlives it,
  // so the pointer is taken back before the launcher is destroyed.
  program_.main_frame()->SetLauncher(nullptr);
}

}  // namespace
}  // namespace quorvex
