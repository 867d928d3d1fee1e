#pragma once

/// What a favourite or a progress was saved for: the facts of its title as the list gave them, kept beside
/// the stores in a file of their own, so that the stores keep their format and an older version still reads
/// them. A stream's address may hold the provider's password, so each record is kept protected.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

namespace platform {
class DataProtection;
}

/// The store that an entry is kept in.
enum class LibraryStore : std::uint8_t { Progress, Favorite };

struct EpisodeEvidence {
    std::string identifier; ///< its `id`, else its `providerId`
    std::string address;
    std::int64_t season = 1;
    std::int64_t number = 1;
    std::string name;
    /// What tells one episode from another beside its id, where the provider gives it: its time added and
    /// its picture's address (empty where none is given). Nothing for a record written before they were
    /// kept: not recorded, which says nothing either way.
    std::optional<std::string> added;
    std::optional<std::string> picture;

    friend bool operator==(const EpisodeEvidence&, const EpisodeEvidence&) = default;
};

struct TitleEvidence {
    ItemKind kind = ItemKind::Movie;
    std::string identifier; ///< the provider's own, in full: a stream id, a place, or a guide id's digest
    /// The identifier is a place in the list (`num`, or one shared by several titles), not a name of its
    /// own.
    bool place = false;
    std::string address;
    bool shared_address = false; ///< several titles of the kind were at the address: it named none of them
    std::string name;
    std::int64_t year = 0;
    std::string cover;
    std::string added;
    std::string category;
    std::optional<EpisodeEvidence> episode;
    /// The entry showed on its title in the last list that it was placed in.
    bool shown = true;
    /// Another title of that list bore the same name, cover and `added` time: a namesake that the next list
    /// lists alone may be that one.
    bool namesake_listed = false;
    /// Where those titles alike in all stood, each by what told it from the entry's title (`mark_of`),
    /// sorted: kept while the entry shows nowhere and each list shows them there and no other beside them.
    /// Empty where none was, where one of them bore nothing that told it, or where they moved meanwhile.
    std::vector<std::string> alike_at;
    /// Another title of another name bore the cover with the same time added, or many titles bore it: a
    /// placeholder of a batch, which is no film's own picture.
    bool cover_shared = false;
    /// A record is kept, but what it says cannot be read (a damaged record, one the protection refuses), or
    /// it was set aside while its entry is saved anew: the entry may have been saved for any title, and
    /// nothing else here is known.
    bool unknown = false;
    /// For a progress, the time of the record that it was written for (0 where not told): a record saved
    /// later, whose evidence could not be written with it, may have been saved for another title.
    std::int64_t saved_at = 0;
    /// And that record's position and duration (-1 where not told): the account sends a record back stamped
    /// with its own time, later, and it is still the record that this evidence was written for.
    std::int64_t saved_position_ms = -1;
    std::int64_t saved_duration_ms = -1;

    friend bool operator==(const TitleEvidence&, const TitleEvidence&) = default;
};

/// Whether the two were taken from one title as a list gave it, whatever each says of its last placing.
[[nodiscard]] bool of_the_same_title(const TitleEvidence& left, const TitleEvidence& right);

/// Stamps a progress's evidence with the record that it is written for.
void stamp(TitleEvidence& evidence, const ProgressRecord& record);
/// Whether `record` was saved after the record that `evidence` was written for, as a save whose evidence
/// could not be written leaves it. The account's copy of that very record, stamped later, was not.
[[nodiscard]] bool saved_since(const TitleEvidence& evidence, const ProgressRecord& record);

/// An entry of one source: a progress key, or a favourite's type and id.
struct EvidenceKey {
    LibraryStore store = LibraryStore::Progress;
    std::string key;

    static EvidenceKey progress(std::string_view key) { return {LibraryStore::Progress, std::string(key)}; }
    static EvidenceKey favorite(std::string_view type, std::string_view id);

    friend auto operator<=>(const EvidenceKey&, const EvidenceKey&) = default;
};

using EntryEvidence = std::map<EvidenceKey, TitleEvidence>;

/// What to write of the evidence of one source, in one transaction.
struct EvidenceWrites {
    std::vector<std::pair<EvidenceKey, TitleEvidence>> recorded;
    std::vector<EvidenceKey> erased;

    [[nodiscard]] bool empty() const { return recorded.empty() && erased.empty(); }
    void record(EvidenceKey key, TitleEvidence evidence)
    {
        recorded.emplace_back(std::move(key), std::move(evidence));
    }
    void append(EvidenceWrites more);
};

/// For evidence that could not be read at all: a record for each entry of the stores, that says that what it
/// was saved for is not known.
[[nodiscard]] EntryEvidence unknown_evidence(const ProgressRecords& progress, const Favorites& favorites);

/// The text of an address before its query, which often holds a session token.
[[nodiscard]] std::string_view address_without_query(std::string_view address);

/// Usable from any thread. With a blank fingerprint nothing is read or stored. Reads and writes throw
/// `sqlite::DatabaseError`, and writes then change nothing; a write throws what the protection throws too.
/// A record marked `unknown` is kept as such without the protection, so that setting what a key was saved
/// for aside never waits for the vault.
class EntryEvidenceStore {
public:
    static constexpr std::string_view FILE_NAME = "entry-evidence.sqlite3";

    /// Nothing is opened or created yet. `protection` must outlive the store.
    EntryEvidenceStore(std::filesystem::path file, platform::DataProtection& protection);

    /// A record that cannot be read comes back `unknown`: it is not the absence of one, which marks an entry
    /// of an earlier version.
    EntryEvidence load_source(std::string_view source_fingerprint) const;
    void write(std::string_view source_fingerprint, const EvidenceWrites& writes) const;
    /// The records of one store of the source, or with none, of both.
    void clear_source(std::string_view source_fingerprint,
                      std::optional<LibraryStore> store = std::nullopt) const;

private:
    std::filesystem::path path_;
    platform::DataProtection& protection_;
};

} // namespace vesko
