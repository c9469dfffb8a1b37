/*
 * Makes a uniquely named folder under the system's temporary path and resolves the test's relative
 * names against it by joining strings.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quorvex::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in this buffer, so the path is taken only
  // afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restores the owner's rights on the top folder first, since a test may have removed them and
  // its entries couldn't then be deleted. The error_code overloads report failure without throwing
  // from the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view relative) const { return path_ + "/" + std::string(relative); }

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  std::filesystem::path full = File(relative);
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full.string();
}

std::string TempDir::MakeDir(std::string_view relative) const {
  std::filesystem::create_directories(File(relative));
  return File(relative);
}

}  // namespace quorvex::testing
