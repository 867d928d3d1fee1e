#pragma once

/// Finds the title that an identifier of its former name stood for, once the provider has renamed it.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// A rename changes the title's slug and keeps its kind and the digest of the provider's identity. A digest
/// that several titles share names none of them.
class RenamedTitles {
public:
    std::optional<std::uint32_t> find(std::string_view former_identifier) const;

    /// With `identifier` of each of `titles`, in one pass. Made for whole lists, so it allocates nothing per
    /// title.
    template <typename Titles, typename Identifier>
    static RenamedTitles of(const Titles& titles, Identifier identifier)
    {
        RenamedTitles found;
        found.titles_.reserve(std::size(titles));
        std::uint32_t place = 0;
        for (const auto& title : titles) {
            found.add(identifier(title), place++);
        }
        found.sort();
        return found;
    }

private:
    struct Title {
        std::uint32_t digest = 0;
        std::uint32_t place = 0;
        std::uint32_t prefix = 0; ///< in `prefixes_`
        bool shared = false;
    };

    /// `place` is where the title stands among those added.
    void add(std::string_view identifier, std::uint32_t place);
    void sort();

    std::vector<std::string> prefixes_; ///< a handful: one for each kind of identifier
    std::vector<Title> titles_;         ///< by digest, once sorted
};

} // namespace vesko
