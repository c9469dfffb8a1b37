/*
 * Classifies punctuation by GBK code and decides which two marks may stand next to each other.
 * Rule text becomes a sorted list of denied pairs, which is written to and read from the lexicon
 * file and answers each query by binary search. Both ways of filling that list assign the result
 * only at the end, so a failure leaves the caller's object as it was. A pair that is not in the
 * list is allowed.
 */
#include "lexicon/punctuation.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/coding.h"
#include "platform/gbk.h"

namespace quorvex::lexicon {
namespace {

// Punctuation of modern Chinese typesetting and its ASCII counterparts. Symbols such as
// % + = < > @ # are not punctuation: they stand inside numbers, formulas and addresses.
constexpr uint16_t kPunct[] = {
    // ASCII
    '!', '"', '\'', '(', ')', ',', '-', '.', '/', ':', ';', '?', '[', ']', '{', '}', '~',
    // row A1: 、 。 · — ～ ‖ … ‘ ’ “ ” 〔 〕 〈 〉 《 》 「 」 『 』 〖 〗 【 】, and ― (A844)
    0xA1A2, 0xA1A3, 0xA1A4, 0xA1AA, 0xA1AB, 0xA1AC, 0xA1AD, 0xA1AE, 0xA1AF, 0xA1B0, 0xA1B1,
    0xA1B2, 0xA1B3, 0xA1B4, 0xA1B5, 0xA1B6, 0xA1B7, 0xA1B8, 0xA1B9, 0xA1BA, 0xA1BB, 0xA1BC,
    0xA1BD, 0xA1BE, 0xA1BF, 0xA844,
    // row A3: ！ ＂ ＇ （ ） ， － ． ／ ： ； ？ ［ ］ ｛ ｝
    0xA3A1, 0xA3A2, 0xA3A7, 0xA3A8, 0xA3A9, 0xA3AC, 0xA3AD, 0xA3AE, 0xA3AF, 0xA3BA, 0xA3BB,
    0xA3BF, 0xA3DB, 0xA3DD, 0xA3FB, 0xA3FD,
};

// One bit for each 16-bit code, 1024 words of 64 bits: 0xA1A3 is bit 35 of word 646. No code can
// index past the end.
struct PunctTable {
  std::array<uint64_t, 1024> bits{};
  PunctTable() {
    for (uint16_t c : kPunct) bits[c >> 6] |= uint64_t{1} << (c & 63);
  }
};
const PunctTable& Table() {
  static const PunctTable table;
  return table;
}

// The characters of a UTF-8 rule field, as GBK character values; false when one has no GBK form.
bool CodesOf(std::string_view utf8, std::vector<uint16_t>* out) {
  std::string g;
  if (!gbk::FromUtf8(utf8, &g).ok()) return false;
  // Each step passes the whole tail, since CharCode reads just the first character of it.
  for (size_t i = 0; i < g.size(); i += gbk::CharLengthLoose(g, i)) out->push_back(CharCode(g.substr(i)));
  return true;
}

// Empty fields are kept, so the number of parts is the number of tabs plus one. The views point
// into `line`.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return parts;
}

}  // namespace

// A high byte with nothing after it is returned as its own value, and empty input gives 0.
uint16_t CharCode(std::string_view ch) {
  if (ch.empty()) return 0;
  unsigned char b0 = static_cast<unsigned char>(ch[0]);
  if (b0 >= 0x80 && ch.size() >= 2) return static_cast<uint16_t>(b0 << 8 | static_cast<unsigned char>(ch[1]));
  return b0;
}

bool IsPunctCode(uint16_t code) { return (Table().bits[code >> 6] >> (code & 63)) & 1; }

// Full-width row A3 maps to ASCII by dropping 0x80 from the trail byte: 0xA3A1 becomes 0x21. The
// comma, parentheses, brackets and braces stay apart from their ASCII forms, so a rule for one
// form does not reach the other.
uint16_t FoldedForm(uint16_t code) {
  if ((code >> 8) != 0xA3) return code;
  unsigned trail = code & 0xFF;
  if (trail < 0xA1 || trail > 0xFE) return code;
  switch (code) {
    case 0xA3AC: case 0xA3A8: case 0xA3A9: case 0xA3DB: case 0xA3DD: case 0xA3FB: case 0xA3FD:
      return code;
    default:
      return static_cast<uint16_t>(trail - 0x80);
  }
}

std::string CodeBytes(uint16_t code) {
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

Status PunctPairs::FromRules(std::string_view rules, PunctPairs* out) {
  std::map<std::string, std::vector<uint16_t>, std::less<>> classes;
  struct Rule {
    std::vector<uint16_t> first, second;
    bool allow;
  };
  std::vector<Rule> rules_list;
  size_t line_no = 0;
  while (!rules.empty()) {
    size_t nl = rules.find('\n');
    std::string_view line = rules.substr(0, nl);
    rules = nl == std::string_view::npos ? std::string_view() : rules.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so error messages give the line's place
    // in the text.
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    auto parts = SplitTabs(line);
    auto bad = [&](const char* what) {
      return Status::Error("punctuation rules line " + std::to_string(line_no) + ": " + what);
    };
    // Two fields define a class; a line of three that starts with a class name goes on to be read
    // as a rule.
    if (line[0] == '@' && parts.size() == 2) {
      std::vector<uint16_t> codes;
      if (!CodesOf(parts[1], &codes)) return bad("character without a GBK form");
      classes[std::string(parts[0])] = codes;
      continue;
    }
    if (parts.size() != 3 || (parts[2] != "allow" && parts[2] != "deny")) return bad("expected first, second, allow|deny");
    Rule rule;
    rule.allow = parts[2] == "allow";
    for (int k = 0; k < 2; ++k) {
      std::vector<uint16_t>& dst = k == 0 ? rule.first : rule.second;
      // A lone @ is the character itself, not a class name.
      if (parts[k].size() > 1 && parts[k][0] == '@') {
        auto it = classes.find(parts[k]);
        if (it == classes.end()) return bad("unknown class");
        // The class is copied, so it must be defined above the rule, and a later redefinition does
        // not alter this rule.
        dst = it->second;
      } else if (!CodesOf(parts[k], &dst) || dst.size() != 1) {
        return bad("a field must be one character or a class");
      }
    }
    rules_list.push_back(std::move(rule));
  }
  // Every character in the rules and its folded form: judge each pair by the first rule whose
  // sides hold the pair's characters (compared in folded form, so both forms agree).
  std::vector<uint16_t> all;
  for (const auto& r : rules_list)
    for (const auto* side : {&r.first, &r.second})
      for (uint16_t c : *side) {
        all.push_back(c);
        all.push_back(FoldedForm(c));
      }
  // Without duplicates each pair is judged once, which keeps the work and the stored list down.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  auto holds = [](const std::vector<uint16_t>& side, uint16_t c) {
    for (uint16_t s : side)
      if (FoldedForm(s) == FoldedForm(c)) return true;
    return false;
  };
  PunctPairs pairs;
  for (uint16_t a : all)
    for (uint16_t b : all)
      for (const auto& r : rules_list)
        if (holds(r.first, a) && holds(r.second, b)) {
          // Only denials are stored. The break after it also ends the search at an allow rule,
          // which thus shields the pair from denials further down.
          if (!r.allow) pairs.denied_.push_back(static_cast<uint32_t>(a) << 16 | b);
          break;
        }
  std::sort(pairs.denied_.begin(), pairs.denied_.end());
  *out = std::move(pairs);
  return Status::Ok();
}

std::string PunctPairs::Serialize() const {
  std::string s;
  PutU32(&s, static_cast<uint32_t>(denied_.size()));
  for (uint32_t v : denied_) PutU32(&s, v);
  return s;
}

Status PunctPairs::Deserialize(std::string_view bytes, const std::string& name, PunctPairs* out) {
  if (bytes.size() < 4) return Status::Error("lexicon file " + name + ": punctuation section missing");
  uint32_t n = DecodeU32(bytes.data());
  // Dividing the space left avoids the overflow that 4 * n could have: 12 bytes hold at most 2
  // pairs.
  if (n > (bytes.size() - 4) / 4) return Status::Error("lexicon file " + name + ": punctuation section cut");
  PunctPairs pairs;
  pairs.denied_.reserve(n);
  for (uint32_t i = 0; i < n; ++i) pairs.denied_.push_back(DecodeU32(bytes.data() + 4 + 4 * i));
  // Allowed searches by halves and would miss pairs in an unsorted list.
  if (!std::is_sorted(pairs.denied_.begin(), pairs.denied_.end()))
    return Status::Error("lexicon file " + name + ": punctuation section out of order");
  *out = std::move(pairs);
  return Status::Ok();
}

// The first character fills the high half of the key, so order matters: 0xA1A3 then 0xA3AC is
// looked up as 0xA1A3A3AC. The codes are not folded here.
bool PunctPairs::Allowed(uint16_t first, uint16_t second) const {
  return !std::binary_search(denied_.begin(), denied_.end(), static_cast<uint32_t>(first) << 16 | second);
}

}  // namespace quorvex::lexicon
