/*
 * Joins page files of one kind by collecting their cells in memory and writing them in one go at
 * the end, so a refused input leaves the output untouched. FindMergeCut gives the end of each
 * input's data, and MergePageFiles keeps only the first input's header.
 */
#include "page/page_merge.h"

#include <filesystem>
#include <system_error>

#include "page/page_file.h"
#include "platform/coding.h"
#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {

namespace {
constexpr size_t kCellBytes = 4;
constexpr size_t kCutProbes = 10;
constexpr uint16_t kDataEndWord = 0x8005;

uint16_t WordAt(std::string_view bytes, size_t offset) {
  return DecodeU16(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}
}  // namespace

// An output that does not exist yet counts as a different file, since an error from the lookup
// yields false.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

size_t FindMergeCut(std::string_view bytes, size_t header_bytes) {
  if (bytes.size() < 2) return bytes.size();
  // The last cell whose first word is inside the file.
  size_t cell = (bytes.size() - 2) / kCellBytes * kCellBytes;
  // A 70-byte file is probed from (70 - 2) / 4 * 4 = 68 downwards; with a 64-byte header only
  // offsets 68 and 64 are tried.
  for (size_t probe = 0; probe < kCutProbes && cell >= header_bytes; ++probe) {
    if (WordAt(bytes, cell) == kDataEndWord) return cell;
    // The offset is unsigned: stepping below 0 would wrap to a huge value that still passes the
    // loop test.
    if (cell < kCellBytes) break;
    cell -= kCellBytes;
  }
  return bytes.size();
}

std::string MergedFileName(std::string_view first_input) {
  return StripExtension(first_input) + "_hb" + FileExtension(first_input);
}

Status MergePageFiles(const std::vector<std::string>& inputs, const std::string& output) {
  if (inputs.empty()) return Status::Error("no files to merge into " + output);
  for (const std::string& input : inputs) {
    if (SameFile(input, output)) {
      return Status::Error("cannot merge into " + output + ": it is one of the files merged");
    }
  }
  std::string merged;
  PageFileKind first_kind = kNotAPageFile;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string& input = inputs[i];
    std::string bytes;
    Status read = ReadFileToString(input, &bytes);
    if (!read.ok()) return read;
    PageFileKind kind = DetectFileKind(bytes, input);
    if (kind == kNotAPageFile) return Status::Error("cannot merge " + input + ": not a page file");
    if (i == 0) first_kind = kind;
    if (kind != first_kind) {
      return Status::Error("cannot merge " + input + ": its kind differs from " + inputs[0]);
    }
    size_t header = static_cast<size_t>(GetHeaderSize(kind));
    // In a further input shorter than its header, from would lie behind cut and cut - from would
    // wrap.
    if (bytes.size() < header) {
      return Status::Error("cannot merge " + input + ": shorter than its header");
    }
    size_t cut = FindMergeCut(bytes, header);
    size_t from = i == 0 ? 0 : header;
    merged.append(bytes, from, cut - from);
    // A 70-byte input without DataEnd and with a 64-byte header adds 6 bytes; partial is 2, so two
    // zeros complete the cell.
    size_t partial = (cut - from) % kCellBytes;
    if (partial != 0) merged.append(kCellBytes - partial, '\0');
  }
  merged.append(kDataEndCell, sizeof kDataEndCell);
  return WriteFileAtomically(output, merged);
}

std::string MergeDoneText(std::string_view output) {
  return "合并文件 " + std::string(output) + " 已经生成!";
}

}  // namespace quorvex
