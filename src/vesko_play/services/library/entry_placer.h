#pragma once

/// Places one stored entry, of a title or of an episode, on a title of the list by the evidence recorded
/// with it.

#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/title_index.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vesko {

/// Where the evidence of an entry places it, step by step as the architecture's table lists them; nothing
/// for nowhere. Each step places it only where exactly one title of the kind qualifies.
class EntryPlacer {
public:
    EntryPlacer(const IdentityMaps& identities, const TitleIndex& index);

    /// `identifier` is the one in the entry's key, `evidence` what was recorded with it.
    [[nodiscard]] std::optional<Position> title(ItemKind kind, std::string_view identifier,
                                                const TitleEvidence& evidence) const;

private:
    std::optional<Position> named_title_agrees(ItemKind kind, std::string_view identifier,
                                               const TitleEvidence& evidence) const;
    std::optional<Position> same_identifier_or_address(ItemKind kind, const TitleEvidence& evidence) const;
    std::optional<Position> same_whole_name_and_year(ItemKind kind, const TitleEvidence& evidence) const;
    bool witness_against(Position matched, const TitleEvidence& evidence) const;
    std::vector<ItemIndex> own_holders(ItemKind kind, std::string_view identifier) const;
    void one_of_its_listings(ItemKind kind, std::vector<ItemIndex>& titles) const;

    const Catalog& catalog_;
    const IdentityMaps& identities_;
    const TitleIndex& index_;
};

/// The episode of `series` that an episode's key part `part` and its evidence name, by the same steps
/// within the series; by its name and number only where it showed in the list before (`shown_before`) and
/// at the recorded stream.
[[nodiscard]] std::optional<std::int32_t> place_episode(const Catalog& catalog, Position series,
                                                        std::string_view part,
                                                        const EpisodeEvidence& evidence, bool shown_before);

} // namespace vesko
