#pragma once

/// The catalogue on show, which every view refers to by position.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/identity_maps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

/// The kind that "Filme", "Série" or "Canal" names, exactly.
std::optional<ItemKind> kind_of_type_word(std::string_view word);

/// "movie" or "series", as requests, signals and stores say it.
std::string_view content_type_of(ItemKind kind);

/// What stands in while no source is open.
Catalog demonstration_catalog();

/// A source's records and what finds them.
struct OpenSource {
    Catalog catalog = demonstration_catalog();
    IdentityMaps identities;
    std::string fingerprint; ///< Keys the source's favourites, history and caches.
};

class CatalogState {
public:
    /// Grows with each catalogue. A position, or an answer about one, is good only within its generation.
    std::uint64_t generation() const { return generation_; }
    /// Grows with each catalogue and each record replaced: what was derived from the catalogue at one
    /// revision holds while it stays the same.
    std::uint64_t revision() const { return revision_; }
    const Catalog& catalog() const { return source_.catalog; }
    const IdentityMaps& identities() const { return source_.identities; }
    /// Empty while no source is open.
    const std::string& fingerprint() const { return source_.fingerprint; }
    /// Only Xtream providers can be asked for details.
    bool has_provider_details() const { return catalog().source_type == "xtream"; }

    const CatalogItem& item(Position position) const { return catalog().item(position); }
    bool is_adult(Position position) const { return catalog().facts(position).adult; }

    std::optional<Position> find(ItemKind kind, std::string_view identity) const;
    /// The same, with the kind given as its type word.
    std::optional<Position> find(std::string_view type, std::string_view identity) const;
    std::optional<Position> find_series_by_provider_id(std::string_view provider_id) const;

    /// Starts a new generation and hands back the former source.
    [[nodiscard]] OpenSource open(OpenSource source);

    /// Tells no view: that is CardUpdater's work.
    void replace(Position position, CatalogItem item);

private:
    OpenSource source_;
    std::uint64_t generation_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace vesko
