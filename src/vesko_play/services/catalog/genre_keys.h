#pragma once

/// The genres by which recommendations compare titles: the public source's when known, else the stored ones.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/services/catalog/shared_text.h"

#include <string_view>

namespace vesko {

/// A set of genre names in search form. Vocabularies are not mapped: "Science-Fiction" is not "Ficção
/// científica".
class GenreKeys {
public:
    GenreKeys() = default;
    explicit GenreKeys(const CatalogItem& item);

    void add(const GenreKeys& other);
    [[nodiscard]] int count_shared(const GenreKeys& other) const;

    friend bool operator==(const GenreKeys&, const GenreKeys&) = default;

private:
    void add_unlisted(std::string_view entry);

    /// The keys that are not of `GENRE_NAMES`, each between two bars: "|action||science fiction|".
    SharedText unlisted_;
    GenreMask listed_ = 0;
};

} // namespace vesko
