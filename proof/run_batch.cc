// The batch check: every open document in turn, each with a background run of the full check.
// Documents are taken by id in the live order of the open documents, so a document opened
// during the batch joins its end and a closed one is simply not there any more.
#include <algorithm>

#include "proof/run_controller.h"
#include "proof/run_texts.h"

namespace quorvex {

int RunController::CountOpenDocuments() const {
  return services_.windows ? static_cast<int>(services_.windows->OpenDocuments().size()) : 0;
}

bool RunController::BatchDocumentsLeft() const {
  if (!services_.windows) return false;
  const std::vector<int32_t> open = services_.windows->OpenDocuments();
  return std::any_of(open.begin(), open.end(), [&](int32_t id) { return batch_taken_.count(id) == 0; });
}

void RunController::ShowBatchTotals() {
  batch_totals_shown_ = true;
  Message(BatchTotalsText(m_nBatchFiles, m_nBatchErrors));
}

void RunController::OnBatchCheck() {
  if (!services_.windows || m_bBatchCheck || RefuseWhenBusy()) return;
  const std::vector<int32_t> open = services_.windows->OpenDocuments();
  if (open.empty()) return;
  // The question comes first: nothing of the batch exists while it is open.
  const bool auto_save = services_.prompter->Message(kBatchQuestion, kBatchCaption, PromptButtons::kYesNo,
                                                     PromptIcon::kWarning) == PromptAnswer::kYes;
  if (state_ != RunState::kIdle) return;  // a run started while the question was open
  services_.windows->ShowFirstPage(open.front());
  m_bBatchCheck = true;
  m_bBatchAutoSave = auto_save;
  m_nBatchFiles = 0;
  m_nBatchErrors = 0;
  m_bCheckStopped = false;
  batch_totals_shown_ = false;
  batch_taken_.clear();
  Wake();
}

void RunController::CheckNextDocument() {
  if (!m_bBatchCheck || state_ != RunState::kIdle) return;
  const std::vector<int32_t> open = services_.windows->OpenDocuments();
  auto next = std::find_if(open.begin(), open.end(), [&](int32_t id) { return batch_taken_.count(id) == 0; });
  if (next == open.end()) {
    m_bBatchCheck = false;
    if (!batch_totals_shown_) ShowBatchTotals();
    return;
  }
  batch_taken_.insert(*next);
  if (services_.windows->CheckDocument(*next)) return;
  // A document whose view refused the check still counts as a file of the batch.
  ++m_nBatchFiles;
  if (m_bBatchCheck && !BatchDocumentsLeft() && !batch_totals_shown_) ShowBatchTotals();
}

}  // namespace quorvex
