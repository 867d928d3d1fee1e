#pragma once

/// The lookups of a list's titles that the placing of stored entries needs, and the evidence of a title as
/// the list gives it.

#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/services/library/entry_evidence.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace vesko {

/// The lookups of a catalogue that the rule needs beyond the title a key names, each made the first time it
/// is asked for, away from the GUI thread. Safe on any thread. It holds a snapshot of the catalogue, whose
/// last copy is best not let go on the GUI thread.
class TitleIndex {
public:
    explicit TitleIndex(Catalog catalog);
    ~TitleIndex();
    TitleIndex(const TitleIndex&) = delete;
    TitleIndex& operator=(const TitleIndex&) = delete;

    /// The titles of `kind` whose `providerId` is `identifier`, in list order.
    [[nodiscard]] std::vector<ItemIndex> with_identifier(ItemKind kind, std::string_view identifier) const;
    /// Whether `holds` holds for each of them. It stops at the first for which it does not: an identifier
    /// that every entry of a list bears, such as a dummy guide id, is not gone through for each title.
    [[nodiscard]] bool all_with_identifier(ItemKind kind, std::string_view identifier,
                                           const std::function<bool(ItemIndex)>& holds) const;
    /// Those whose address is `address`, or, with `whole` false, whose address without its query is that of
    /// `address`.
    [[nodiscard]] std::vector<ItemIndex> with_address(ItemKind kind, std::string_view address,
                                                      bool whole) const;
    /// Those of a playlist whose address, without its scheme, host and query, is that of `address`.
    [[nodiscard]] std::vector<ItemIndex> on_path(ItemKind kind, std::string_view address) const;
    /// Whether `holds` holds for each title whose cover names the picture that `cover` names, whatever token
    /// its query carries, as `all_with_identifier` (a placeholder that a list gives most of its titles).
    [[nodiscard]] bool all_with_cover(ItemKind kind, std::string_view cover,
                                      const std::function<bool(ItemIndex)>& holds) const;
    /// Those of the work of `work_name` (`WorkKey::name`).
    [[nodiscard]] std::vector<ItemIndex> of_work(ItemKind kind, std::uint64_t work_name) const;
    /// Those whose whole name, folded, is that of `name`: for a name that no work is made of (of no letter a
    /// to z), among such titles alone.
    [[nodiscard]] std::vector<ItemIndex> named(ItemKind kind, std::string_view name) const;
    /// Those that are versions of the work of `name`, by the catalogue's rule; of a name that no work is made
    /// of, those whose folded name begins with its folded name, or that it begins with ("Матрица (1999)
    /// [HD]" of "Матрица (1999)").
    [[nodiscard]] std::vector<ItemIndex> versions(ItemKind kind, std::string_view name) const;

    [[nodiscard]] const Catalog& catalog() const { return catalog_; }

private:
    struct Tables;
    const Tables& tables(ItemKind kind) const;

    Catalog catalog_;
    mutable std::array<std::once_flag, ITEM_KINDS.size()> built_;
    mutable std::array<std::unique_ptr<Tables>, ITEM_KINDS.size()> tables_;
};

/// The evidence of the title at `position`, and for an episode's position of its episode too, as the list
/// gives it now. Without the index, an identifier that several titles share is not told for a place:
/// `note_shared` tells it, away from the GUI thread.
[[nodiscard]] TitleEvidence evidence_of(const Catalog& catalog, Position position);
[[nodiscard]] TitleEvidence evidence_of(const TitleIndex& index, Position position);
void note_shared(TitleEvidence& evidence, const TitleIndex& index);

/// The title, or the episode, that progress key `key` names in `catalog`. It reads one series at most.
[[nodiscard]] std::optional<Position>
position_of_progress_key(const Catalog& catalog, const IdentityMaps& identities, std::string_view key);

} // namespace vesko
