// Type sizes of the page stream, in page units (1/742 inch; 108 units are 10.5 points).
#pragma once

#include <array>
#include <cstdint>

namespace quorvex {

// Page units per inch, and the default character size (10.5 points), also the caret height.
constexpr int kPageUnitsPerInch = 742;
constexpr int kDefaultCharSize = 108;

// The 22 sizes that size indexes of the page stream refer to (index 5 = 108).
inline constexpr std::array<int, 22> TypeSizeTable = {54,  62,  72,  82,  92,  108, 124, 144,
                                                      162, 186, 216, 246, 282, 324, 370, 432,
                                                      494, 576, 648, 740, 864, 988};

// The size of a type-size index; an index above 21 is taken as 21, a negative one as 0.
constexpr int TypeSize(int index) {
  return TypeSizeTable[index < 0 ? 0 : (index > 21 ? 21 : index)];
}

}  // namespace quorvex
