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

    /// The file in the user's cache folder, which is found, and made, when the default is taken.
    static std::filesystem::path default_path();

    explicit CatalogCache(std::filesystem::path path = default_path());

    /// Replaces the file in one step. Throws when it cannot, and the former file stays.
    void save(const CatalogBundle& bundle, std::string_view fingerprint) const;

    /// Nothing when the file is missing, damaged or of another source.
    [[nodiscard]] std::optional<CatalogBundle> load(std::string_view fingerprint) const;

private:
    std::filesystem::path path_;
};

} // namespace vesko
