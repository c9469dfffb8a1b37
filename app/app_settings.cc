// The 25 settings of the section "EnvDescription": keys, fields and defaults, read at start
// and written at exit in this order.
#include <variant>

#include "app/quorvex_app.h"

namespace quorvex {

namespace {
using IntField = int32_t CQuorvexApp::*;
using BoolField = bool CQuorvexApp::*;
using TextField = std::string CQuorvexApp::*;

// Ties a key to a member of CQuorvexApp. The alternative held by `field` decides which store call
// is used and which of the two defaults applies, so a new row needs only the right member pointer
// and the matching default.
struct Setting {
  const char* key;
  std::variant<IntField, BoolField, TextField> field;
  // Used for integer and bool fields; for a bool, 0 is false and anything else true.
  int32_t default_int;
  // Used for text fields only; the integer and bool rows leave it null.
  const char* default_text;
};

// CurrentFindDir and MoreFindPath share m_szFindDir: the later key wins at start, and both
// are written from the field at exit.
const Setting kSettings[] = {
    {"CheckMode", &CQuorvexApp::m_nCheckMode, 1, nullptr},
    {"CheckSpeed", &CQuorvexApp::m_nCheckSpeed, 1, nullptr},
    {"OptionUserErr", &CQuorvexApp::m_bOptionUserErr, 1, nullptr},
    {"OptionChkEng", &CQuorvexApp::m_bOptionChkEng, 1, nullptr},
    {"OptionChkChar", &CQuorvexApp::m_bOptionChkChar, 1, nullptr},
    {"OptionRname", &CQuorvexApp::m_bOptionRname, 1, nullptr},
    {"OptionRdm", &CQuorvexApp::m_bOptionRdm, 1, nullptr},
    {"OptionLeader", &CQuorvexApp::m_bOptionLeader, 0, nullptr},
    {"OptionLeaderSort", &CQuorvexApp::m_bOptionLeaderSort, 0, nullptr},
    {"CheckDoor", &CQuorvexApp::m_nCheckDoor, 2, nullptr},
    {"UserLib", &CQuorvexApp::m_szUserLib, 0, "c:\\vlqt2000\\apr\\user.xxx"},
    {"ProfType", &CQuorvexApp::m_nProfType, 0, nullptr},
    {"PrintColor", &CQuorvexApp::m_bPrintColor, 0, nullptr},
    {"PrintFontSize", &CQuorvexApp::m_nPrintFontSize, 0, nullptr},
    {"NewQxFontSize", &CQuorvexApp::m_nEditorFontSize, 16, nullptr},
    {"MarkFound", &CQuorvexApp::m_bMarkFound, 0, nullptr},
    {"CurrentDir", &CQuorvexApp::m_szCurrentDir, 0, ""},
    {"CurrentFindDir", &CQuorvexApp::m_szFindDir, 0, ""},
    {"SetTimerFalg", &CQuorvexApp::m_bAutoSave, 0, nullptr},
    {"SaveSpace", &CQuorvexApp::m_nSaveSpace, 10, nullptr},
    {"OpenSample", &CQuorvexApp::m_bOpenSample, 0, nullptr},
    {"UseReport", &CQuorvexApp::m_bUseReport, 0, nullptr},
    {"ShowSampleSynch", &CQuorvexApp::m_bShowSampleSynch, 0, nullptr},
    {"MoreFindPath", &CQuorvexApp::m_szFindDir, 0, "c:\\"},
    {"LocateTruePage", &CQuorvexApp::m_bLocateTruePage, 1, nullptr},
};
// Adding or removing a row stops the build until this count is changed too.
static_assert(std::size(kSettings) == 25);
}  // namespace

// Fills the fields from the store in table order, then corrects the font size, then loads the two
// lists. A field named by two rows is assigned twice, which is why the order of the rows matters.
void CQuorvexApp::LoadSettings(const SettingsStore& store) {
  for (const Setting& s : kSettings) {
    if (const auto* f = std::get_if<IntField>(&s.field)) {
      // get_if gives null unless the variant holds that type, so each row takes exactly one
      // branch.
      this->*(*f) = store.ReadInt(kSettingsSection, s.key, s.default_int);
    } else if (const auto* f = std::get_if<BoolField>(&s.field)) {
      this->*(*f) = store.ReadInt(kSettingsSection, s.key, s.default_int) != 0;
    } else {
      // Only the text type is left here, so std::get cannot throw.
      this->*std::get<TextField>(s.field) = store.ReadString(kSettingsSection, s.key, s.default_text);
    }
  }
  // Only the lower bound is enforced; a large stored size is taken as it is.
  if (m_nEditorFontSize < kMinEditorFontSize) m_nEditorFontSize = kMinEditorFontSize;
  // These run after the loop, when every field of the table has its value.
  LoadUserLibList();
  LoadKnowledgeBase();
}

// Mirrors LoadSettings with the same table, so keys and types agree on both sides. It writes the
// current fields, so a font size raised at load is stored as raised.
void CQuorvexApp::SaveSettings(SettingsStore& store) const {
  for (const Setting& s : kSettings) {
    if (const auto* f = std::get_if<IntField>(&s.field)) {
      store.WriteInt(kSettingsSection, s.key, this->*(*f));
    } else if (const auto* f = std::get_if<BoolField>(&s.field)) {
      // Stored as exactly 1 or 0: a value of 5 loads as true and is written back as 1.
      store.WriteInt(kSettingsSection, s.key, this->*(*f) ? 1 : 0);
    } else {
      store.WriteString(kSettingsSection, s.key, this->*std::get<TextField>(s.field));
    }
  }
}

}  // namespace quorvex
