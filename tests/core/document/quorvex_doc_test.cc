// The page document: opening, the source text beside the page file and the user's choice of
// one, the source-text file test, the report dialogs, saving and the close questions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "document/frame_title.h"
#include "app/quorvex_app.h"
#include "document/quorvex_doc.h"
#include "platform/file_io.h"
#include "proof/chk_file.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

// Two pages with one line each. The checks are EXPECT because ASSERT returns without a value and
// cannot be used in a function that returns a string.
std::string PageBytes(PageFileKind kind = 1) {
  testing::PageBuilder b(kind);
  EXPECT_TRUE(b.TextLine(200, 300, "正文").ok());
  b.PageEnd();
  EXPECT_TRUE(b.TextLine(200, 300, "第二页").ok());
  b.DataEnd();
  return b.Build().bytes;
}

class DocDocumentTest : public ::testing::Test {
 protected:
  // dir_ must stay declared before app_: members are built in declaration order, and app_ needs
  // the folder that dir_ makes.
  DocDocumentTest() : app_(dir_.MakeDir("program")) {}
  testing::TempDir dir_;
  CQuorvexApp app_;
  testing::FakePrompter prompter_;
};

TEST_F(DocDocumentTest, OpeningLoadsThePageFileItsKindAndItsResults) {
  const std::string page = dir_.Write("b/ch1.s2", PageBytes(1));
  // The results file has to be there before the page opens, since opening is what loads it; it has
  // the page's name with .chk in place of .s2.
  MarkBlock results = testing::MakeBlock({{40, MarkClass::Error, "ab"}, {80}});
  ASSERT_TRUE(SaveCheckResultsFile(dir_.File("b/ch1.chk"), &results).ok());
  // Read when the document is constructed, so it must be set before the next line; report_shown is
  // already true before a file is opened.
  app_.m_bUseReport = true;
  CQuorvexDoc doc(&app_);
  EXPECT_TRUE(doc.report_shown());
  ASSERT_TRUE(doc.OnOpenDocument(page).ok());
  EXPECT_EQ(doc.path(), page);
  EXPECT_EQ(doc.file_kind(), 1);
  EXPECT_EQ(doc.page_count(), 2);
  EXPECT_EQ(doc.file_length(), static_cast<int32_t>(PageBytes(1).size()));
  EXPECT_EQ(doc.page_width(), 4000);
  EXPECT_FALSE(doc.IsModified());
  ASSERT_NE(doc.marks().results(), nullptr);
  EXPECT_EQ(*doc.marks().results(), results);

  // A file of no kind opens as kind 0xFF; one that cannot be read does not open.
  const std::string other = dir_.Write("b/notes.dat", "plain words, no page file");
  CQuorvexDoc odd(&app_);
  ASSERT_TRUE(odd.OnOpenDocument(other).ok());
  EXPECT_EQ(odd.file_kind(), kNotAPageFile);
  EXPECT_EQ(odd.marks().results(), nullptr);
  CQuorvexDoc gone(nullptr);
  // Without an application the report option does not apply, although app_ still has it on.
  EXPECT_FALSE(gone.report_shown());
  Status s = gone.OnOpenDocument(dir_.File("b/gone.s2"));
  EXPECT_FALSE(s.ok());
  // The message has to name the file, and the failed open leaves a document without pages.
  EXPECT_NE(s.message().find("gone.s2"), std::string::npos);
  EXPECT_EQ(gone.page_count(), 0);
}

TEST_F(DocDocumentTest, AHostileCheckResultFileNeverStopsThePageFileFromOpening) {
  const std::string page = dir_.Write("h/ch1.s2", PageBytes(1));
  // The damaged files below are made from this valid one-record block. Byte 4 holds the version
  // and byte 8 belongs to the record count, so 0x7F there announces 127 records.
  std::string one_record = EncodeMarkBlock(testing::MakeBlock({{40}}));
  std::string wrong_tag = one_record;
  wrong_tag.replace(0, 4, "XXXX");
  std::string old_version = one_record;
  old_version[4] = static_cast<char>(249);
  std::string count_past_end = one_record;
  count_past_end[8] = static_cast<char>(0x7F);  // 127 records announced, 1 held
  // The outcomes fall into three groups: a file that is too short or of version 249 gives no block
  // at all, a wrong tag or an inflated count still gives the one record held, and a cut record
  // gives a block with none.
  struct Case {
    const char* what;
    std::string bytes;
    int records;  // -1: no results
  } cases[] = {
      {"too short", "F#ab", -1},
      {"version 249", old_version, -1},
      {"wrong tag", wrong_tag, 1},
      {"count past the end", count_past_end, 1},
      {"a cut record", one_record.substr(0, one_record.size() - 100), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("h/ch1.chk", c.bytes);
    CQuorvexDoc doc(&app_);
    ASSERT_TRUE(doc.OnOpenDocument(page).ok());
    EXPECT_EQ(doc.page_count(), 2);
    const MarkBlock* results = doc.marks().results();
    // -1 keeps a missing block apart from an empty one, which a plain count would mix up.
    EXPECT_EQ(results ? results->count() : -1, c.records);
  }
}

TEST_F(DocDocumentTest, TheSourceTextBesideThePageFile) {
  // The order tried is .fbd, then the bare name, then .txt. The first case has all three and the
  // next two drop the preferred name one by one; a .doc or another file's .txt is not taken.
  struct Case {
    std::vector<std::string> beside;  // files next to book.s2
    std::string attached;             // "" none
  } cases[] = {
      {{"book.fbd", "book", "book.txt"}, "book.fbd"},
      {{"book", "book.txt"}, "book"},
      {{"book.txt"}, "book.txt"},
      {{"BOOK.FBD", "book.txt"}, "BOOK.FBD"},  // names are matched without regard to case
      {{"Book.Txt"}, "Book.Txt"},
      {{"book.doc", "other.txt"}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder of its own for each case, so that a file from an earlier case cannot be picked up.
    const std::string folder = "s" + std::to_string(n++) + "/";
    const std::string page = dir_.Write(folder + "book.s2", PageBytes());
    for (const std::string& f : c.beside) dir_.Write(folder + f, "text");
    app_.m_bOpenSample = true;
    CQuorvexDoc doc(&app_);
    // A marker path: if nothing is found beside the page, opening must leave the path that was set
    // before.
    doc.SetSourcePath("/kept");
    ASSERT_TRUE(doc.OnOpenDocument(page).ok());
    EXPECT_EQ(doc.source_path(), c.attached.empty() ? "/kept" : dir_.File(folder + c.attached)) << folder;
    // Opening the page only notes the path as pending; the text itself is not open yet.
    EXPECT_EQ(doc.source_pending(), !c.attached.empty());
    EXPECT_FALSE(doc.source_open());
  }
  // With the option off nothing is looked for.
  app_.m_bOpenSample = false;
  CQuorvexDoc off(&app_);
  // Folder s0 holds all three candidates, so only the option can be the reason that none is
  // attached.
  ASSERT_TRUE(off.OnOpenDocument(dir_.File("s0/book.s2")).ok());
  EXPECT_FALSE(off.HasSourceText());
  // A page file without extension is never its own source text.
  const std::string bare = dir_.Write("bare/book", PageBytes());
  dir_.Write("bare/book.txt", "text");
  app_.m_bOpenSample = true;
  CQuorvexDoc doc(&app_);
  // The bare name comes before .txt in the order, and here it is the page file itself. It must be
  // passed over, or the page's bytes would be taken for the source text.
  ASSERT_TRUE(doc.OnOpenDocument(bare).ok());
  EXPECT_EQ(doc.source_path(), dir_.File("bare/book.txt"));
}

TEST_F(DocDocumentTest, TheSourceTextFileTest) {
  // The names from .DOC to .s2 hold the same bytes as the valid a.txt, so the extension alone
  // decides, in upper or lower case. The last four have accepted extensions, so their first bytes
  // decide. Strings with zero bytes need an explicit length, or they would end at the first zero.
  struct Case {
    std::string name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"a.txt", "plain text", true},
      {"a.fbd", "\xD5\xFD\xCE\xC4", true},
      {"a.txt", "", true},   // empty: a text without words
      {"a.txt", "x", true},  // one byte: no first word to test
      {"a.DOC", "plain text", false},
      {"a.Rtf", "plain text", false},
      {"a.S92", "plain text", false},
      {"a.s72", "plain text", false},
      {"a.ps2", "plain text", false},
      {"a.mps", "plain text", false},
      {"a.s2", "plain text", false},
      {"b.txt", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), false},  // a compound document
      {"c.fbd", std::string("\x03\x80\x00\x00", 4), false},
      {"d.fbd", std::string("\xBB\xAA\x00\x00", 4), false},
      {"e.fbd", std::string("\xB1\xB1\x00\x00", 4), false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir_.Write("t" + std::to_string(n++) + "/" + c.name, c.bytes);
    EXPECT_EQ(CQuorvexDoc::IsValidSourceTextFile(path), c.valid) << c.name;
  }
  EXPECT_FALSE(CQuorvexDoc::IsValidSourceTextFile(dir_.File("missing.txt")));
  EXPECT_FALSE(CQuorvexDoc::IsValidSourceTextFile(dir_.MakeDir("folder.txt")));
}

TEST_F(DocDocumentTest, ChoosingTheSourceTextAndItsRefusals) {
  const std::string page = dir_.Write("c/book.s2", PageBytes());
  const std::string good = dir_.Write("c/book.fbd", "source text");
  const std::string rtf = dir_.Write("c/book.rtf", "{\\rtf1}");
  CQuorvexDoc doc(&app_);
  ASSERT_TRUE(doc.OnOpenDocument(page).ok());
  doc.SetSourcePath("/previous");
  // The callback has the last word on a chosen file: with `refuse`, the same book.fbd that is
  // accepted later is turned down.
  auto accept = [](const std::string&) { return true; };
  auto refuse = [](const std::string&) { return false; };

  // One entry for each AttachSourceText call below, in order; the empty one is a cancelled dialog.
  // Adding a call without an entry would shift the answers.
  prompter_.chosen_files = {{rtf}, {good}, {}, {good}};
  EXPECT_FALSE(doc.AttachSourceText(page, prompter_, accept));   // a word-processor file
  EXPECT_FALSE(doc.AttachSourceText(page, prompter_, refuse));   // the lexicon says no
  EXPECT_FALSE(doc.AttachSourceText(page, prompter_, accept));   // cancelled
  // After three refusals the earlier path stands and nothing is pending: the document is changed
  // only once a file has passed.
  EXPECT_EQ(doc.source_path(), "/previous");
  EXPECT_FALSE(doc.source_pending());
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_TRUE(doc.AttachSourceText(page, prompter_, accept));
  EXPECT_EQ(doc.source_path(), good);
  EXPECT_TRUE(doc.source_pending());

  const FileDialogRequest& request = prompter_.dialogs[0].request;
  EXPECT_EQ(request.title, "请为S2文件 " + page + " 指定一个对应的小样文件");
  ASSERT_EQ(request.filters.size(), 3u);
  EXPECT_EQ(request.filters[0].label, "所有文件");
  EXPECT_EQ(request.filters[0].patterns, "*.*");
  EXPECT_EQ(request.filters[2].label, "FBD文件");
  EXPECT_EQ(request.default_suffix, "fbd");
  EXPECT_EQ(request.start_folder, dir_.File("c/"));
}

TEST_F(DocDocumentTest, TheReportDialogsProposeAndReturnThePath) {
  std::string path = "/s2/_book.rtf";
  // The first dialog is cancelled, the second returns a path. `path` is both the proposed name and
  // the result, so a cancel must leave it as it was.
  prompter_.chosen_files = {{}, {"/elsewhere/r.rtf"}};
  EXPECT_FALSE(CQuorvexDoc::PromptSaveAsRtfPath(prompter_, path));
  EXPECT_EQ(path, "/s2/_book.rtf");
  EXPECT_TRUE(CQuorvexDoc::PromptSaveAsRtfPath(prompter_, path));
  EXPECT_EQ(path, "/elsewhere/r.rtf");
  const FileDialogRequest& rtf = prompter_.dialogs[0].request;
  EXPECT_EQ(rtf.title, "指定另存为RTF文件的路径");
  EXPECT_EQ(rtf.initial_name, "/s2/_book.rtf");
  ASSERT_EQ(rtf.filters.size(), 1u);
  EXPECT_EQ(rtf.filters[0].patterns, "*.rtf");
  EXPECT_EQ(rtf.default_suffix, "rtf");
  EXPECT_TRUE(rtf.confirm_overwrite);

  std::string txt = "/s2/_book.txt";
  prompter_.chosen_files = {{"/s2/t.txt"}};
  EXPECT_TRUE(CQuorvexDoc::PromptSaveAsTxtPath(prompter_, txt));
  EXPECT_EQ(txt, "/s2/t.txt");
  EXPECT_EQ(prompter_.dialogs.back().request.title, "指定另存为TXT文件的路径");
  EXPECT_EQ(prompter_.dialogs.back().request.filters[0].label, "TXT");
}

// A source-text view that answers the close question as told, counting what it was asked.
struct FakeSource : DocumentPane {
  PromptAnswer answer = PromptAnswer::kYes;
  int asked = 0, cleared = 0;
  bool OnCommand(int) override { return true; }
  PromptAnswer SaveModified() override {
    ++asked;
    return answer;
  }
  // The document calls this after a kYes, so a count of 1 shows that it told the view to clear its
  // change flag.
  void ClearModified() override { ++cleared; }
};

TEST_F(DocDocumentTest, SavingWritesOrDeletesTheResultsAndAFailureIsShown) {
  const std::string page = dir_.Write("d/ch1.s2", PageBytes());
  CQuorvexDoc doc(&app_);
  ASSERT_TRUE(doc.OnOpenDocument(page).ok());
  ASSERT_TRUE(doc.marks().SetResults(testing::MakeBlock({{40}})));
  // Set by hand, so that the IsModified check after the save proves that saving clears the flag.
  doc.SetModifiedFlag(true);
  EXPECT_TRUE(doc.DoSave(page, true, prompter_));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(FileExists(dir_.File("d/ch1.chk")));
  EXPECT_EQ(app_.recent_files.entries().front(), page);
  // No results: the file goes.
  ASSERT_TRUE(doc.marks().SetResults(std::nullopt));
  EXPECT_TRUE(doc.OnSaveDocument("", prompter_));
  EXPECT_FALSE(FileExists(dir_.File("d/ch1.chk")));

  // A folder the file cannot be written into: the message with the .chk path as caption.
  ASSERT_TRUE(doc.marks().SetResults(testing::MakeBlock({{40}})));
  // The folder nowhere is not created, so the write fails whatever rights the user has.
  const std::string locked = dir_.File("nowhere/ch1.s2");
  EXPECT_FALSE(doc.DoSave(locked, true, prompter_));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.path(), page);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, kChkSaveFailedText);
  EXPECT_EQ(prompter_.messages[0].caption, dir_.File("nowhere/ch1.chk"));

  // A deletion that fails (a read-only folder, for a user whom it binds) is shown the same way,
  // and the cleared marks stay cleared in the document, not saved.
  EXPECT_CHILD_OK(testing::RunUnprivileged(dir_.path(), [&] {
    const std::string ro_page = dir_.Write("ro/ch1.s2", PageBytes());
    const MarkBlock kept = testing::MakeBlock({{40}});
    ASSERT_TRUE(SaveCheckResultsFile(dir_.File("ro/ch1.chk"), &kept).ok());
    CQuorvexDoc ro(nullptr);
    ASSERT_TRUE(ro.OnOpenDocument(ro_page).ok());
    ASSERT_TRUE(ro.marks().SetResults(std::nullopt));
    // Deleting a file needs write permission on its folder, not on the file, so the folder is
    // locked, and only after the page and the .chk have been written.
    chmod(dir_.File("ro").c_str(), 0555);
    testing::FakePrompter prompter;
    EXPECT_FALSE(ro.DoSave(ro_page, true, prompter));
    // Unlocked before the checks: a failing ASSERT returns at once and would leave a folder whose
    // content cannot be removed.
    chmod(dir_.File("ro").c_str(), 0755);
    EXPECT_TRUE(ro.IsModified());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, kChkSaveFailedText);
    EXPECT_EQ(prompter.messages[0].caption, dir_.File("ro/ch1.chk"));
    EXPECT_TRUE(FileExists(dir_.File("ro/ch1.chk")));
  }));
}

// A .chk that is there but was not loaded (cut short, of an older version, unreadable) holds
// results the document does not have: a save never deletes or replaces it without asking.
TEST_F(DocDocumentTest, AResultFileThatWasNotLoadedIsNotLostWithoutAsking) {
  const std::string page = dir_.Write("u/ch1.s2", PageBytes());
  const std::string chk = dir_.File("u/ch1.chk");
  // Valid apart from the version byte: intact on disk, yet opening gives no results.
  std::string old_version = EncodeMarkBlock(testing::MakeBlock({{40}}));
  old_version[4] = static_cast<char>(249);
  // Differs from the record in old_version, so the bytes on disk show which of the two is there
  // after the save.
  const MarkBlock fresh = testing::MakeBlock({{80, MarkClass::Error, "cd"}});
  struct Case {
    const char* what;
    std::string bytes;
    bool with_results;  // the save replaces (else deletes) the file
    PromptAnswer answer;
  } cases[] = {
      {"cut short, delete, no", "F#ab\xFA", false, PromptAnswer::kNo},
      {"cut short, delete, yes", "F#ab\xFA", false, PromptAnswer::kYes},
      {"version 249, replace, no", old_version, true, PromptAnswer::kNo},
      {"version 249, replace, yes", old_version, true, PromptAnswer::kYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("u/ch1.chk", c.bytes);
    CQuorvexDoc doc(&app_);
    ASSERT_TRUE(doc.OnOpenDocument(page).ok());
    ASSERT_EQ(doc.marks().results(), nullptr);
    // A save that does not ask (a batch's automatic save) is refused and keeps the file.
    EXPECT_FALSE(doc.marks().SaveCheckResults(page).ok());
    // Set after the refused silent save. Cases without results leave the block null, so their save
    // would delete the file instead of replacing it.
    if (c.with_results) ASSERT_TRUE(doc.marks().SetResults(fresh));
    testing::FakePrompter prompter;
    prompter.answers = {c.answer};
    const bool yes = c.answer == PromptAnswer::kYes;
    EXPECT_EQ(doc.DoSave(page, true, prompter), yes);
    EXPECT_EQ(doc.IsModified(), !yes);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, c.with_results ? kChkUnreadReplaceText : kChkUnreadDeleteText);
    EXPECT_EQ(prompter.messages[0].caption, chk);
    EXPECT_EQ(prompter.messages[0].buttons, PromptButtons::kYesNo);
    std::string now;
    // `now` is compared only where the file should exist; after an agreed deletion the failed read
    // is what is expected.
    const bool there = ReadFileToString(chk, &now).ok();
    if (!yes) {
      EXPECT_EQ(now, c.bytes);
    } else if (c.with_results) {
      EXPECT_EQ(now, EncodeMarkBlock(fresh));
    } else {
      EXPECT_FALSE(there);
    }
    // Once the user agreed, the file is the document's own: later saves do not ask.
    if (yes) {
      EXPECT_TRUE(doc.DoSave(page, true, prompter));
      // No answer is queued for this second save, and the message count stays at 1.
      EXPECT_EQ(prompter.messages.size(), 1u);
    }
  }

  // A file that turned into something unreadable after the document opened is asked about too.
  ASSERT_TRUE(SaveCheckResultsFile(chk, &fresh).ok());
  CQuorvexDoc doc(&app_);
  ASSERT_TRUE(doc.OnOpenDocument(page).ok());
  ASSERT_NE(doc.marks().results(), nullptr);
  // The document loaded a valid file here, so what it remembers from opening is not enough: the
  // save has to look at the file on disk again.
  dir_.Write("u/ch1.chk", old_version);
  testing::FakePrompter prompter;
  prompter.answers = {PromptAnswer::kNo};
  EXPECT_FALSE(doc.DoSave(page, true, prompter));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, kChkUnreadReplaceText);

  // One the document could not read (for a user whom its permissions bind).
  EXPECT_CHILD_OK(testing::RunUnprivileged(dir_.path(), [&] {
    const std::string locked_page = dir_.Write("l/ch1.s2", PageBytes());
    const std::string locked = dir_.Write("l/ch1.chk", EncodeMarkBlock(fresh));
    // Write-only: the file could be overwritten but not read, so a save that only tried to write
    // would destroy results unseen.
    chmod(locked.c_str(), 0200);
    CQuorvexDoc unread(nullptr);
    ASSERT_TRUE(unread.OnOpenDocument(locked_page).ok());
    EXPECT_EQ(unread.marks().results(), nullptr);
    testing::FakePrompter no;
    no.answers = {PromptAnswer::kNo};
    EXPECT_FALSE(unread.DoSave(locked_page, true, no));
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(no.messages[0].text, kChkUnreadDeleteText);
    chmod(locked.c_str(), 0600);
    OptionalMarkBlock kept = LoadCheckResultsFile(locked);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, fresh);
  }));
}

TEST_F(DocDocumentTest, TheCloseQuestions) {
  const std::string page = dir_.Write("e/ch1.s2", PageBytes());
  const std::string chk = dir_.File("e/ch1.chk");
  const std::string question = "保存 " + page + " 的校对结果吗?";
  // SaveModified asks the source view first, then saves moved marks silently, then asks about
  // changed results. For "marks moved, changed" the silent save writes the .chk and the question
  // still comes, so the file exists although the answer is no. A source cancel stops before the
  // question.
  struct Case {
    const char* what;
    bool source_open;
    PromptAnswer source_answer;
    bool marks_moved;
    bool modified;
    std::vector<PromptAnswer> answers;  // to the results question
    bool closes;
    bool asked_results;
    bool saved;
  } cases[] = {
      {"unchanged", false, PromptAnswer::kYes, false, false, {}, true, false, false},
      {"changed, yes", false, PromptAnswer::kYes, false, true, {PromptAnswer::kYes}, true, true, true},
      {"changed, no", false, PromptAnswer::kYes, false, true, {PromptAnswer::kNo}, true, true, false},
      {"changed, cancel", false, PromptAnswer::kYes, false, true, {PromptAnswer::kCancel}, false, true, false},
      {"source cancel", true, PromptAnswer::kCancel, false, true, {}, false, false, false},
      {"source no", true, PromptAnswer::kNo, false, false, {}, true, false, false},
      // Shifted source marks are saved without a question; the question follows only when
      // the results were changed before.
      {"marks moved", true, PromptAnswer::kYes, true, false, {}, true, false, true},
      {"marks moved, changed", true, PromptAnswer::kYes, true, true, {PromptAnswer::kNo}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Left over from an earlier case, the file would make the `saved` check pass without a save.
    std::remove(chk.c_str());
    testing::FakePrompter prompter;
    prompter.answers = {c.answers.begin(), c.answers.end()};
    CQuorvexDoc doc(&app_);
    ASSERT_TRUE(doc.OnOpenDocument(page).ok());
    ASSERT_TRUE(doc.marks().SetResults(testing::MakeBlock({{40}})));
    // After SetResults, so that the case's own value stands whatever setting the results did to
    // the flag.
    doc.SetModifiedFlag(c.modified);
    doc.SetSourceOpen(c.source_open);
    doc.marks().marks_moved = c.marks_moved;
    FakeSource source;
    source.answer = c.source_answer;
    EXPECT_EQ(doc.SaveModified(prompter, &source), c.closes);
    // The source pane is always asked: a placeholder typed into asks too (an unchanged text
    // answers kYes without a question).
    EXPECT_EQ(source.asked, 1);
    EXPECT_EQ(source.cleared, c.source_answer == PromptAnswer::kYes ? 1 : 0);
    ASSERT_EQ(prompter.messages.size(), c.asked_results ? 1u : 0u);
    if (c.asked_results) {
      EXPECT_EQ(prompter.messages[0].text, question);
      EXPECT_EQ(prompter.messages[0].caption, kProductCaption);
      EXPECT_EQ(prompter.messages[0].buttons, PromptButtons::kYesNoCancel);
      EXPECT_EQ(prompter.messages[0].icon, PromptIcon::kWarning);
    }
    EXPECT_EQ(FileExists(chk), c.saved);
  }
}

TEST_F(DocDocumentTest, AFailedSilentSaveOfShiftedMarksAsksBeforeClosing) {
  const std::string page = dir_.Write("f/ch1.s2", PageBytes());
  CQuorvexDoc doc(&app_);
  ASSERT_TRUE(doc.OnOpenDocument(page).ok());
  ASSERT_TRUE(doc.marks().SetResults(testing::MakeBlock({{40}})));
  doc.SetSourceOpen(true);
  doc.marks().marks_moved = true;
  dir_.MakeDir("f/ch1.chk");  // a folder where the results file should go: the save fails
  testing::FakePrompter prompter;
  // kOk closes the failure message, kCancel answers the question after it. The order matters
  // because the answers are used one by one.
  prompter.answers = {PromptAnswer::kOk, PromptAnswer::kCancel};
  FakeSource source;
  // Going on to close after the failed save would lose the shifted marks. The question gives the
  // user a way to stay, and here the cancel keeps the document open and modified.
  EXPECT_FALSE(doc.SaveModified(prompter, &source));
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(prompter.messages[0].text, kChkSaveFailedText);
  EXPECT_EQ(prompter.messages[1].text, "保存 " + page + " 的校对结果吗?");
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace quorvex
