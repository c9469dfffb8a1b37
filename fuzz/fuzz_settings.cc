// Reads the fuzzer's bytes as the settings file: the 25 settings and the recent-file list are
// read at start, the bounded accessors are asked, and the exit writes them to a new file. The
// settings read back from that file must be the ones that were written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "app/quorvex_app.h"
#include "platform/file_io.h"
#include "platform/settings_ini.h"
#include "fuzz/fuzz_scratch_dir.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Everything written to it, by section and key.
class MemoryStore : public quorvex::SettingsStore {
 public:
  std::optional<int32_t> ReadInt(std::string_view, std::string_view) const override { return std::nullopt; }
  std::optional<std::string> ReadString(std::string_view, std::string_view) const override { return std::nullopt; }
  void WriteInt(std::string_view s, std::string_view k, int32_t v) override { values[Key(s, k)] = std::to_string(v); }
  void WriteString(std::string_view s, std::string_view k, std::string_view v) override {
    values[Key(s, k)] = "text:" + std::string(v);
  }
  void Remove(std::string_view s, std::string_view k) override { values.erase(Key(s, k)); }
  quorvex::Status Flush() override { return quorvex::Status::Ok(); }
  std::map<std::pair<std::string, std::string>, std::string> values;

 private:
  static std::pair<std::string, std::string> Key(std::string_view s, std::string_view k) {
    return {std::string(s), std::string(k)};
  }
};

MemoryStore Written(const quorvex::CQuorvexApp& app) {
  MemoryStore out;
  app.SaveSettings(out);
  app.recent_files.Save(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  static testing::TempDir* dir = &fuzzing::ScratchDir();
  static const std::string folder = dir->MakeDir("program");
  const std::string in_path = dir->Write("in.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string out_path = dir->File("out.ini");
  ::unlink(out_path.c_str());

  CQuorvexApp app(folder);
  {
    IniSettingsStore in(in_path);
    app.InitFromSettings(in);
  }
  Check(app.m_nEditorFontSize >= kMinEditorFontSize);
  Check(app.CheckModeIndex() >= 0 && app.CheckModeIndex() < kCheckModeCount);
  Check(app.CheckSpeedIndex() >= 0 && app.CheckSpeedIndex() < kCheckSpeedCount);
  Check(app.PrintFontSizeIndex() >= 0 && app.PrintFontSizeIndex() < kPrintFontSizeCount);
  Check(app.AutoSaveMinutes() >= 1 && app.AutoSaveMinutes() <= 120);
  Check(static_cast<int>(app.recent_files.entries().size()) <= app.recent_files.size());
  (void)app.UserLibPath();
  (void)app.FindDirPath();
  (void)app.CurrentDirPath();

  const MemoryStore before = Written(app);
  {
    IniSettingsStore out(out_path);
    Check(app.ExitInstance(out).ok());
  }
  CQuorvexApp again(folder);
  IniSettingsStore reread(out_path);
  Check(reread.readable());
  again.InitFromSettings(reread);
  Check(Written(again).values == before.values);
  return 0;
}
