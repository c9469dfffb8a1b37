// The book's first page number that the errata table asks for when the page file's first page
// carries none ("输入书稿实际起始页码"): a whole number that the results block's 16-bit start
// page holds, other than 0x70FF (which means "no printed number").
#pragma once

#include <optional>
#include <string_view>

namespace quorvex {

inline constexpr int kMaxStartPage = 32767;

// The number typed (blanks around it allowed), or nullopt for an empty text, letters, 0, a
// negative number, 0x70FF or a number above kMaxStartPage.
std::optional<int> ParseStartPage(std::string_view text);

}  // namespace quorvex
