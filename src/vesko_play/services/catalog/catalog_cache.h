#pragma once

/// A plain JSON file that keeps the catalogue of one source, without addresses or credentials.

#include "vesko_play/services/catalog/catalog_bundle.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vesko {

class CatalogCache {
public:
    /// The name of the file in the user's cache folder.
    static constexpr std::string_view FILE_NAME = "catalog.json";

    /// The file in the user's cache folder. Finding it makes no folder.
    static std::filesystem::path default_path();

    /// The file in the user's cache folder, which `save` makes, closed to other users, when it is missing.
    CatalogCache();
    explicit CatalogCache(std::filesystem::path path);

    /// Replaces the file in one step, making its folder if need be. Throws when it cannot, and the former
    /// file stays.
    void save(const CatalogBundle& bundle, std::string_view fingerprint) const;

    /// Nothing when the file is missing, damaged or of another source.
    [[nodiscard]] std::optional<CatalogBundle> load(std::string_view fingerprint) const;

private:
    std::filesystem::path path_;
    bool in_user_folder_ = false;
};

} // namespace vesko
