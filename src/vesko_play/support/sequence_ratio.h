#pragma once

/// How alike two texts are, by the blocks of characters that they share.

#include <string_view>

namespace vesko {

/// Finds the longest common block, then does the same on each side of it, and gives twice the matched length
/// over the total length, in code points: 0.0 to 1.0, and 1.0 for two empty texts.
///
/// The order of the arguments matters, because of equally long blocks the earliest in `first` wins. When
/// `second` has 200 characters or more, those that fill over a hundredth of it only lengthen other blocks.
double sequence_ratio(std::string_view first, std::string_view second);

} // namespace vesko
