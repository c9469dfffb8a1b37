// Merging page files: several page files joined into one, in a given order. The merged file
// carries the first file's header unchanged; every file's pages follow one another with their
// PageEnd cells, the DataEnd cell that closes each input is dropped, and one DataEnd cell ends
// the result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex {

// The DataEnd cell written behind merged and split data: the words 0x8005 and 0x0000.
inline constexpr char kDataEndCell[4] = {'\x05', '\x80', '\x00', '\x00'};

// Byte offset where a file's page data end for merging: the last of the file's last ten
// cells whose first word is 0x8005 (DataEnd), or the file's length when none is. Only cells
// on the cell grid (byte offsets that are multiples of 4), whose first word lies inside the
// file and that start at or after `header_bytes` are probed, so a header word or a word
// straddling two cells is never taken for a DataEnd.
size_t FindMergeCut(std::string_view bytes, size_t header_bytes);

// The suggested merged name for the first listed file: its path with "_hb" before the
// extension ("/a/book.s2" -> "/a/book_hb.s2").
std::string MergedFileName(std::string_view first_input);

// Writes the merged file `output` from `inputs` in list order, through a temporary file that
// replaces `output` only when complete (a failure leaves `output` as it was). The first input
// is taken from byte 0 (its header included) to its cut, each further input from the end of
// its own header to its cut. A cut that leaves a partial cell (a file length that is no
// multiple of 4 and no DataEnd) is filled up with zero bytes to a whole cell, so that the
// cells of the next input and the closing DataEnd stay on the cell grid.
//
// Refused, before anything is written, with a message naming the file: an empty list, an
// input that cannot be read, is no page file (kind 0xFF) or is shorter than its header,
// inputs of different kinds, and an output that is (through links or another spelling) one
// of the inputs.
Status MergePageFiles(const std::vector<std::string>& inputs, const std::string& output);

// Whether `a` and `b` name one existing file (through links or another spelling).
bool SameFile(const std::string& a, const std::string& b);

// The message shown once the merged file is written: "合并文件 " + name + " 已经生成!".
std::string MergeDoneText(std::string_view output);

}  // namespace quorvex
