#pragma once

/// The two rows of titles that were begun and not finished, the last watched first.

#include "vesko_play/controllers/catalog/card_presenter.h"

#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// Adult titles are never listed. Its callers change the history first, and announce the change themselves.
class ContinueWatching {
public:
    ContinueWatching(const CatalogState& state, const WatchHistory& history, const CardPresenter& presenter)
        : state_(state), history_(history), presenter_(presenter)
    {}

    /// Makes both rows from the whole history. Returns whether one of them changed.
    bool rebuild();
    /// Moves the title of `key` to the head of its row, or out of it. Returns whether the row changed.
    bool update(std::string_view key);

    /// Every film, one version of each work first.
    QVariantList movies() const;
    /// One version of each work.
    QVariantList series() const;
    /// Films, then series.
    QVariantList all() const;
    /// The titles of `all`.
    std::vector<Position> positions() const;

private:
    struct Entry {
        ShownCard card;
        std::string key; ///< Of the film, or of the episode to go on with.
        ProgressRecord record;

        Position position() const { return *card.position(); }
        /// Whether the interface could tell them apart.
        bool operator==(const Entry& other) const;
    };
    using Row = std::vector<Entry>;
    using View = std::vector<const Entry*>;

    std::optional<Position> listable(ItemKind kind, std::optional<std::string_view> identity) const;
    std::optional<Entry> series_entry(Position series, std::string_view preferred_key) const;
    static bool move_to_head(Row& row, Position title, std::optional<Entry> entry);

    OrganizedVersions<const Entry*> by_work(const View& entries) const;
    View one_series_per_work() const;
    View all_entries() const;
    static View view_of(const Row& row);
    QVariantList draw(const View& entries) const;
    QVariantMap draw(const Entry& entry) const;

    const CatalogState& state_;
    const WatchHistory& history_;
    const CardPresenter& presenter_;
    Row movies_;
    Row series_;
};

} // namespace vesko
