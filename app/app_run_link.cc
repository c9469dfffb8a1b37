/*
 * Copies settings between the application object and the plain structs that a check run works
 * with. The structs are snapshots: a run that changes its find settings has to hand them back
 * through SetFindSettings before the application sees them.
 */
#include "app/app_run_link.h"

#include "platform/gbk.h"
#include "proof/find_lists.h"

namespace quorvex {

RunOptions AppRunLink::Options() const {
  RunOptions o;
  o.checkMode = app_.CheckModeIndex();
  o.showSampleSynch = app_.m_bShowSampleSynch;
  o.optionLeaderSort = app_.m_bOptionLeaderSort;
  o.findMarkWords = app_.m_bFindMarkWords;
  o.findWritePosFile = app_.m_bFindWritePosFile;
  o.findAllMark = app_.m_bFindAllMark;
  // The application keeps a number here; the run only needs to know whether it is above zero.
  o.findDialogOpen = app_.m_nFindDlgOpen > 0;
  return o;
}

FindSettings AppRunLink::GetFindSettings() const {
  FindSettings f;
  f.markWords = app_.m_bFindMarkWords;
  f.writePosFile = app_.m_bFindWritePosFile;
  f.posFile = app_.m_strPosFile;
  f.listFile = app_.m_strFindListFile;
  f.findAllMark = app_.m_bFindAllMark;
  f.findAllText = app_.m_szFindAllText;
  f.useRealPage = app_.m_bFindUseRealPage;
  f.findDir = app_.m_szFindDir;
  // Derived by the application, so SetFindSettings has no counterpart that writes it back.
  f.findDirPath = app_.FindDirPath();
  return f;
}

void AppRunLink::SetFindSettings(const FindSettings& f) {
  app_.m_bFindMarkWords = f.markWords;
  app_.m_bFindWritePosFile = f.writePosFile;
  app_.m_strPosFile = f.posFile;
  app_.m_strFindListFile = f.listFile;
  app_.m_bFindAllMark = f.findAllMark;
  // Cut at a character boundary, so that the limit does not leave half of a two-byte character at
  // the end.
  app_.m_szFindAllText = gbk::CutToBoundary(f.findAllText, kMaxKeywordBytes);
  app_.m_bFindUseRealPage = f.useRealPage;
  app_.m_szFindDir = f.findDir;
}

void AppRunLink::EmptyStructureTable() {
  // The table and its count are cleared together; a count left behind would describe entries that
  // are gone.
  app_.m_hTitleMarks.reset();
  app_.m_nTitleMarks = 0;
}

}  // namespace quorvex
