/*
 * Turns setting values into pane texts, using fixed tables for the built-in names and the number
 * in an add-on file's name for the other subjects.
 */
#include "app/status_panes.h"

namespace quorvex {

namespace {

constexpr const char* kCheckSpeedNames[] = {"快速", "一般", "严格"};
constexpr const char* kProfTypeNames[kProfTypeCount] = {
    "自动判断", "物理力学数学", "机械纺织轻工", "天文大气气象", "测绘计量",
    "历史考古文物", "交通邮电环境海运", "农林牧渔植物", "化学化工冶金石油矿冶煤炭原子", "建筑土木水利铁道",
    "图书语言印刷", "医学计生生物心理", "经济证券会计审计财政", "电脑电子电工控制电力自动", "新闻外交政治哲学",
    "教育体育少儿", "文学戏曲戏剧音乐电影美术广播电视", "法律法学宗教民族藏学", "军事航空航天", "地理地质海洋地震",
};

}  // namespace

// The range is tested before the table is indexed; callers must be ready for nullptr.
const char* CheckSpeedName(int speed) { return speed >= 0 && speed < 3 ? kCheckSpeedNames[speed] : nullptr; }

const char* ProfTypeName(int type) { return type >= 0 && type < kProfTypeCount ? kProfTypeNames[type] : nullptr; }

int ParseAddLibNumber(std::string& name) {
  // In UTF-8 a byte '_' is never part of another character.
  const size_t underscore = name.find('_');
  if (underscore == std::string::npos) return 0;
  int number = 0;
  // Reads at most three digits and stops at the first other character: "abc_205x" gives 205 and
  // "abc_1234" gives 123.
  for (size_t i = underscore + 1; i < name.size() && i <= underscore + 3; ++i) {
    const char c = name[i];
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  // The name is cut even when no digit followed the underscore and the number is 0.
  name.erase(underscore);
  return number;
}

std::string LexiconPaneText(int check_speed, int prof_type, const std::vector<std::string>& addlib_names) {
  const char* speed = CheckSpeedName(check_speed);
  if (!speed) return "";
  if (const char* subject = ProfTypeName(prof_type)) return std::string(speed) + "," + subject;
  if (prof_type < kProfTypeCount) return "";  // a negative type names nothing
  // Only types of 20 and above get here, so a file without a number, which parses as 0, cannot
  // match. Each name is copied because parsing cuts it.
  for (const std::string& file : addlib_names) {
    std::string name = file;
    if (ParseAddLibNumber(name) == prof_type) return std::string(speed) + "," + name;
  }
  return "";
}

const char* WindowKindPaneText(int kind) {
  switch (kind) {
    case 0: return "大样窗口";
    case 1: return "校对报告";
    case 2: return "小样窗口";
    default: return nullptr;
  }
}

}  // namespace quorvex
