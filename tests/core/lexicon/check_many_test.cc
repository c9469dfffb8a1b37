// Many segment texts checked side by side find what checking them one by one finds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lexicon/lexicon_engine.h"
#include "tests/support/gbk_text.h"

namespace quorvex::lexicon {
namespace {

using testing::Gbk;

bool Same(const Finding& a, const Finding& b) {
  return a.char_pos == b.char_pos && a.mark_class == b.mark_class && a.word == b.word &&
         a.suggestions == b.suggestions && a.score == b.score;
}

TEST(LexiconCheckMany, FindsWhatChecksOneByOneFind) {
  LexiconEngine engine;
  ASSERT_TRUE(engine.Load(QUORVEX_DATA_DIR).ok());
  // Slips, listed wrong words, characters written for one another, unlikely single
  // characters, English, sound text, and texts that come again (the memories of each thread).
  const char* sentences[] = {
      "我们的经挤发展很快。",          "他的成绩一直名列前矛。",
      "它门每天都要吃很多竹子。",      "我以经吃过饭了。",
      "这个政策将会严重得危害国家的经济。", "他继续看术，我开始害怕。",
      "今天天气很好，我们去公园散步。", "研究人员发现了一种新的治疗方法。",
      "这座城市的地铁线路已经复盖主要城区。", "The quick brwon fox jumps over the lazy dog and the cat.",
      "他高兴的跑了过来，说再也不迟到了。", "公钥和私钥用于加密。",
      "据气象部门介绍，本周厚半段全省大部分地区将出现命显降温。", "，。",
  };
  std::vector<std::string> texts;
  for (int round = 0; round < 6; ++round)
    for (const char* s : sentences) texts.push_back(Gbk(s) + (round % 2 ? Gbk("其中有些问题。") : ""));
  std::vector<std::string_view> views(texts.begin(), texts.end());

  for (int speed = 0; speed <= 2; ++speed) {
    CheckOptions options;
    options.english = options.user_errors = options.wording = options.variants = true;
    options.speed = speed;
    options.user_lib = std::string(QUORVEX_DATA_DIR) + "/apr/user.xxx";
    std::vector<std::vector<Finding>> one_by_one;
    size_t found = 0;
    for (const std::string& t : texts) {
      one_by_one.push_back(engine.Check(t, options));
      found += one_by_one.back().size();
    }
    EXPECT_GT(found, speed == 0 ? 10u : 40u) << "speed " << speed;
    for (size_t threads : {size_t{1}, size_t{2}, size_t{4}, size_t{0}}) {
      const auto side_by_side = engine.CheckMany(views, options, threads);
      ASSERT_EQ(side_by_side.size(), texts.size());
      for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(side_by_side[i].size(), one_by_one[i].size()) << "speed " << speed << ", " << threads << " threads, text " << i;
        for (size_t k = 0; k < one_by_one[i].size(); ++k)
          EXPECT_TRUE(Same(side_by_side[i][k], one_by_one[i][k])) << "speed " << speed << ", text " << i;
      }
    }
    // The engine's own check is unchanged by the threads' work.
    for (size_t i = 0; i < texts.size(); i += 5) EXPECT_EQ(engine.Check(texts[i], options).size(), one_by_one[i].size());
  }
  EXPECT_TRUE(engine.CheckMany({}, CheckOptions{}).empty());
}

}  // namespace
}  // namespace quorvex::lexicon
