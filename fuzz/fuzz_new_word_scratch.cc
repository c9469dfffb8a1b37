// Reads the fuzzer's bytes as the scratch file of a new-word run, as the new-word dialog does:
// the collected words, the candidates at a threshold, and the words kept appended to the
// user lexicon; then writes the words again as a new run would and reads them back.
//
// Input: byte 0 the threshold (signed), the rest the scratch file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_scratch_dir.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/new_word_scratch.h"
#include "proof/new_words.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  if (size == 0 || size > (1 << 15)) return 0;
  const testing::TempDir& dir = fuzzing::ScratchDir();
  const std::string path =
      dir.Write("prewords.tmp", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  const std::vector<std::string> words = NewWordScratch::ReadWords(path);
  Check(words.size() == (size - 1) / NewWordScratch::kRecordBytes);
  for (const std::string& w : words) {
    Check(w.size() < NewWordScratch::kRecordBytes && w.find('\0') == std::string::npos);
  }
  const std::vector<std::string> candidates = SelectNewWordCandidates(words, static_cast<int8_t>(data[0]));
  Check(candidates.size() <= words.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    Check(ListHoldsWord(words, candidates[i]));
    Check(!ListHoldsWord(std::vector<std::string>(candidates.begin(), candidates.begin() + i), candidates[i]));
  }

  // The kept words go to the end of the user lexicon; what it held stays in front.
  const std::string old_content = "\xBE\xAD\xBC\xC3\r\nlast line without its end";
  const std::string user_lib = dir.Write("user.lib", old_content);
  Status status;
  Check(AppendToUserLib(user_lib, candidates, &status) == UserLibAppend::Appended);
  std::string content;
  Check(ReadFileToString(user_lib, &content).ok());
  std::string expected = old_content + "\r\n";
  for (const std::string& w : candidates) expected += w + "\r\n";
  Check(content == expected);

  // A run writes each word cut to a whole character; reading gives those words back.
  NewWordScratch scratch;
  Check(scratch.Create().ok());
  for (const std::string& w : words) Check(scratch.Append(w).ok());
  scratch.Close();
  const std::vector<std::string> again = NewWordScratch::ReadWords(scratch.path());
  NewWordScratch::Remove(scratch.path());
  Check(again.size() == words.size());
  for (size_t i = 0; i < words.size(); ++i) Check(words[i].compare(0, again[i].size(), again[i]) == 0);
  return 0;
}
