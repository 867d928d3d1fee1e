#pragma once

/// The file that holds the state of every account's sync, and the links between profile slots and server
/// profiles.

#include "vesko_play/support/sqlite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// `account` is an account's identifier, `local` a profile slot and `remote` a server profile. Within one
/// account neither side is ever linked twice.
///
/// Objects over one file share nothing else, and are usable from any thread. Every operation, the constructor
/// included, may throw `sqlite::DatabaseError`.
class SyncDatabase {
public:
    static constexpr std::string_view FILE_NAME = "profile-sync.sqlite3";

    /// Creates the file and its tables when they are missing.
    explicit SyncDatabase(std::filesystem::path file);

    const std::filesystem::path& path() const { return path_; }

    /// A connection for one operation, to a file that has the tables.
    sqlite::Database connect() const;

    /// Links a free slot to a server profile that has no slot yet, and tells whether the two are linked now.
    /// Anything but the canonical text of a UUID is refused.
    bool link_imported(std::string_view account, std::string_view local, std::string_view remote) const;

    bool is_remote_linked(std::string_view account, std::string_view remote) const;
    std::optional<std::string> linked_local(std::string_view account, std::string_view remote) const;
    std::optional<std::string> remote_for_local(std::string_view account, std::string_view local) const;

    /// Links a slot to the server profile just made for it, unless the slot was removed more often than
    /// `removals` times: that profile then joins the pending deletions. A link made meanwhile stands. Tells
    /// whether the slot is linked now.
    bool link_created(std::string_view account, std::string_view local, std::string_view remote,
                      std::int64_t removals) const;

    /// Drops the slot's link and all its sync state. True when it was linked: its server profile then waits
    /// among the pending deletions until it is acknowledged. With `and_then`, in one step with whatever it
    /// does elsewhere: nothing is dropped unless it returns true, and it is not called when the drop fails.
    bool queue_profile_deletion(std::string_view account, std::string_view local,
                                const std::function<bool()>& and_then = {}) const;
    /// How often the slot was removed. Work decided on before a removal is no longer wanted after it.
    std::int64_t removals(std::string_view account, std::string_view local) const;
    /// Throws `std::invalid_argument` when the slot was removed since `removals`. Called in the transaction
    /// that writes the slot's state, it keeps work decided on for a removed profile from leaving any of it
    /// behind, for the next profile of the slot to find.
    static void refuse_if_removed(sqlite::Database& database, std::string_view account,
                                  std::string_view local, std::int64_t removals);
    std::vector<std::string> pending_profile_deletions(std::string_view account) const;
    void acknowledge_profile_deletion(std::string_view account, std::string_view remote) const;

private:
    std::filesystem::path path_;
};

} // namespace vesko
