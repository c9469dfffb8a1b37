// Contract tests of the lexicon operations over a small lexicon built from inline sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "lexicon/korv_api.h"
#include "lexicon/lexicon_builder.h"
#include "lexicon/record_cipher.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "tests/support/temp_dir.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::Gbk;
std::string U(std::string_view gbk_text) { return gbk::ToUtf8(gbk_text); }

// Word counts shaped like a real corpus (total about 60 million) so that costs are realistic.
constexpr char kJieba[] =
    "是 56000000 v\n的 3188252 uj\n我们 200000 r\n他 260000 r\n经济 48718 n\n经 21042 n\n济 2043 j\n"
    "挤 2260 v\n发展 100000 vn\n按部就班 500 i\n未来 6069 t\n末 5409 f\n未 16803 d\n来 161501 v\n"
    "大家 50000 n\n工作 80000 vn\n完成 30000 v\n了 800000 ul\n很 300000 d\n快 40000 a\n其他 60000 r\n"
    "其它 20000 r\n台湾 20000 ns\n政府 30000 n\n张明 100 nr\n讲话 8000 v\n主任 10000 n\n"
    "既 8000 c\n使用 50000 v\n即使 30000 c\n使 20000 v\n用 30000 p\n名列前茅 398 i\n名列前矛 3 i\n"
    "名列 688 n\n前 40000 f\n矛 300 n\n茅 300 n\n";
constexpr char kRime[] =
    "---\nname: x\n...\n经\tjing\t100\n济\tji\t100\n挤\tji\t50\n未\twei\t100\n末\tmo\t100\n来\tlai\t100\n"
    "经济\tjing ji\t100\n未来\twei lai\t100\n按\tan\t1\n部\tbu\t1\n步\tbu\t1\n就\tjiu\t1\n班\tban\t1\n"
    "後\thou\t1\n甲\tjia\t1\n乙\tyi\t1\n丙\tbing\t1\n丁\tding\t1\n"
    "名\tming\t1\n列\tlie\t1\n前\tqian\t1\n矛\tmao\t1\n茅\tmao\t1\n名列前茅\tming lie qian mao\t1\n";

struct Fixture {
  testing::TempDir dir;
  std::string folder;
  // `adjust` may add sources (subject words) before the lexicons are built.
  explicit Fixture(const std::function<void(lexicon::BuildSources&)>& adjust = {}) {
    lexicon::BuildSources src;
    src.jieba = kJieba;
    src.rime = kRime;
    src.opencc_ts = "後\t后\n發\t发\n乾\t干 乾\n";
    src.english = "sample\nsimple\nwork\nthe\nproof\nreading\n";
    src.wrong_words = "# wrong words\n按步就班\t按部就班\n既使\t即使\n"
                      "甲乙丙丁\t一一|二二|三三|四四|五五|六六|七七\n";
    src.similar_chars = "末\t未\n";
    src.variants = "其它\t其他\n";
    src.rname = "台湾政府\t台湾当局\n"
                "甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲\t乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙\n";
    src.units = "kg\nkm\n";
    src.idioms = "按部就班\n";
    src.punct_rules = "@pause\t，、；：,\n@end\t。？！\n？\t！\tallow\n@pause\t@pause\tdeny\n@pause\t@end\tdeny\n"
                      "@end\t@pause\tdeny\n@end\t@end\tdeny\n";
    if (adjust) adjust(src);
    lexicon::BuildOutput out;
    Status st = lexicon::BuildLexicons(src, &out);
    EXPECT_TRUE(st.ok()) << st.message();
    folder = dir.path();
    dir.Write("cz/words.lex", out.words_lex);
    dir.Write("cz/english.lex", out.english_lex);
    dir.Write("cz/punct.lex", out.punct_lex);
    dir.Write("cz/find.lib", out.find_lib);
    dir.Write("cz/cy.lib", out.cy_lib);
    // The word model of the build, as the program folder has it.
    std::filesystem::create_symlink(std::string(QUORVEX_DATA_DIR) + "/cz/zh_CN.lm", dir.File("cz/zh_CN.lm"));
    dir.MakeDir("apr");
    st = KorvInit(folder);
    EXPECT_TRUE(st.ok()) << st.message();
  }
  ~Fixture() { KorvInit(dir.path() + "/none"); }
  std::string NoUserLib() const { return folder + "/apr/user.xxx"; }
};

struct Opts {
  int eng = 1, user_err = 1, speed = 1, rname = 1, rdm = 1, leader = 0, prof = 0;
};

std::vector<KorvFinding> Check(const Fixture& fx, const std::string& text, Opts o = {}) {
  int n = KorvCheckText(text.c_str(), o.eng, o.user_err, o.speed, o.rname, o.rdm, o.leader, o.prof,
                        fx.NoUserLib().c_str(), 1);
  std::vector<KorvFinding> out(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) EXPECT_EQ(KorvGetFinding(i, &out[static_cast<size_t>(i) - 1]), 1);
  KorvFinding spare;
  EXPECT_EQ(KorvGetFinding(0, &spare), 0);
  EXPECT_EQ(KorvGetFinding(n + 1, &spare), 0);
  return out;
}

// The byte index a caller reaches by walking `pos` characters (a byte of 0x80 or more
// starts a two-byte character).
size_t ByteOfChar(const std::string& text, int pos) {
  size_t b = 0;
  for (int i = 0; i < pos && b < text.size(); ++i) b += gbk::CharLengthLoose(text, b);
  return b;
}

TEST(LexiconContract, PositionsCountCharactersAndWordsAreTheTextsOwnBytes) {
  Fixture fx;
  struct Case {
    std::string text;
    int pos;
    int cls;
    std::string word_utf8;
  } cases[] = {
      {Gbk("ab按步就班"), 2, 1, "按步就班"},
      {Gbk("甲a按步就班。"), 2, 1, "按步就班"},
      {std::string("\x80") + "A" + Gbk("按步就班"), 1, 1, "按步就班"},  // a high byte pairs with the next
      {Gbk("abc 按步就班"), 4, 1, "按步就班"},
      {Gbk("ab甲经挤发展"), 3, 2, "经挤"},
      {Gbk("他按步 就班了"), 1, 1, "按步 就班"},  // a reader's blank inside the word is kept
  };
  for (const auto& c : cases) {
    auto f = Check(fx, c.text);
    ASSERT_EQ(f.size(), 1u) << U(c.text);
    EXPECT_EQ(f[0].charPos, c.pos) << U(c.text);
    EXPECT_EQ(f[0].markClass, c.cls) << U(c.text);
    EXPECT_EQ(U(f[0].word), c.word_utf8);
    size_t b = ByteOfChar(c.text, f[0].charPos);
    EXPECT_EQ(c.text.compare(b, std::strlen(f[0].word), f[0].word), 0) << U(c.text);
  }
}

TEST(LexiconContract, TableWordsAreWeighedInTheSplitAndSlipsOfTheWordListAreDropped) {
  Fixture fx;
  // A listed wrong word is an Error only where the split reads it as a word.
  auto f = Check(fx, Gbk("既使他来了"));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(U(f[0].word), "既使");
  EXPECT_EQ(U(f[0].sugg[0]), "即使");
  EXPECT_TRUE(Check(fx, Gbk("他既使用了")).empty());
  // 名列前矛, counted 3 times beside 名列前茅 398 times, is no word of the lexicon.
  f = Check(fx, Gbk("他名列前矛了"));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(U(f[0].word), "名列前矛");
  EXPECT_EQ(U(f[0].sugg[0]), "名列前茅");
  char w[32];
  ASSERT_EQ(KorvWordCount(Gbk("名列前茅").c_str()), 1);
  ASSERT_EQ(KorvGetWord(1, w), 1);
  EXPECT_EQ(U(w), "名列前茅");
}

TEST(LexiconContract, WordAndSuggestionLimits) {
  Fixture fx;
  // Seven corrections: five are kept, best first.
  auto f = Check(fx, Gbk("他甲乙丙丁了"));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(U(f[0].sugg[0]), "一一");
  EXPECT_EQ(U(f[0].sugg[4]), "五五");
  // A 40-byte wording: the word is cut to 30 bytes on a character boundary, and a suggestion
  // over 31 bytes is not offered at all (never cut into something else).
  std::string long_text = Gbk("他甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲了");
  f = Check(fx, long_text);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(std::strlen(f[0].word), 30u);
  EXPECT_EQ(f[0].charPos, 1);
  EXPECT_EQ(f[0].sugg[0][0], '\0');
  for (const auto& x : f) {
    EXPECT_LE(std::strlen(x.word), 31u);
    for (const auto& s : x.sugg) EXPECT_LE(std::strlen(s), 31u);
  }
}

TEST(LexiconContract, FindingsNeverOverlapAndComeInTextOrder) {
  Fixture fx;
  auto f = Check(fx, Gbk("经挤发展按步就班，其它末来台湾政府"));
  ASSERT_GE(f.size(), 4u);
  for (size_t i = 1; i < f.size(); ++i) {
    int prev_end = f[i - 1].charPos + static_cast<int>(gbk::CountChars(f[i - 1].word));
    EXPECT_LE(prev_end, f[i].charPos);
  }
}

TEST(LexiconContract, OptionsTakeEffectAtTheNextCall) {
  Fixture fx;
  fx.dir.Write("apr/user.cuo", Gbk("大家\r\n"));
  fx.dir.Write("apr/title.dat", Gbk("主任+张明\r\n"));
  struct Case {
    const char* text;
    Opts on, off;
    int cls;
    const char* sugg;
  } cases[] = {
      {"我们大家工作", {}, {.user_err = 0}, 1, ""},
      {"我们其它工作", {}, {.rdm = 0}, 2, "其他"},
      {"他後来工作", {}, {.rdm = 0}, 2, "后"},
      {"台湾政府", {}, {.rname = 0}, 2, "台湾当局"},
      {"the smple work", {}, {.eng = 0}, 2, "sample"},
      {"张明讲话", {.leader = 1}, {}, 2, "主任张明"},
      {"经挤发展", {}, {.speed = 0}, 2, "经济"},
      {"末来发展", {.speed = 2}, {.speed = 0}, 2, "未来"},
  };
  for (const auto& c : cases) {
    // Off, on, off again: each call reads its own options.
    EXPECT_TRUE(Check(fx, Gbk(c.text), c.off).empty()) << c.text;
    auto f = Check(fx, Gbk(c.text), c.on);
    ASSERT_EQ(f.size(), 1u) << c.text;
    EXPECT_EQ(f[0].markClass, c.cls) << c.text;
    EXPECT_EQ(U(f[0].sugg[0]), c.sugg) << c.text;
    EXPECT_TRUE(Check(fx, Gbk(c.text), c.off).empty()) << c.text;
  }
  // A leader named with the title is not marked, nor named again without it afterwards.
  EXPECT_TRUE(Check(fx, Gbk("主任张明讲话"), {.leader = 1}).empty());
  EXPECT_TRUE(Check(fx, Gbk("张明主任讲话，张明讲话"), {.leader = 1}).empty());
  EXPECT_EQ(Check(fx, Gbk("张明讲话，张明讲话"), {.leader = 1}).size(), 2u);
}

TEST(LexiconContract, UserFilesAreReadAgainWhenTheyChange) {
  Fixture fx;
  const std::string slip = Gbk("我们经挤发展");
  ASSERT_EQ(Check(fx, slip).size(), 1u);
  // A word saved into the user lexicon is never a suspect from the next check on.
  fx.dir.Write("apr/user.lib", Gbk("校对\r\n经挤\r\n"));
  EXPECT_TRUE(Check(fx, slip).empty());
  // English words of the user's are no slips either.
  fx.dir.Write("apr/user.lib", Gbk("校对\r\nsmple\r\n"));
  EXPECT_TRUE(Check(fx, Gbk("the smple work")).empty());
  // The attached user lexicon counts the same; "user.xxx" means none.
  fx.dir.Write("apr/user.lib", Gbk("校对\r\n"));
  ASSERT_EQ(Check(fx, slip).size(), 1u);
  std::string attached = fx.dir.Write("mine/words.txt", Gbk("经挤\n"));
  EXPECT_EQ(KorvCheckText(slip.c_str(), 1, 1, 1, 1, 1, 0, 0, attached.c_str(), 1), 0);
  // A user's wrong word with its suggestion, then edited away again.
  fx.dir.Write("apr/qslsug.usr", Gbk("发展 发达\r\n"));
  auto f = Check(fx, Gbk("我们发展工作"));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].markClass, 1);
  EXPECT_EQ(U(f[0].sugg[0]), "发达");
  fx.dir.Write("apr/qslsug.usr", Gbk("其他 其它它\r\n"));
  EXPECT_TRUE(Check(fx, Gbk("我们发展工作")).empty());
  // An add-on lexicon is the professional lexicon of its number.
  fx.dir.Write("addlib/mine_025.lib", Gbk("经挤\r\n"));
  EXPECT_EQ(Check(fx, slip, {.prof = 25}).size(), 0u);
  EXPECT_EQ(Check(fx, slip, {.prof = 24}).size(), 1u);
}

// Each user file is followed through its life on disk: absent, created, edited, removed.
TEST(LexiconContract, EveryUserFileIsFollowedThroughCreationEditAndRemoval) {
  Fixture fx;
  // Each edit changes the file's size: a rewrite within one tick of the file clock keeps
  // its modification time.
  const std::string attached = fx.folder + "/mine/words.txt";
  struct Step {
    const char* content;  // nullptr: the file is removed
    size_t findings;
  };
  struct Case {
    const char* file;  // relative to the program folder
    const char* text;
    Opts opts;
    const char* user_lib;  // nullptr: none attached
    std::vector<Step> steps;
  } cases[] = {
      {"apr/user.cuo", "我们大家工作", {}, nullptr, {{nullptr, 0}, {"大家\r\n", 1}, {"大家\r\n工作\r\n", 2}, {"其他\r\n", 0}, {nullptr, 0}}},
      {"apr/title.dat", "张明讲话", {.leader = 1}, nullptr, {{nullptr, 0}, {"主任+张明\r\n", 1}, {"主任+李四光\r\n", 0}, {"主任+张明\r\n", 1}, {nullptr, 0}}},
      {"apr/user.lib", "我们经挤发展", {}, nullptr, {{nullptr, 1}, {"经挤\r\n", 0}, {"校对员\r\n", 1}, {"经挤\r\n", 0}, {nullptr, 1}}},
      {"mine/words.txt", "我们经挤发展", {}, attached.c_str(), {{"经挤\n", 0}, {"校对员\n", 1}, {"经挤\n", 0}}},
      {"addlib/mine_025.lib", "我们经挤发展", {.prof = 25}, nullptr, {{nullptr, 1}, {"经挤\r\n", 0}, {"校对员\r\n", 1}, {nullptr, 1}}},
  };
  for (const auto& c : cases) {
    const std::string text = Gbk(c.text);
    const std::string user_lib = c.user_lib ? c.user_lib : fx.NoUserLib();
    int step = 0;
    for (const Step& s : c.steps) {
      if (s.content)
        fx.dir.Write(c.file, Gbk(s.content));
      else
        std::remove((fx.folder + "/" + c.file).c_str());
      const Opts& o = c.opts;
      EXPECT_EQ(static_cast<size_t>(KorvCheckText(text.c_str(), o.eng, o.user_err, o.speed, o.rname, o.rdm, o.leader,
                                                  o.prof, user_lib.c_str(), 1)),
                s.findings)
          << c.file << " step " << step;
      ++step;
    }
  }
}

TEST(LexiconContract, SubjectWordsCountOnlyInTheirAreaOrWhenTheAreaIsChosenAutomatically) {
  Fixture fx([](lexicon::BuildSources& src) { src.subjects[3] = "经挤\n"; });
  const std::string slip = Gbk("我们经挤发展");
  struct Case {
    int prof;
    size_t findings;
  } cases[] = {{3, 0}, {0, 0}, {4, 1}, {19, 1}, {25, 1}};
  for (const auto& c : cases) EXPECT_EQ(Check(fx, slip, {.prof = c.prof}).size(), c.findings) << c.prof;
}

TEST(LexiconContract, StrayCharactersAreSuspectsUnlessTheUserKnowsThem) {
  Fixture fx;
  // 鑫 is neither a word nor a reading of the lexicon.
  const std::string text = Gbk("我们鑫工作");
  auto f = Check(fx, text);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].charPos, 2);
  EXPECT_EQ(f[0].markClass, 2);
  EXPECT_EQ(U(f[0].word), "鑫");
  EXPECT_TRUE(Check(fx, text, {.speed = 0}).empty());
  fx.dir.Write("apr/user.lib", Gbk("鑫\r\n"));
  EXPECT_TRUE(Check(fx, text).empty());
}

TEST(LexiconContract, BlanksOfThePageReaderMakeNoSuspect) {
  Fixture fx;
  for (const char* text : {"我们的经 济发展", "我 们 的 经 济 发 展", "未 来 发 展"})
    EXPECT_TRUE(Check(fx, Gbk(text), {.speed = 2}).empty()) << text;
  // And a slip is still found across one.
  EXPECT_EQ(Check(fx, Gbk("我们的经 挤发展")).size(), 1u);
}

TEST(LexiconContract, SuggestWritesAtMost78BytesOfWholeSuggestions) {
  Fixture fx;
  char buf[80];
  std::memset(buf, 'x', sizeof buf);
  int n = KorvSuggest(Gbk("甲乙丙丁").c_str(), buf);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(U(buf), "一一'二二'三三'四四'五五");
  // The long wording's suggestion (40 bytes) fits; with the caller's "'" the buffer holds.
  fx.dir.Write("apr/qslsug.usr", Gbk("经挤 经济经济经济经济经济经济经济经济经济经济\r\n经挤 经济经济经济经济经济经济经济经济经济\r\n"));
  std::memset(buf, 'x', sizeof buf);
  n = KorvSuggest(Gbk("经挤").c_str(), buf);
  EXPECT_GE(n, 1);
  EXPECT_LE(std::strlen(buf), 78u);
  for (const char* t : {"经挤", "sample"}) EXPECT_EQ(KorvSuggest(Gbk(t).c_str(), buf) > 0, std::string(t) == "经挤") << t;
  EXPECT_EQ(KorvSuggest(Gbk("末来").c_str(), buf), 1);
  EXPECT_EQ(U(buf), "未来");
  EXPECT_EQ(KorvSuggest("", buf), 0);
  EXPECT_EQ(buf[0], '\0');
}

TEST(LexiconContract, WordSplitIsOneBasedAndBounded) {
  Fixture fx;
  int n = KorvWordCount(Gbk("我们的经济发展，abc 123").c_str());
  std::vector<std::string> words;
  char w[32];
  for (int i = 1; i <= n; ++i) {
    ASSERT_EQ(KorvGetWord(i, w), 1);
    words.push_back(U(w));
  }
  EXPECT_EQ(words, (std::vector<std::string>{"我们", "的", "经济", "发展", "abc", "123"}));
  EXPECT_EQ(KorvGetWord(0, w), 0);
  EXPECT_EQ(KorvGetWord(n + 1, w), 0);
  std::string longword(60, 'a');
  ASSERT_EQ(KorvWordCount(longword.c_str()), 1);
  ASSERT_EQ(KorvGetWord(1, w), 1);
  EXPECT_EQ(std::strlen(w), 31u);
}

TEST(LexiconContract, PunctuationTableAndPairs) {
  Fixture fx;
  for (const char* p : {"，", "。", "、", "“", "”", "（", "）", "《", "》", "…", "—", ",", ".", "(", "?", "!", ":", "；", "？", "！"})
    EXPECT_NE(KorvIsPunct(Gbk(p).c_str()), 0) << p;
  for (const char* p : {"甲", "a", "5", " ", "%", "+", "＋", ""}) EXPECT_EQ(KorvIsPunct(Gbk(p).c_str()), 0) << p;
  struct Case {
    const char* pair;
    int allowed;
  } cases[] = {
      {"，。", 0}, {"，，", 0}, {"。，", 0}, {",。", 0}, {"；:", 0}, {"?，", 0},
      {"。”", 1}, {"？”", 1}, {"?”", 1}, {"）。", 1}, {"……", 1}, {"——", 1}, {"》，", 1},
      {"？！", 1}, {"?!", 1}, {"”，", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(KorvPunctPairAllowed(Gbk(c.pair).c_str()), c.allowed) << c.pair;
}

TEST(LexiconContract, MissingOrDamagedFilesAreNamedAndTheRestWorks) {
  Fixture fx;
  std::string words;
  ASSERT_TRUE(ReadFileToString(fx.folder + "/cz/words.lex", &words).ok());
  struct Case {
    std::string bytes;  // empty: the file is removed
    const char* says;
  } cases[] = {
      {"", "words.lex"},
      {words.substr(0, words.size() / 2), "cut"},
      {std::string(words).replace(words.size() / 2, 1, "\x5A"), "checksum"},
      {"not a lexicon", "bad magic"},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    for (const char* name : {"cz/english.lex", "cz/punct.lex"}) {
      std::string b;
      ASSERT_TRUE(ReadFileToString(fx.folder + "/" + name, &b).ok());
      dir.Write(name, b);
    }
    if (!c.bytes.empty()) dir.Write("cz/words.lex", c.bytes);
    Status st = KorvInit(dir.path());
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.message().find("words.lex"), std::string::npos) << st.message();
    EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
    // The other lexicons still serve.
    EXPECT_EQ(KorvPunctPairAllowed(Gbk("，。").c_str()), 0);
    std::string text = Gbk("the smple work 按步就班");
    int n = KorvCheckText(text.c_str(), 1, 1, 1, 1, 1, 0, 0, "", 1);
    ASSERT_EQ(n, 1);
    KorvFinding f;
    ASSERT_EQ(KorvGetFinding(1, &f), 1);
    EXPECT_STREQ(f.word, "smple");
  }
}

TEST(LexiconContract, AMissingWordModelIsNamedAndTheCheckGoesOn) {
  Fixture fx;
  std::filesystem::remove(fx.dir.File("cz/zh_CN.lm"));
  Status st = KorvInit(fx.folder);
  EXPECT_FALSE(st.ok());
  ASSERT_EQ(KorvLoadMessages().size(), 1u);
  EXPECT_NE(KorvLoadMessages()[0].find("zh_CN.lm"), std::string::npos) << KorvLoadMessages()[0];
  std::string text = Gbk("我们的经挤发展，按步就班");
  ASSERT_EQ(KorvCheckText(text.c_str(), 1, 1, 1, 1, 1, 0, 0, fx.NoUserLib().c_str(), 1), 2);
  KorvFinding f;
  ASSERT_EQ(KorvGetFinding(1, &f), 1);
  EXPECT_EQ(U(f.word), "经挤");
  EXPECT_EQ(U(f.sugg[0]), "经济");
}

TEST(LexiconContract, FindAndIdiomFilesComeFromTheTables) {
  Fixture fx;
  std::string find, cy;
  ASSERT_TRUE(ReadFileToString(fx.folder + "/cz/find.lib", &find).ok());
  ASSERT_TRUE(ReadFileToString(fx.folder + "/cz/cy.lib", &cy).ok());
  EXPECT_EQ(lexicon::DecodeFindLib(find), (std::vector<std::string>{"kg", "km"}));
  // The idiom's key is the initials of its readings.
  ASSERT_EQ(cy.size(), 12u);
  char rec[13] = {};
  std::memcpy(rec, cy.data(), 12);
  KorvDecodeRecord(rec, lexicon::kIdiomLibKey1, lexicon::kIdiomLibKey2);
  EXPECT_EQ(std::string(rec, 4), "ABJB");
  EXPECT_EQ(U(std::string(rec + 4, 8)), "按部就班");
}

TEST(LexiconContract, SourceTextTest) {
  testing::TempDir dir;
  struct Case {
    std::string name, bytes;
    int ok;
  } cases[] = {
      {"a.txt", Gbk("正文\r\n"), 1},
      {"empty.txt", "", 1},
      {"utf16.txt", std::string("\xFF\xFE" "a\0b\0", 6), 0},
      {"bin.dat", std::string("ab\0cd", 5), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KorvIsSourceText(dir.Write(c.name, c.bytes).c_str()), c.ok) << c.name;
  EXPECT_EQ(KorvIsSourceText((dir.path() + "/missing.txt").c_str()), 0);
  EXPECT_EQ(KorvIsSourceText(dir.path().c_str()), 0);
}

}  // namespace
}  // namespace quorvex
