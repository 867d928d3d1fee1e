#pragma once

/// Keeps the pictures of account profiles in step between this computer and the account server.

#include "vesko_play/services/profiles/sync_transport.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

/// A profile slot that is linked to a server profile, with the picture that it has now.
struct SlotPicture {
    std::string account;
    std::string local;            ///< the slot
    std::string remote;           ///< the server profile
    std::filesystem::path path{}; ///< empty for no picture
    std::string mascot{};
};

/// A newer photo on the server, for the caller to install and then `remember`.
struct AvatarChange {
    std::string local;
    std::int64_t version = 0;
    std::string baseline;                ///< the digest that the slot's picture had during the sync
    std::optional<std::string> image{};  ///< JPEG bytes; nothing when the picture was removed
    std::optional<std::string> mascot{}; ///< the built-in mascot that the photo stands for
    std::string remote{};                ///< the server profile whose photo it is

    friend bool operator==(const AvatarChange&, const AvatarChange&) = default;
};

/// All state is in the database, so objects over one file are interchangeable and usable from any thread.
/// Database and transport errors reach the caller.
class ProfileAvatarSync {
public:
    /// `file` is the sync database, in which the picture tables are created.
    ProfileAvatarSync(std::filesystem::path file, SyncTransport request);

    /// Queues the user's choice, which then wins over whatever the server holds. Throws
    /// `std::invalid_argument` when the picture cannot be read.
    void mark_local_edit(const SlotPicture& slot) const;

    /// Uploads the slot's picture when it is ahead, or returns the server's when that is. The same change is
    /// offered until it is remembered. Blocks on the network.
    std::optional<AvatarChange> sync(const SlotPicture& slot) const;

    /// Records that the server's `version` and the local picture with `digest` agree.
    void remember(std::string_view account, std::string_view local, std::int64_t version,
                  std::string_view digest) const;

private:
    /// Returns the photo's new version.
    std::int64_t upload(const SlotPicture& slot, std::string_view mascot, std::int64_t base_version) const;

    std::filesystem::path path_;
    SyncTransport request_;
};

} // namespace vesko
