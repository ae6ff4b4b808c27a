// A batch of renders that differ line by line: both sexes, every species, every age from baby
// to senior, breeds 0 to 9 and the sample creatures by moniker, in varied poses and all three
// output formats. Breeds and ages the sample game lacks send the fallback search down through
// many missing candidates, and species 2 has no files at all.
#pragma once

#include <filesystem>
#include <string>

namespace limbrig::bench {

inline constexpr int kVariedBatchLines = 1000;

// The batch's text, writing its pictures into `output`.
std::string VariedBatchText(const std::filesystem::path& game, const std::filesystem::path& output,
                            int lines = kVariedBatchLines);

}  // namespace limbrig::bench
