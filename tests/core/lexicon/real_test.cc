// The lexicons built from the Debian word lists into the build's program folder: sound
// sentences stay unmarked, common slips are found with the right correction first.
#include <gtest/gtest.h>

#include "lexicon/korv_api.h"
#include "platform/gbk.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::Gbk;

class LexiconReal : public ::testing::Test {
 protected:
  void SetUp() override {
    Status st = KorvInit(QUORVEX_DATA_DIR);
    ASSERT_TRUE(st.ok()) << st.message();
  }
  std::vector<KorvFinding> Check(std::string_view utf8, int speed = 1) {
    std::string text = Gbk(utf8);
    std::string none = std::string(QUORVEX_DATA_DIR) + "/apr/user.xxx";
    int n = KorvCheckText(text.c_str(), 1, 0, speed, 1, 1, 0, 0, none.c_str(), 1);
    std::vector<KorvFinding> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) KorvGetFinding(i + 1, &out[static_cast<size_t>(i)]);
    return out;
  }
};

TEST_F(LexiconReal, SoundSentencesStayUnmarked) {
  for (const char* s : {"今天天气很好，我们去公园散步。", "这个问题需要认真研究，不能草率决定。",
                        "他们在会议上讨论了环境保护的问题。", "学生们在教室里认真地学习数学和语文。",
                        "研究人员发现了一种新的治疗方法。", "我 们 在 北 京 工 作",
                        // Terms the word counts lack but the word model knows.
                        "公钥和私钥用于加密。", "沙盒中的程序不能访问网络。", "在编辑器中选择文本。"})
    EXPECT_TRUE(Check(s).empty()) << s;
}

TEST_F(LexiconReal, CommonSlipsAreFoundWithTheirCorrection) {
  struct Case {
    const char* text;
    const char* word;
    const char* first;
  } cases[] = {
      {"我们的经挤发展很快。", "经挤", "经济"},
      {"他的成绩一直名列前矛。", "名列前矛", "名列前茅"},
      {"它门每天都要吃很多竹子。", "它门", "它们"},
      {"我以经吃过饭了。", "以经", "已经"},
      {"今天天汽很好。", "天汽", "天气"},
      // Words that are words, wrong in their sentence: the word model finds them.
      {"这个政策将会严重得危害国家的经济。", "得", "的"},
      {"他继续看术，我开始害怕。", "术", "书"},
  };
  for (const auto& c : cases) {
    auto f = Check(c.text);
    ASSERT_EQ(f.size(), 1u) << c.text;
    EXPECT_EQ(gbk::ToUtf8(f[0].word), c.word);
    EXPECT_EQ(gbk::ToUtf8(f[0].sugg[0]), c.first);
  }
}

TEST_F(LexiconReal, CharactersWrittenForOneAnotherAreFoundInTheirSentence) {
  struct Case {
    const char* text;
    const char* word;
    const char* first;
  } cases[] = {
      {"我门明天一起去学校。", "门", "们"},
      {"他做在椅子上看书。", "做", "坐"},
  };
  for (const auto& c : cases) {
    auto f = Check(c.text);
    ASSERT_EQ(f.size(), 1u) << c.text;
    EXPECT_EQ(gbk::ToUtf8(f[0].word), c.word);
    EXPECT_EQ(gbk::ToUtf8(f[0].sugg[0]), c.first);
  }
  // The same characters where they belong stay unmarked.
  for (const char* s : {"他在公园里跑得很快。", "我们明天再见面吧。", "他们坐在教室里做作业。",
                        "我已经把自己的事情做完了。", "你们是哪里人？", "那里的风景很美。"})
    EXPECT_TRUE(Check(s).empty()) << s;
}

// 的/地/得 where the words around them call for another: an adverb before a verb takes 地, a
// verb before its complement takes 得, a word before a noun takes 的.
TEST_F(LexiconReal, ParticlesAreJudgedByTheirNeighbours) {
  struct Case {
    const char* text;
    const char* word;
    const char* first;
  } cases[] = {
      {"我们要认真的完成作业。", "的", "地"},
      {"你最近过的好吗？", "的", "得"},
      {"这是我最喜欢得书。", "得", "的"},
      // Neighbours that strongly call for the other character, though the model is unsure.
      {"我们要好好的学习中文。", "的", "地"},
      {"这件衣服洗的很干净。", "的", "得"},
      {"我们聊的很开心。", "的", "得"},
  };
  for (const auto& c : cases) {
    auto f = Check(c.text);
    ASSERT_EQ(f.size(), 1u) << c.text;
    EXPECT_EQ(gbk::ToUtf8(f[0].word), c.word) << c.text;
    EXPECT_EQ(gbk::ToUtf8(f[0].sugg[0]), c.first) << c.text;
  }
  for (const char* s : {"他慢慢地走进了教室。", "我们要认真地完成作业。", "你最近过得好吗？", "他是一个认真的学生。",
                        "这是一种很快的方法。", "我过的日子很平静。", "他说的话很有道理。", "他认真地学习，写得很好。",
                        "这是一本很有意思的书。", "这是努力的结果。", "好好的一个人怎么就病了？",
                        "他们认真的态度让我很感动。", "我们开心的时候就唱歌。", "她洗的衣服很干净。"})
    EXPECT_TRUE(Check(s).empty()) << s;
}

}  // namespace
}  // namespace quorvex
