#include "vesko_play/controllers/catalog/personal_rows.h"

#include "vesko_play/services/browsing/recommendations.h"

#include <vector>

namespace vesko {

void PersonalRows::rebuild_recommendations()
{
    std::vector<CatalogItem> seeds;
    // A favourite that the row hides is none the interface knows of: it must not show through.
    for (const Favorite& favorite : favorites.visible_entries()) {
        seeds.push_back(favorite_record(favorite));
    }
    for (const Position title : continue_watching.positions()) {
        seeds.push_back(state_.item(title));
    }
    recommendations_ = cards_at(personal_recommendations(state_.catalog(), seeds));
}

} // namespace vesko
