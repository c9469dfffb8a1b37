/*
 * Carries the program's shared state from start to exit: stored settings and data files are read
 * into public fields, passed to the checkers through the host interfaces, and written back by
 * ExitInstance. Data files are found through DataPath, which builds on m_szAppDir, so that field
 * is set before anything is read. The knowledge base, the leaders and the structure marks each
 * pair a container with a separate count that has to change with it. Stored paths and indexes keep
 * their raw values and are converted or bounded only when asked for.
 */
#include "app/quorvex_app.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "app/edition.h"
#include "page/page_file.h"
#include "platform/coding.h"
#include "platform/data_path.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/find_lists.h"

namespace quorvex {

namespace {
CQuorvexApp* g_running = nullptr;

// Enough of prof\prof.ver for the edition field.
constexpr size_t kEditionReadBytes = 256;

// The length is tested before path[2] and path[1] are read, so short strings are never indexed
// past their end. "c:" and "c:\" match; "c:\x" does not.
bool IsBareDrive(const std::string& path) {
  return (path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/'))) && path[1] == ':';
}

std::string HomeFolder(const std::string& fallback) {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, so the result is empty only when the fallback is.
  return home && *home ? std::string(home) : fallback;
}
}  // namespace

CQuorvexApp::CQuorvexApp(std::string program_folder) : m_szAppDir(std::move(program_folder)) {
  std::string bytes;
  // A file that cannot be read leaves the edition text empty; construction goes on.
  if (ReadFilePrefix(DataPath(kEditionFile), kEditionReadBytes, &bytes).ok()) {
    m_szEditionText = DecodeEditionLine(bytes);
  }
}

CQuorvexApp::~CQuorvexApp() {
  // Unregisters only itself, so destroying an unregistered object leaves the registered one in
  // place.
  if (g_running == this) g_running = nullptr;
}

CQuorvexApp* CQuorvexApp::Running() { return g_running; }
void CQuorvexApp::SetRunning(CQuorvexApp* app) { g_running = app; }

std::string CQuorvexApp::DataPath(const std::string& relative) const { return ResolveDataPath(m_szAppDir, relative); }

void CQuorvexApp::InitFromSettings(const SettingsStore& store) {
  recent_files.Load(store);
  LoadSettings(store);
}

Status CQuorvexApp::ExitInstance(SettingsStore& store) {
  SaveSettings(store);
  recent_files.Save(store);
  // Flushed after both writers, so one flush covers the settings and the recent files. The lexicon
  // list is saved even when the flush fails; if both fail, the flush's error is the one returned.
  Status settings = store.Flush();
  Status libs = SaveUserLibList();
  m_pKBase.clear();
  m_nKBaseCount = 0;
  m_hTitleMarks.reset();
  m_nTitleMarks = 0;
  m_hLeaders.clear();
  m_nLeaders = 0;
  return settings.ok() ? libs : settings;
}

void CQuorvexApp::LoadUserLibList() {
  m_userLibs.clear();
  m_nUserLibInUse = -1;
  user_lib_list_unread_ = false;
  std::string bytes;
  const std::string path = DataPath(kUserLibListFile);
  if (!ReadFileToString(path, &bytes).ok()) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone also counts as present. The flag
    // then makes SaveUserLibList refuse to replace the file.
    user_lib_list_unread_ = ::lstat(path.c_str(), &st) == 0;
    return;
  }
  UserLibList list = DecodeUserLibList(bytes);
  m_userLibs = std::move(list.entries);
  m_nUserLibInUse = list.in_use;
}

Status CQuorvexApp::SaveUserLibList() const {
  UserLibList list{m_nUserLibInUse, m_userLibs};
  // Only the copy to be written is corrected: with three lexicons the valid indexes are 0 to 2, so
  // 3 is saved as -1 while the field keeps its value.
  if (m_nUserLibInUse < -1 || m_nUserLibInUse >= static_cast<int32_t>(m_userLibs.size())) list.in_use = -1;
  std::string bytes;
  std::string path = DataPath(kUserLibListFile);
  if (user_lib_list_unread_) return Status::Error(path + " could not be read at start; it was left as it was");
  if (Status s = EncodeUserLibList(list, &bytes); !s.ok()) return Status::Error(path + ": " + s.message());
  return WriteFileAtomically(path, bytes);
}

void CQuorvexApp::LoadKnowledgeBase() {
  std::string text;
  // Returns before either field is touched, so entries and count still match after a failed read.
  if (!ReadFileToString(DataPath(kKnowledgeBaseFile), &text).ok()) return;
  m_pKBase = ParseKnowledgeBase(text);
  m_nKBaseCount = static_cast<int32_t>(m_pKBase.size());
}

void CQuorvexApp::LoadLeaderList() {
  std::string text;
  if (!ReadFileToString(DataPath(kLeaderListFile), &text).ok()) return;
  m_hLeaders = ParseLeaderList(text);
  m_nLeaders = static_cast<int32_t>(m_hLeaders.size());
}

void CQuorvexApp::LoadMeasurementSymbols() { measurement_symbols = ReadMeasurementSymbols(DataPath(kFindLibFile)); }

bool CQuorvexApp::LoadFindList(CheckKind kind) {
  find_keywords.clear();
  if (kind == CheckKind::FindAllInPage) {
    // Cut at a character boundary, because half of a two-byte GBK character would corrupt the
    // keyword. An empty text leaves the list empty and still counts as success.
    if (!m_szFindAllText.empty()) find_keywords.emplace_back(gbk::CutToBoundary(m_szFindAllText, kMaxKeywordBytes));
    return true;
  }
  return ReadKeywordList(m_strFindListFile, &find_keywords).ok();
}

CheckerSettings CQuorvexApp::CurrentCheckerSettings() const {
  CheckerSettings s;
  s.checkKind = m_nCheckKind;
  s.optionChkChar = m_bOptionChkChar;
  s.optionLeaderSort = m_bOptionLeaderSort;
  s.findAllMark = m_bFindAllMark;
  s.lexicon.chkEng = m_bOptionChkEng;
  s.lexicon.userErr = m_bOptionUserErr;
  s.lexicon.checkSpeed = m_nCheckSpeed;
  s.lexicon.rname = m_bOptionRname;
  s.lexicon.rdm = m_bOptionRdm;
  s.lexicon.leader = m_bOptionLeader;
  s.lexicon.profType = m_nProfType;
  s.lexicon.userLib = m_szUserLib;
  return s;
}

void CQuorvexApp::ResetLeaderPositions() {
  for (LeaderEntry& e : m_hLeaders) e.nFirstPos = -1;
}

std::vector<std::string> CQuorvexApp::LeaderNames() const {
  std::vector<std::string> names;
  for (const LeaderEntry& e : m_hLeaders) names.push_back(e.szName);
  return names;
}

std::vector<MarkRecord>* CQuorvexApp::StructureMarks() {
  // The pointer form of any_cast gives null both for an empty holder and for one holding another
  // type; in either case the content is replaced by a new empty table.
  auto* table = std::any_cast<std::vector<MarkRecord>>(&m_hTitleMarks);
  if (!table) {
    m_hTitleMarks = std::vector<MarkRecord>();
    table = std::any_cast<std::vector<MarkRecord>>(&m_hTitleMarks);
  }
  // Counted at the time of the call: marks added later through the returned pointer show in
  // m_nTitleMarks only after the next call. The pointer is valid until m_hTitleMarks is reset or
  // reassigned, as ExitInstance does.
  m_nTitleMarks = static_cast<int32_t>(table->size());
  return table;
}

// The namespace qualifier is needed; without it the member would call itself without end.
bool CQuorvexApp::IsPageFile(const std::string& path) { return quorvex::IsPageFile(path); }

int CQuorvexApp::CheckModeIndex() const { return std::clamp(m_nCheckMode, 0, kCheckModeCount - 1); }
int CQuorvexApp::CheckSpeedIndex() const { return std::clamp(m_nCheckSpeed, 0, kCheckSpeedCount - 1); }
int CQuorvexApp::PrintFontSizeIndex() const { return std::clamp(m_nPrintFontSize, 0, kPrintFontSizeCount - 1); }
PrintOptions CQuorvexApp::LoadPrintOptions() const {
  return PrintOptions{m_bPrintColor, m_bPrintCollate, m_nPrintFontSize, m_nPrintScale};
}

void CQuorvexApp::StorePrintOptions(const PrintOptions& options) {
  m_bPrintColor = options.color;
  m_bPrintCollate = options.collate;
  m_nPrintFontSize = options.font_size;
  m_nPrintScale = options.scale;
}

// The initial interval of 0 gives 1 minute, and 500 gives 120.
int CQuorvexApp::AutoSaveMinutes() const { return std::clamp(m_nSaveSpace, 1, 120); }

std::string CQuorvexApp::UserLibPath() const {
  // Lower case and forward slashes serve the comparison only; the path is resolved from the field
  // as stored.
  std::string stored = AsciiLower(m_szUserLib);
  for (char& c : stored) {
    if (c == '\\') c = '/';
  }
  static const std::string kNone = "/apr/user.xxx";
  // The length test keeps the subtraction from wrapping on a short path. "C:\X\APR\USER.XXX"
  // becomes "c:/x/apr/user.xxx" and so gives "".
  if (stored.empty() || (stored.size() >= kNone.size() &&
                         stored.compare(stored.size() - kNone.size(), kNone.size(), kNone) == 0)) {
    return "";
  }
  return ResolveStoredPath(m_szAppDir, m_szUserLib);
}

std::string CQuorvexApp::FindDirPath() const {
  if (m_szFindDir.empty() || IsBareDrive(m_szFindDir)) return HomeFolder(m_szAppDir);
  return ResolveStoredPath(m_szAppDir, m_szFindDir);
}

std::string CQuorvexApp::CurrentDirPath() const {
  // An empty setting stays empty here, whereas FindDirPath turns it into the home folder.
  if (m_szCurrentDir.empty()) return "";
  if (IsBareDrive(m_szCurrentDir)) return HomeFolder(m_szAppDir);
  return ResolveStoredPath(m_szAppDir, m_szCurrentDir);
}

}  // namespace quorvex
