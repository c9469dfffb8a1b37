// CQuorvexApp: the one application object. It holds the program's settings, the kind of the
// current check run and its shared tables, the print and find options, the program folder, the
// edition text and the data lists (user lexicons, knowledge base, leaders), and loads and
// saves them. The window side of start-up and shut-down is QuorvexShell (app/ui/).
//
// Every subsystem reaches the running object through CQuorvexApp::Running() and reads and
// writes its fields directly; fields keep the names their users know.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "app/knowledge_base.h"
#include "app/leader_list.h"
#include "app/recent_files.h"
#include "app/user_lib_list.h"
#include "document/document_host.h"
#include "page/print_options.h"
#include "platform/settings_store.h"
#include "platform/status.h"
#include "proof/new_words_host.h"
#include "proof/proof_checker.h"

namespace quorvex {

// Where the settings live: the organisation's and the application's names, and the section.
inline constexpr const char* kSettingsOrganisation = "ZAZedez";
inline constexpr const char* kSettingsApplication = "Quorvex";
inline constexpr const char* kSettingsSection = "EnvDescription";

// Data files of the program folder, in the spelling the program has always used; resolved
// without regard to case through ResolveDataPath.
inline constexpr const char* kUserLibListFile = "_usr_add.";
inline constexpr const char* kKnowledgeBaseFile = "CZ\\KBASE.DEF";
inline constexpr const char* kLeaderListFile = "apr\\leader.str";
inline constexpr const char* kEditionFile = "prof\\prof.ver";

// Sizes of the tables that settings index (see the bounded accessors below).
inline constexpr int kCheckModeCount = 2;       // 0 walk from error to error, 1 continuous run
inline constexpr int kCheckSpeedCount = 3;      // 快速, 一般, 严格
inline constexpr int kMinEditorFontSize = 12;

class CQuorvexApp : public DocumentHost, public CheckerHost, public NewWordsHost, public PrintOptionsHost {
 public:
  // Sets the construction values, takes `program_folder` (absolute) as m_szAppDir and reads
  // the edition line from prof\prof.ver there.
  explicit CQuorvexApp(std::string program_folder);
  ~CQuorvexApp() override;
  CQuorvexApp(const CQuorvexApp&) = delete;
  CQuorvexApp& operator=(const CQuorvexApp&) = delete;

  // The running application object, or nullptr before it is registered (tests register
  // their own). Not owned.
  static CQuorvexApp* Running();
  static void SetRunning(CQuorvexApp* app);

  // Start-up, the part that needs no window: the recent-file list and LoadSettings.
  void InitFromSettings(const SettingsStore& store);
  // The 25 settings (missing or unreadable values take their defaults), then
  // LoadUserLibList and LoadKnowledgeBase.
  void LoadSettings(const SettingsStore& store);
  // Writes the 25 settings into `store` (not flushed).
  void SaveSettings(SettingsStore& store) const;
  // Shut-down: settings and recent files written and flushed, the user-lexicon list saved,
  // the run tables and the shared lists freed. Failures are returned, never shown.
  Status ExitInstance(SettingsStore& store);

  // _usr_add. into m_nUserLibInUse and m_userLibs; a missing file gives an empty list, and so
  // does one that is there but cannot be read, which is then kept as it is (see below).
  void LoadUserLibList();
  // m_nUserLibInUse and m_userLibs into _usr_add.; the old file stays on any failure. Refused
  // when the last LoadUserLibList found a file it could not read: the list in memory did not
  // come from it, and writing it would lose what the file holds.
  Status SaveUserLibList() const;
  // CZ\KBASE.DEF into m_pKBase and m_nKBaseCount; a missing file keeps what was held.
  void LoadKnowledgeBase();
  // apr\leader.str into m_hLeaders and m_nLeaders; a missing file keeps what was held.
  void LoadLeaderList();
  void ResetLeaderPositions() override;
  std::vector<std::string> LeaderNames() const override;
  // cz\find.lib deciphered into measurement_symbols; a missing file gives none, silently.
  void LoadMeasurementSymbols();
  // The search strings of a run of `kind` into find_keywords: the lines of the keyword-list
  // file m_strFindListFile for a batch find, m_szFindAllText alone for a find-all. False (the
  // list emptied) when the keyword-list file cannot be read.
  bool LoadFindList(CheckKind kind);
  std::vector<std::string> MeasurementSymbols() const override { return measurement_symbols; }
  std::vector<std::string> FindKeywords() const override { return find_keywords; }
  // The std::vector<MarkRecord> in m_hTitleMarks, made when it holds nothing.
  std::vector<MarkRecord>* StructureMarks() override;

  // What documents and checkers read of these settings (m_bOpenSample, m_bUseReport; the
  // run's kind and options as they stand now) and the recent-file list they add to.
  bool OpenSourceAtStart() const override { return m_bOpenSample; }
  bool UseReportAtStart() const override { return m_bUseReport; }
  void AddRecentFile(const std::string& path) override { recent_files.Add(path); }
  CheckerSettings CurrentCheckerSettings() const override;
  int32_t& NewWordThreshold() override { return m_nCheckDoor; }
  // The print dialog's lasting choices: m_bPrintColor, m_bPrintCollate, m_nPrintFontSize and
  // m_nPrintScale.
  PrintOptions LoadPrintOptions() const override;
  void StorePrintOptions(const PrintOptions& options) override;

  // True when the file opens and its first little-endian 16-bit word is a page-file magic
  // word (quorvex::IsPageFile, page/page_file.h).
  static bool IsPageFile(const std::string& path);

  // Full path of a data file named in the Windows manner relative to the program folder.
  std::string DataPath(const std::string& relative) const override;

  // Settings bounded where they index a table; the stored values stay as they were read.
  int CheckModeIndex() const;      // 0 .. kCheckModeCount - 1
  int CheckSpeedIndex() const;     // 0 .. kCheckSpeedCount - 1
  int PrintFontSizeIndex() const;  // 0 .. kPrintFontSizeCount - 1
  int AutoSaveMinutes() const;     // m_nSaveSpace within 1 .. 120
  // The user lexicon in use as a path of this system, or "" when none is (the stored path
  // ends in apr\user.xxx).
  std::string UserLibPath() const;
  // Folders and files of the stored settings as paths of this system; a bare drive ("c:\")
  // names the user's home folder.
  std::string FindDirPath() const;
  std::string CurrentDirPath() const;

  // --- fields, in the order the rest of the system knows them ---------------------------
  int32_t m_nCheckMode = 0;
  int32_t m_nCheckSpeed = 0;
  bool m_bOptionUserErr = false;
  bool m_bOptionChkEng = false;
  bool m_bOptionChkChar = false;
  bool m_bOptionRname = false;
  bool m_bOptionRdm = false;
  bool m_bOptionLeader = false;
  bool m_bOptionLeaderSort = false;
  int32_t m_nCheckDoor = 0;
  std::string m_szUserLib;  // full path of the user lexicon in use, as stored
  int32_t m_nProfType = 0;
  std::string m_szAppDir;      // program folder, absolute; every data path is built on it
  std::string m_szCurrentDir;  // folder of the last File/Open
  bool m_bRepaintPending = false;
  std::string m_szFindDir;  // settings CurrentFindDir and MoreFindPath: last keyword-list file
  CUserLibArray m_userLibs;
  int32_t m_nUserLibInUse = -1;  // index into m_userLibs, -1 for none
  uint16_t m_nCheckKind = 0;     // CheckKind of the current run
  std::string m_szEditionText;   // GBK edition line, at most 255 bytes
  // The run and batch state lives in the run controller (proof/run_controller.h).
  bool m_bPrintColor = false;
  bool m_bPrintCollate = false;
  int32_t m_nPrintFontSize = 6;  // index into the print font-size list
  int32_t m_nPrintScale = 3;     // index into the page-print scale list
  bool m_bPrintAborted = false;
  bool m_bPrintingPages = false;
  bool m_bMarkFound = false;
  bool m_bFindMarkWords = false;
  bool m_bFindWritePosFile = false;
  std::string m_strPosFile;
  std::string m_strFindListFile;
  bool m_bFindAllMark = true;
  std::string m_szFindAllText;  // GBK, at most 1023 bytes
  bool m_bFindUseRealPage = false;
  std::vector<std::string> measurement_symbols;  // of cz\find.lib, read at the start of a run
  std::vector<std::string> find_keywords;        // of the batch find or find-all under way
  bool m_bLocateTruePage = false;
  int32_t m_nKBaseCount = 0;                 // == m_pKBase.size(), 0 to 50
  std::vector<KnowledgeBaseEntry> m_pKBase;  // the knowledge-base menu's entries
  int32_t m_nEditorFontSize = 16;            // source-editor font height
  bool m_bAutoSave = false;
  int32_t m_nSaveSpace = 0;  // auto-save interval in minutes
  // Marks collected by the contents and title checks; the owner of those checks decides
  // the record type it holds. Empty when none.
  std::any m_hTitleMarks;
  int32_t m_nTitleMarks = 0;
  std::vector<LeaderEntry> m_hLeaders;  // the leader table, in expected order
  int32_t m_nLeaders = 0;               // == m_hLeaders.size()
  bool m_bOpenSample = false;
  bool m_bUseReport = false;
  bool m_bShowSampleSynch = false;
  // Find-in-page dialogs open (several windows may each have one); while any is, no page file
  // opens and no check run starts.
  int32_t m_nFindDlgOpen = 0;

  // The File menu's recent-file list, loaded at start and saved at exit with the settings.
  RecentFileList recent_files;

 private:
  bool user_lib_list_unread_ = false;  // _usr_add. was there but could not be read
};

}  // namespace quorvex
