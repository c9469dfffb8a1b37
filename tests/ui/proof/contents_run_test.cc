// The contents check from its command in the program: the pre-pass (kind 8) hands over to the
// check (kind 9) at its finish, and the one run leaves the contents marks of the sample book.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "document/quorvex_doc.h"
#include "platform/command_ids.h"
#include "proof/run_controller.h"
#include "tests/support/gbk_text.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

class ContentsRunTest : public testing::ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.Start({.runs = true})); }
  bool WaitIdle() {
    return QTest::qWaitFor([this] { return runs_->runs().state() == RunState::kIdle; }, 120000);
  }
};

TEST_F(ContentsRunTest, ThePrepassChainsToTheCheckAndLeavesTheEntryWithoutAHeading) {
  CChildFrame* child = program_.OpenSample("sample.s2", "books/sample.s2");
  ASSERT_NE(child, nullptr);
  CQuorvexDoc& doc = child->document();
  std::vector<CheckKind> kinds;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (runs_->runs().checking() && (kinds.empty() || kinds.back() != runs_->runs().kind()))
      kinds.push_back(runs_->runs().kind());
  });
  watch.start(0);
  child->OnCommand(cmd::kCheckContents);
  ASSERT_TRUE(WaitIdle());
  watch.stop();
  EXPECT_EQ(kinds, (std::vector<CheckKind>{CheckKind::ContentsPrepass, CheckKind::Contents}));

  std::vector<std::string> texts;
  for (const auto& m : prompter_.messages) texts.push_back(m.text);
  EXPECT_EQ(texts, std::vector<std::string>{"本次共发现 1 处目录错误。"});
  ASSERT_NE(doc.marks().results(), nullptr);
  const MarkBlock& results = *doc.marks().results();
  ASSERT_EQ(results.count(), 1);
  const MarkRecord& mark = results.records[0];
  EXPECT_EQ(mark.word, testing::Gbk("二、元宵灯会"));
  EXPECT_EQ(mark.page, 1);         // the contents page
  EXPECT_EQ(mark.link, -1);        // no body heading to link to
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace quorvex
