#pragma once

/// The progress records of the open source. They are the only place where progress is kept in memory: cards
/// get theirs from here when they are drawn, so no view can show an outdated one.

#include "vesko_play/services/library/watch_progress.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

class WatchHistory {
public:
    using Revision = std::uint64_t;
    using Range = std::ranges::subrange<ProgressRecords::const_iterator>;

    const ProgressRecords& records() const { return records_; }
    /// An empty record for a key that has none.
    ProgressRecord record(std::string_view key) const;
    Range episodes_of(std::string_view series_identity) const;

    /// What the card of `key` shows; `duration_seconds` is the catalogue's figure.
    CardProgress card_progress(std::string_view key, std::int64_t duration_seconds) const;

    /// Takes the records that were read for a new catalogue. When that is of the same source, what was edited
    /// here stands: the read may have come before the edit was stored, and one under a former key of `moves`
    /// (which `stored` has made) stands under its present key. The records of `withheld` stay out, whoever
    /// reads them from the store again, until a record is set here under their key.
    void open(ProgressRecords stored, bool same_source, const std::vector<std::string>& withheld = {},
              const std::map<std::string, std::string>& moves = {});
    /// Sets the record of a key, or removes it.
    void edit(std::string_view key, const std::optional<ProgressRecord>& record);
    /// Makes `records` the whole history, less what is withheld.
    void replace(const ProgressRecords& records);
    /// Leaves out the records of `keys` as `open` does, in addition to those it left out.
    void withhold(const std::vector<std::string>& keys);
    const std::set<std::string, std::less<>>& withheld() const { return withheld_; }
    /// Shows again those of `keys` that are withheld, as `stored` holds them.
    void release(const std::vector<std::string>& keys, const ProgressRecords& stored);
    /// Puts each record of a former key of `moves` under its present key, all at once, as the store does;
    /// of two under one key, which can only be copies of one entry, the one written last stays.
    void move(const std::map<std::string, std::string>& moves);
    /// Erases every record but those edited after `kept_after`.
    void erase_all(Revision kept_after);

    /// Grows with every change.
    Revision revision() const { return revision_; }
    bool series_changed_since(Revision earlier, std::string_view series_identity) const;
    bool changed_since(Revision earlier, std::string_view key) const;

private:
    void put(std::string_view key, const std::optional<ProgressRecord>& record);

    ProgressRecords records_;
    std::set<std::string, std::less<>> withheld_;
    std::map<std::string, Revision, std::less<>> edited_at_;
    Revision revision_ = 0;
    Revision all_changed_at_ = 0;
    bool erased_ = false; ///< An erased history leaves no duration on a card, not even the catalogue's.
};

} // namespace vesko
