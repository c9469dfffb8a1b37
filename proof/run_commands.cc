/*
 * Translates command ids into the kind of check run they start, and derives from that which
 * commands the page view disables during a run. An id outside the switch gives nullopt.
 */
#include "proof/run_commands.h"

#include "platform/command_ids.h"

namespace quorvex {

std::optional<CheckKind> CheckKindOfCommand(int id) {
  switch (id) {
    case cmd::kCheckCurrentFile: return CheckKind::Full;
    case cmd::kCheckPunctuation: return CheckKind::Punctuation;
    case cmd::kCheckMeasurementSymbols: return CheckKind::MeasurementSymbols;
    case cmd::kCheckRepeatedSentences: return CheckKind::RepeatedSentences;
    case cmd::kExtractNewWords: return CheckKind::NewWords;
    case cmd::kBatchFind: return CheckKind::BatchFind;
    case cmd::kFindAll: return CheckKind::FindAllInPage;
    case cmd::kCheckContents: return CheckKind::ContentsPrepass;
    case cmd::kCheckTitles: return CheckKind::Titles;
    case cmd::kCheckNumbering: return CheckKind::Numbering;
    case cmd::kCheckLeaderOrder: return CheckKind::LeaderOrder;
    default: return std::nullopt;
  }
}

// A command added to the switch above answers true here unless its kind is excluded too. The test
// of kind comes first, so an empty optional is never dereferenced.
bool HasCheckUpdateHandler(int id) {
  const std::optional<CheckKind> kind = CheckKindOfCommand(id);
  return kind && *kind != CheckKind::NewWords && *kind != CheckKind::BatchFind && *kind != CheckKind::FindAllInPage;
}

}  // namespace quorvex
