#pragma once

/// Finds the title that an identifier of its former name stood for, once the provider has renamed it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vesko {

/// A rename changes the title's slug and keeps its kind and the digest of the provider's identity. A digest
/// that several titles share names none of them.
class RenamedTitles {
public:
    /// `place` is where the title stands among those added.
    void add(std::string_view identifier, std::uint32_t place);

    std::optional<std::uint32_t> find(std::string_view former_identifier) const;

    /// With `identifier` of each of `titles`, in one pass.
    template <typename Titles, typename Identifier>
    static RenamedTitles of(const Titles& titles, Identifier identifier)
    {
        RenamedTitles found;
        std::uint32_t place = 0;
        for (const auto& title : titles) {
            found.add(identifier(title), place++);
        }
        return found;
    }

private:
    std::unordered_map<std::string, std::optional<std::uint32_t>> by_key_; ///< nothing where it is shared
};

} // namespace vesko
