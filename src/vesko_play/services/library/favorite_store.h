#pragma once

/// The favourites of every source, in one SQLite file that holds what a card shows and no address.

#include "vesko_play/support/value.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

/// Identified by `id` and `type` together.
struct Favorite {
    std::string id;
    std::string title;
    std::string type; ///< "Filme", "Série" or "Canal"
    std::string meta{};
    std::string badge{};
    std::string accent{};
    std::string shade{};

    friend bool operator==(const Favorite&, const Favorite&) = default;
};

using Favorites = std::vector<Favorite>;

/// A favourite's former identifier and its present one.
struct FavoriteRename {
    std::string type;
    std::string former_id;
    std::string id;
};

/// The keys of a favourite, in their stored order.
inline constexpr std::array<std::pair<std::string_view, std::string Favorite::*>, 7> FAVORITE_FIELDS{{
    {"id", &Favorite::id},
    {"title", &Favorite::title},
    {"type", &Favorite::type},
    {"meta", &Favorite::meta},
    {"badge", &Favorite::badge},
    {"accent", &Favorite::accent},
    {"shade", &Favorite::shade},
}};

/// The text form of each of `FAVORITE_FIELDS`; every other key is left behind.
Favorite favorite_from_json(const Json& object);

/// Usable from any thread. With a blank fingerprint nothing is read or stored. Writes throw
/// `sqlite::DatabaseError` and then change nothing.
class FavoriteStore {
public:
    static constexpr std::string_view FILE_NAME = "favorites.sqlite3";

    /// Nothing is opened or created yet.
    explicit FavoriteStore(std::filesystem::path file);

    /// A list that cannot be read comes back empty.
    Favorites load_source(std::string_view source_fingerprint) const;

    /// Throws where `load_source` gives up, for callers that would take an empty list for a removal.
    Favorites read_source(std::string_view source_fingerprint) const;

    /// Replaces the whole list, and returns it as stored.
    Favorites save_source(std::string_view source_fingerprint, Favorites items) const;

    /// Like `save_source`, for a list that the user made out of `shown`: what a sync has added to the store
    /// or removed from it since `shown` was read stays added or removed. `shown` holds the present
    /// identifiers of `renames`, which the store may not have taken yet: where `renamed_at` is given, only
    /// while `revision()` is still that, since any write after it stored the present identifiers. Applied
    /// twice, the renames of two favourites that swap identifiers would swap them back.
    Favorites save_edit(std::string_view source_fingerprint, const Favorites& shown, Favorites edited,
                        const std::vector<FavoriteRename>& renames = {},
                        std::optional<std::uint64_t> renamed_at = std::nullopt) const;

    /// Gives each favourite named in `renames` its present identifier, as `renamed` does. Returns the list as
    /// stored.
    Favorites rename(std::string_view source_fingerprint, const std::vector<FavoriteRename>& renames) const;

    void clear_source(std::string_view source_fingerprint) const;

    /// Grows with every write begun on this store, before its change is made. A list read after the revision
    /// was taken is still the stored one while the revision stays the same.
    std::uint64_t revision() const { return revision_; }

    /// Changes when the file is lost and made anew, which tells that apart from the removal of every entry.
    std::string file_token() const;

    /// Trims every text, and drops repetitions and favourites without `id`, `title` or `type`.
    static Favorites sanitize_items(Favorites items);

    /// `items` with each favourite named in `renames` under its present identifier, all at once, as
    /// `moves_made_together` makes them: where the list holds the present one already and it stays, both
    /// stay as they are.
    static Favorites renamed(Favorites items, const std::vector<FavoriteRename>& renames);

private:
    std::filesystem::path path_;
    mutable std::atomic<std::uint64_t> revision_ = 0;
};

} // namespace vesko
