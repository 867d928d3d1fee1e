#pragma once

/// The small facts of titles, covers, addresses and progress keys that the lookups of a list, the placing of
/// an entry and the moves of the stores share. For this folder's own sources only.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/title_index.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::placing {

inline constexpr std::string_view PLAYLIST_SOURCE = "m3u";

std::string_view name_of(const CatalogItem& title);

std::string_view category_of(const CatalogItem& title);

std::string folded(std::string_view name);

/// A cover's address as it names the picture: a provider hands out the same picture under tokens that change.
std::string_view cover_of(std::string_view address);

/// The work that a title of this name is a version of, by the catalogue's own rule.
WorkKey work_of(ItemKind kind, std::string_view name);

/// An address without its scheme, host and query: what stays of a stream when the provider moves it to
/// another host or gives it another token.
std::string_view stream_path(std::string_view address);

std::string episode_part(const CatalogItem& series, const EpisodeItem& episode);

/// The provider's identifier of an episode in full, where it gives one: its `id` is made of a short digest of
/// it.
std::string_view own_identifier(const EpisodeItem& episode);

EpisodeEvidence episode_evidence(const EpisodeItem& episode);

/// What a progress key names: the kind and identity of its title and, for an episode, its own part.
struct KeyParts {
    ItemKind kind = ItemKind::Movie;
    std::string_view identifier;
    std::optional<std::string_view> episode;
};

std::optional<KeyParts> parts_of(std::string_view key);

/// A server's stream listed in several categories: its listings bear its own identifier and one key, and so
/// are one title. An identifier that they alone hold names them all, and is no place.
bool listings_of_one_stream(const Catalog& catalog, ItemKind kind, const std::vector<ItemIndex>& holders);

/// Of a server's titles found by an identifier, those that hold it as their own: a place that bears the
/// number of a stream id is another identifier, which names whatever stands there.
std::vector<ItemIndex> holding_as_own(const Catalog& catalog, ItemKind kind, std::vector<ItemIndex> found);

/// Several titles hold the identifier, other than the listings of one stream: it tells none of them. A
/// server's stream id is not shared with a place that bears its number.
bool shared_by_titles(const TitleIndex& index, ItemKind kind, std::string_view identifier);

/// Whether a title other than the one the entry's key names (`named`), and than the series that the evidence
/// of an episode placed nowhere found (`found`: a guide id of its first episode may have changed its key),
/// bears all that `stored` records.
bool looks_as_recorded(const TitleIndex& index, const TitleEvidence* stored, std::optional<Position> named,
                       std::optional<Position> found = std::nullopt);

/// What tells a title from another alike in all to it: a playlist's stream by its address without host and
/// query, a server's by its own stream id. Nothing for a place, nor for a title of no address.
std::string mark_of(const Catalog& catalog, const CatalogItem& title);
/// The same of the title that the evidence was taken from.
std::string mark_of(const TitleEvidence& evidence);

/// Where the titles that bear all that `evidence` records stand in the list, other than at the entry's own
/// mark: their marks, sorted, each once. Nothing where the entry's title, or one of them, bears no mark.
std::optional<std::vector<std::string>> alike_marks(const TitleIndex& index, const TitleEvidence& evidence);

} // namespace vesko::placing
