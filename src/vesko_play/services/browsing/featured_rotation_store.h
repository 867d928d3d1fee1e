#pragma once

/// Remembers which title was featured last, so that each opening of a list features the next one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesko {

/// Stores identifiers only. Each call has a connection of its own, so any thread may call.
class FeaturedRotationStore {
public:
    /// The file and its folder are created by the first choice that is stored.
    explicit FeaturedRotationStore(std::filesystem::path path);

    /// The place of the candidate after the one chosen last time for this source and content type ("movie" or
    /// "series"), wrapping round; nothing without candidates. The first one stands in when the last choice is
    /// gone, when a candidate has no identifier and when the database fails.
    [[nodiscard]] std::optional<std::size_t> choose_next(std::string_view source_fingerprint,
                                                         std::string_view content_type,
                                                         std::span<const std::string> candidate_ids) const;

private:
    [[nodiscard]] std::size_t advance(std::string_view source_fingerprint, std::string_view content_type,
                                      std::span<const std::string> candidate_ids) const;

    std::filesystem::path path_;
};

} // namespace vesko
