// The application object's part in check runs (RunApp over CQuorvexApp): the settings a run
// reads, m_nCheckKind, the leader table and the structure table.
#pragma once

#include "app/quorvex_app.h"
#include "proof/run_links.h"

namespace quorvex {

class AppRunLink : public RunApp {
 public:
  explicit AppRunLink(CQuorvexApp& app) : app_(app) {}

  RunOptions Options() const override;
  void SetCheckKind(CheckKind kind) override { app_.m_nCheckKind = static_cast<uint16_t>(kind); }
  void ClearShowSampleSynch() override { app_.m_bShowSampleSynch = false; }
  void LoadLeaderList() override { app_.LoadLeaderList(); }
  void EmptyStructureTable() override;

 private:
  CQuorvexApp& app_;
};

}  // namespace quorvex
