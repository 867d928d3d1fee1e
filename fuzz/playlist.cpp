/// A downloaded playlist, from its bytes to a decorated catalogue.

#include "fuzz_target.h"

#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/m3u_catalog.h"
#include "vesko_play/support/charset.h"
#include "vesko_play/support/text.h"

#include <set>
#include <string>
#include <utility>

void vesko::fuzz::exercise(std::string_view input)
{
    CatalogBundle bundle;
    try {
        // Only InvalidPlaylistError counts as a normal refusal; any other exception leaves this
        // function.
        bundle = m3u::build_catalog(text::decode(std::string(input)), "Lista", m3u::Origin::Download);
    } catch (const InvalidPlaylistError&) {
        return;
    }

    std::set<std::string> ids;
    for (const auto* list : {&bundle.movies, &bundle.series, &bundle.channels}) {
        for (const CatalogItem& item : *list) {
            // One set serves all three lists, so a movie and a channel with the same id fail here
            // too.
            require(ids.emplace(item.id).second, "no two items share an id");
            require(text::is_valid_utf8(item.title), "no character of a title is cut");
        }
    }
    // Each insertion succeeded, so the set's size is the item count: 2 movies and 3 channels need
    // 5 after decoration.
    require(decorate_catalog(std::move(bundle)).total_items() == ids.size(), "decoration keeps every item");
}
