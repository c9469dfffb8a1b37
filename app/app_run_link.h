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
  void LoadMeasurementSymbols() override { app_.LoadMeasurementSymbols(); }
  bool LoadFindList(CheckKind kind) override { return app_.LoadFindList(kind); }
  std::vector<std::string> FindList() const override { return app_.find_keywords; }
  FindSettings GetFindSettings() const override;
  void SetFindSettings(const FindSettings& settings) override;

 private:
  CQuorvexApp& app_;
};

}  // namespace quorvex
