/*
 * Builds the user-visible strings of a check run from nothing but the arguments, with no state
 * kept between calls. One switch over the check kind picks the text shown during a run and another
 * picks the message for its finish. Texts with numbers go through one small formatter, and a kind
 * without a text gives an empty string.
 */
#include "proof/run_texts.h"

#include <cstdio>

namespace quorvex {

namespace {

// Formats with one %d ignore the spare arguments, so all count messages share this helper.
// snprintf cuts at 255 bytes, which bounds how long a new message may grow.
std::string Format(const char* format, int a, int b = 0, int c = 0) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

}  // namespace

std::string RunTaskText(CheckKind kind, const std::string& document_path) {
  switch (kind) {
    case CheckKind::Full: return document_path;
    case CheckKind::Punctuation: return "正在校对标点......";
    case CheckKind::MeasurementSymbols: return "正在校对科技计量符号......";
    case CheckKind::RepeatedSentences: return "正在检查重句......";
    case CheckKind::NewWords: return "正在提取生词......";
    case CheckKind::BatchFind: return "正在成批查找......";
    case CheckKind::FindAllInPage: return "正在查找所有（S2版面中）......";
    case CheckKind::FindAllInSource: return "正在查找所有（小样中）......";
    case CheckKind::ContentsPrepass: return "正在校对目录(预处理)......";
    case CheckKind::Contents: return "正在校对目录......";
    case CheckKind::Titles: return "正在校对标题......";
    case CheckKind::Numbering: return "正在校对图例、公式序号......";
    case CheckKind::LeaderOrder: return "正在校对领导人排序......";
  }
  return "";
}

std::string RunResultText(CheckKind kind, int n, int e, int u) {
  switch (kind) {
    case CheckKind::Full: return Format("本次共发现 %d 处疑问,其中错误 %d ,怀疑有错 %d", n, e, u);
    case CheckKind::Punctuation: return Format("本次共发现 %d 处标点错误。", n);
    case CheckKind::MeasurementSymbols: return Format("本次共发现 %d 处科技计量错误。", n);
    case CheckKind::RepeatedSentences: return Format("本次共发现 %d 处重句错误。", n);
    case CheckKind::Contents: return Format("本次共发现 %d 处目录错误。", n);
    case CheckKind::Titles: return Format("本次共发现 %d 处标题错误。", n);
    case CheckKind::Numbering: return Format("本次共发现 %d 处序号错误。", n);
    case CheckKind::LeaderOrder: return Format("本次共发现 %d 处领导人排序错误。", n);
    // New words, batch find, both find-all kinds and the contents prepass end here.
    default: return "";
  }
}

std::string FoundWordsText(int n) { return Format("本次共找到 %d 处词", n); }

std::string BatchTotalsText(int files, int marks) { return Format("校对%d个文件，共发现 %d 处错误", files, marks); }

}  // namespace quorvex
