/// One reply of an Xtream server, taken as the answer to each of the requests.

#include "fuzz_target.h"

#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/providers/xtream_details.h"
#include "vesko_play/services/providers/xtream_items.h"

#include <string>

void vesko::fuzz::exercise(std::string_view input)
{
    const auto document = ProviderDocument::parse(std::string(input));
    if (!document) {
        // Input that does not parse as a document has no root to read, so it is dropped.
        return;
    }
    const ProviderValue reply = document->root();
    const XtreamSession access{"http://provider.invalid", "ana", "segredo"};

    // The same reply serves as category list and as item list, so the lookups meet categories made
    // from the very records they decorate.
    const xtream::CategoryMap categories = xtream::category_map(reply);
    const Catalog catalog = decorate_catalog({"xtream", xtream::source_name(reply, access.base_url),
                                              xtream::movie_items(reply, categories, access),
                                              xtream::series_items(reply, categories),
                                              xtream::channel_items(reply, categories, access)});
    // Each record is read once for every kind, so with three kinds a reply of 2 records must give
    // 6 items.
    require(catalog.total_items() == ITEM_KINDS.size() * reply.records().size(),
            "every object gives an item");

    // The results are dropped: the calls only have to return normally.
    xtream::movie_details(reply, "1");
    xtream::series_details(reply, "1", access);
}
