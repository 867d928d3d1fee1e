#include "vesko_play/services/providers/m3u_catalog.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/support/first_of_equal.h"
#include "vesko_play/support/parallel.h"
#include "vesko_play/support/text_map.h"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vesko::m3u {
namespace {

constexpr std::size_t PIECE_BYTES = std::size_t{512} * 1024;
constexpr std::size_t SERIES_PER_BLOCK = 256;

/// What one stretch of the playlist holds.
struct Piece {
    std::vector<Draft> movies;
    std::vector<Draft> channels;
    /// The three run in step. A series may go on in later pieces.
    std::vector<Draft> series;
    std::vector<std::string> series_keys;
    std::vector<std::vector<EpisodeItem>> episodes;
};

class PieceReader {
public:
    explicit PieceReader(Origin origin) : builder_(origin) {}

    Piece read(std::string_view content) &&
    {
        Scanner scanner(content);
        while (const std::optional<M3UEntry> entry = scanner.next()) {
            switch (classify(*entry)) {
            case EntryKind::Series:
                add_episode(*entry);
                break;
            case EntryKind::Movie:
                piece_.movies.push_back(builder_.movie_item(*entry));
                break;
            case EntryKind::Channel:
                piece_.channels.push_back(builder_.channel_item(*entry));
                break;
            }
        }
        return std::move(piece_);
    }

private:
    void add_episode(const M3UEntry& entry)
    {
        const EpisodeIdentity identity = episode_identity(entry.title);
        const auto [known, is_new] = series_indexes_.try_emplace(
            normalize_text(fmt::format("{}:{}", entry.group, identity.series_title)), piece_.series.size());
        if (is_new) {
            piece_.series.push_back(builder_.series_item(entry, identity.series_title));
            piece_.series_keys.push_back(known->first);
            piece_.episodes.emplace_back();
        }
        piece_.episodes[known->second].push_back(builder_.episode_item(entry, identity));
    }

    ItemBuilder builder_;
    Piece piece_;
    std::unordered_map<std::string, std::size_t> series_indexes_;
};

/// A list in which the first item keeps its id and a later namesake gets another, since an id is what opens
/// an item.
class DistinctItems {
public:
    /// `first_holders` gives, for each draft to come in order, the first of them of the same identity.
    DistinctItems(std::string_view kind, std::vector<std::uint32_t> first_holders)
        : kind_(kind), first_holders_(std::move(first_holders)), holders_(first_holders_.size())
    {
        items_.reserve(first_holders_.size());
        taken_.reserve(first_holders_.size());
    }

    void add(Draft draft)
    {
        const std::uint32_t first_holder = first_holders_[items_.size()];
        ++holders_[first_holder];
        CatalogItem& item = items_.emplace_back(std::move(draft.item));
        if (claim(item.id)) {
            known_by_identity_.emplace_back(items_.size() - 1, first_holder);
            return;
        }
        const std::string identity = fmt::format("{}|{}", draft.identity, draft.distinction);
        item.id = stable_identifier(kind_, identity, item.title);
        // A film's or channel's address names its stream, unless the identity was the address already: then
        // this is the second entry at it, known by its place among them. A series' group names nothing of its
        // own.
        if (kind_ != "series") {
            item.loose_identity = draft.identity == draft.distinction ? Flag(true) : Flag();
        }
        // Entries that are equal in that too are numbered, by their place among them.
        while (!claim(item.id)) {
            item.id =
                stable_identifier(kind_, fmt::format("{}|{}", identity, ++repeats_[identity]), item.title);
            item.loose_identity = true;
        }
    }

    /// An id of a guide id, an address or a series' title alone names the entry that no other one shares
    /// it with; of several, it names only the first of them, which is a place among them.
    std::vector<CatalogItem> take() &&
    {
        for (const auto& [index, first_holder] : known_by_identity_) {
            items_[index].loose_identity = holders_[first_holder] > 1 ? Flag(true) : Flag();
        }
        return std::move(items_);
    }

private:
    bool claim(const SharedText& id) { return taken_.insert(id).second; }

    std::string_view kind_;
    std::vector<CatalogItem> items_;
    std::unordered_set<SharedText, TextHash> taken_;
    std::unordered_map<std::string, int> repeats_;
    std::vector<std::uint32_t> first_holders_;
    std::vector<int> holders_; ///< at the first entry of each identity, how many entries carry it
    /// The entries that kept the id of their identity, and the first entry of it.
    std::vector<std::pair<std::size_t, std::uint32_t>> known_by_identity_;
};

std::vector<CatalogItem> join_items(std::span<Piece> pieces, std::vector<Draft> Piece::*list,
                                    std::string_view kind)
{
    std::vector<const Draft*> drafts;
    for (const Piece& piece : pieces) {
        for (const Draft& draft : piece.*list) {
            drafts.push_back(&draft);
        }
    }
    DistinctItems items(kind, first_of_equal(drafts.size(), [&](std::size_t index) -> std::string_view {
                            return drafts[index]->identity;
                        }));
    drafts = {};
    for (Piece& piece : pieces) {
        for (Draft& draft : std::exchange(piece.*list, {})) {
            items.add(std::move(draft));
        }
    }
    return std::move(items).take();
}

std::vector<SeriesItem> join_series(std::span<Piece> pieces)
{
    std::unordered_map<std::string_view, std::size_t> indexes;
    std::vector<std::vector<EpisodeItem>> episodes;
    for (Piece& piece : pieces) {
        std::vector<Draft> opened_here;
        for (std::size_t at = 0; at < piece.series.size(); ++at) {
            const auto [known, is_new] = indexes.try_emplace(piece.series_keys[at], episodes.size());
            std::vector<EpisodeItem> more = std::move(piece.episodes[at]);
            if (is_new) {
                opened_here.push_back(std::move(piece.series[at]));
                episodes.push_back(std::move(more));
            } else {
                std::ranges::move(more, std::back_inserter(episodes[known->second]));
            }
        }
        piece.series = std::move(opened_here);
    }

    std::vector<SeriesItem> series = join_items(pieces, &Piece::series, "series");
    parallel_for(series.size(), SERIES_PER_BLOCK, [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index) {
            episodes[index].shrink_to_fit();
            set_episodes(series[index], std::move(episodes[index]));
        }
    });
    return series;
}

} // namespace

CatalogBundle build_catalog(std::string_view content, std::string source_name, Origin origin)
{
    const std::vector<std::string_view> texts = split_between_entries(content, PIECE_BYTES);
    std::vector<Piece> pieces(texts.size());
    parallel_for(texts.size(), 1, [&](std::size_t index, std::size_t /*end*/) {
        pieces[index] = PieceReader(origin).read(texts[index]);
    });

    CatalogBundle bundle{.source_type = "m3u", .source_name = std::move(source_name)};
    // Each kind is joined from members of the pieces that no other kind touches.
    run_side_by_side({
        [&] { bundle.movies = join_items(pieces, &Piece::movies, "movie"); },
        [&] { bundle.series = join_series(pieces); },
        [&] { bundle.channels = join_items(pieces, &Piece::channels, "channel"); },
    });
    if (bundle.total_items() == 0) {
        throw InvalidPlaylistError(NO_ENTRY_MESSAGE);
    }
    return bundle;
}

} // namespace vesko::m3u
