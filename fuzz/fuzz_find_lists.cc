// Reads outside bytes as each list that a run reads line by line: a keyword-list file, the
// measurement symbols of cz\find.lib and the leader names, all through the one data-line reader;
// then searches the same bytes, as the text of a segment, for the lines read as symbols and as
// search strings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/leader_list.h"
#include "platform/data_lines.h"
#include "proof/find_lists.h"
#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/mark_factory_segments.h"

namespace {

// Every mark a run of `kind` hands out over one segment holding `text`.
void Search(quorvex::CheckKind kind, const std::string& text, std::vector<std::string> lines) {
  using namespace quorvex;
  // Room for one cell per byte of the segment, whose cells start at offset 100.
  PageMemory memory(std::string(100 + 4 * text.size() + 8, '\0'));
  testing::FakeLexicon lexicon;
  CProofChecker::Services services;
  services.segments = std::make_unique<testing::ScriptedSegments>(
      std::vector<testing::ScriptedSegment>{{.text = text, .first = 100}});
  services.lexicon = &lexicon;
  services.settings.checkKind = static_cast<uint16_t>(kind);
  services.symbols = lines;
  services.keywords = std::move(lines);
  CProofChecker checker(memory, 0, 0, std::move(services));
  checker.ResetMarkQueue();
  const bool find = kind != CheckKind::MeasurementSymbols;
  for (int guard = 0; guard < 4096; ++guard) {
    const MarkRecord m = find ? checker.NextFindMark() : checker.NextMark();
    if (m.markClass < 0) return;
    if (m.markClass == 0) continue;
    if (m.word.size() > 63 || m.charIndex < 0) __builtin_trap();
    if (text.find(m.word) == std::string::npos) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  size_t total = 0;
  for (std::string_view line : SplitDataLines(bytes)) {
    if (line.find('\n') != std::string_view::npos) __builtin_trap();
    if (!line.empty() && line.back() == '\r') __builtin_trap();
    total += line.size();
  }
  if (total > size) __builtin_trap();

  for (const std::string& k : ParseKeywordList(bytes)) {
    if (k.empty() || k.size() > kMaxKeywordBytes || k.find('\n') != std::string::npos) __builtin_trap();
  }
  for (const std::string& s : ParseMeasurementSymbols(bytes)) {
    if (s.empty() || s.size() > size || s.find('\0') != std::string::npos) __builtin_trap();
  }
  for (const LeaderEntry& e : ParseLeaderList(bytes)) {
    if (e.szName.empty() || e.szName.back() == '\r') __builtin_trap();
  }

  // A segment holds at most 511 bytes.
  const std::string text(bytes.substr(0, 511));
  Search(CheckKind::MeasurementSymbols, text, ParseKeywordList(bytes));
  Search(CheckKind::BatchFind, text, ParseKeywordList(bytes));
  return 0;
}
