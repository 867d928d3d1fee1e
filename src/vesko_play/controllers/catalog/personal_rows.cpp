#include "vesko_play/controllers/catalog/personal_rows.h"

#include "vesko_play/services/browsing/recommendations.h"

#include <vector>

namespace vesko {

void PersonalRows::rebuild_recommendations()
{
    std::vector<CatalogItem> seeds;
    for (const Favorite& favorite : favorites.entries()) {
        seeds.push_back(favorite_record(favorite));
    }
    for (const Position title : continue_watching.positions()) {
        seeds.push_back(state_.item(title));
    }
    recommendations_ = cards_at(personal_recommendations(state_.catalog(), seeds));
}

} // namespace vesko
