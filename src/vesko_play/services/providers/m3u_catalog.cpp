#include "vesko_play/services/providers/m3u_catalog.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/support/parallel.h"
#include "vesko_play/support/text_map.h"

#include <fmt/format.h>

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
    DistinctItems(std::string_view kind, std::size_t capacity) : kind_(kind)
    {
        items_.reserve(capacity);
        taken_.reserve(capacity);
        // Reserved whole, so that no identity moves while the counts look at its text.
        identities_.reserve(capacity);
        holders_.reserve(capacity);
    }

    void add(Draft draft)
    {
        CatalogItem& item = items_.emplace_back(std::move(draft.item));
        const auto [identity_text, holders] = count_holder(std::move(draft.identity));
        if (claim(item.id)) {
            known_by_identity_.emplace_back(items_.size() - 1, holders);
            return;
        }
        const std::string identity = fmt::format("{}|{}", identity_text, draft.distinction);
        item.id = stable_identifier(kind_, identity, item.title);
        // A film's or channel's address names its stream, unless the identity was the address already: then
        // this is the second entry at it, known by its place among them. A series' group names nothing of its
        // own.
        if (kind_ != "series") {
            item.loose_identity = identity_text == draft.distinction ? Flag(true) : Flag();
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
        for (const auto& [index, holders] : known_by_identity_) {
            items_[index].loose_identity = *holders > 1 ? Flag(true) : Flag();
        }
        return std::move(items_);
    }

private:
    bool claim(const SharedText& id) { return taken_.insert(id).second; }

    /// Counts one more entry of `identity`: the text of it that the counts keep, the first entry's, and its
    /// count.
    std::pair<std::string_view, const int*> count_holder(std::string&& identity)
    {
        if (const auto known = holders_.find(identity); known != holders_.end()) {
            ++known->second;
            return {known->first, &known->second};
        }
        const auto& counted = *holders_.emplace(identities_.emplace_back(std::move(identity)), 1).first;
        return {counted.first, &counted.second};
    }

    std::string_view kind_;
    std::vector<CatalogItem> items_;
    std::unordered_set<SharedText, TextHash> taken_;
    std::unordered_map<std::string, int> repeats_;
    std::vector<std::string> identities_;               ///< each once, in the order first seen
    std::unordered_map<std::string_view, int> holders_; ///< of each identity, how many entries carry it
    /// Each counter stays where it is while the map grows.
    std::vector<std::pair<std::size_t, const int*>> known_by_identity_;
};

std::vector<CatalogItem> join_items(std::span<Piece> pieces, std::vector<Draft> Piece::*list,
                                    std::string_view kind)
{
    std::size_t count = 0;
    for (const Piece& piece : pieces) {
        count += (piece.*list).size();
    }
    DistinctItems items(kind, count);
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

    CatalogBundle bundle{.source_type = "m3u",
                         .source_name = std::move(source_name),
                         .movies = join_items(pieces, &Piece::movies, "movie"),
                         .series = join_series(pieces),
                         .channels = join_items(pieces, &Piece::channels, "channel")};
    if (bundle.total_items() == 0) {
        throw InvalidPlaylistError(NO_ENTRY_MESSAGE);
    }
    return bundle;
}

} // namespace vesko::m3u
