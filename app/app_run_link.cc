#include "app/app_run_link.h"

namespace quorvex {

RunOptions AppRunLink::Options() const {
  RunOptions o;
  o.checkMode = app_.CheckModeIndex();
  o.showSampleSynch = app_.m_bShowSampleSynch;
  o.optionLeaderSort = app_.m_bOptionLeaderSort;
  o.findMarkWords = app_.m_bFindMarkWords;
  o.findWritePosFile = app_.m_bFindWritePosFile;
  o.findAllMark = app_.m_bFindAllMark;
  o.findDialogOpen = app_.m_nFindDlgOpen > 0;
  return o;
}

void AppRunLink::EmptyStructureTable() {
  app_.m_hTitleMarks.reset();
  app_.m_nTitleMarks = 0;
}

}  // namespace quorvex
