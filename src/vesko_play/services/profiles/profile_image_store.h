#pragma once

/// The slots' own picture files: circular PNGs of at most 512 by 512 pixels, one a slot.

#include "vesko_play/support/error.h"

#include <filesystem>
#include <string_view>

namespace vesko {

/// A picture that was refused or could not be written; the message is for the user.
class ProfileImageError : public Error {
public:
    using Error::Error;
};

class ProfileImageStore {
public:
    /// The folder is created by the first save.
    explicit ProfileImageStore(std::filesystem::path directory);

    /// Makes the slot's picture from a ".png" or ".jpeg" file, which may be the slot's picture itself, and
    /// gives its path. Throws ProfileImageError, leaving the former picture. The picture that earlier
    /// versions kept stays: the slot's record may still name it.
    std::filesystem::path save(std::string_view profile_id, const std::filesystem::path& source_path) const;
    /// The same for an image in memory.
    std::filesystem::path save_bytes(std::string_view profile_id, std::string_view image) const;
    /// Removes the picture that earlier versions kept, once the slot's record names the new one.
    void remove_earlier(std::string_view profile_id) const;

    /// True when the slot has no picture file afterwards.
    bool remove(std::string_view profile_id) const;

    static bool is_circular_avatar(const std::filesystem::path& path);

private:
    std::filesystem::path file_of(std::string_view profile_id, std::string_view suffix) const;

    std::filesystem::path directory_;
};

} // namespace vesko
