#pragma once

/// The records that single playlist entries give.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/providers/m3u_classifier.h"
#include "vesko_play/services/providers/m3u_scanner.h"

#include <string>
#include <string_view>

namespace vesko::m3u {

/// A downloaded list is a stranger's: its logos and streams may not point into this computer.
enum class Origin { LocalFile, Download };

/// The hashed form of an id that the playlist states; the empty text for a blank one.
std::string sync_provider_id(std::string_view value);

/// A record, and what it takes to give it another id should its own be taken.
struct Draft {
    CatalogItem item;
    /// What the id hashes.
    std::string identity;
    /// What tells it from its namesakes: a series' group, or the address. It views the playlist text.
    std::string_view distinction;
};

/// Shares the texts that entries repeat, so each thread needs its own.
class ItemBuilder {
public:
    explicit ItemBuilder(Origin origin) : origin_(origin) {}

    Draft movie_item(const M3UEntry& entry);
    Draft channel_item(const M3UEntry& entry);
    /// From the entry that opens the series; it has no episodes yet.
    Draft series_item(const M3UEntry& entry, std::string_view title);
    EpisodeItem episode_item(const M3UEntry& entry, const EpisodeIdentity& identity) const;

private:
    CatalogItem titled_item(const M3UEntry& entry, std::string_view title, std::string_view identity);
    void set_keywords_and_logo(CatalogItem& item, const M3UEntry& entry) const;
    std::string_view stream_url(const M3UEntry& entry) const;

    Origin origin_;
    TextPool texts_;
};

} // namespace vesko::m3u
