/*
 * Keeps the home screen's rows for the open catalogue: the featured film and series, the recent
 * titles and the rankings, beside a few card lists that are computed anew on each call. The kept
 * rows refer to titles by their position, so they hold only for the catalogue they were opened
 * with. A title found adult leaves them through `HomeRows::hide`, which gathers the changes for
 * its caller instead of announcing them.
 */
#include "vesko_play/controllers/catalog/home_rows.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/browsing/featured_titles.h"
#include "vesko_play/services/browsing/related_titles.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vesko {
namespace {

constexpr std::size_t RECENT_BLOCK = 48;
constexpr qsizetype FEATURED_CHANNELS = 5;
constexpr std::size_t PROFILE_COVERS = 18;

} // namespace

std::optional<Position> FeaturedCards::position(ItemKind kind) const
{
    // Any kind but a series uses the film's slot.
    const auto& card = kind == ItemKind::Series ? series : movie;
    return card ? card->position() : std::nullopt;
}

void FeaturedCards::show(ItemKind kind, std::optional<Position> position)
{
    (kind == ItemKind::Series ? series : movie) = std::optional<ShownCard>(position);
}

bool FeaturedCards::step_on(const Catalog& catalog, ItemKind kind, const ShownCards& visible)
{
    std::vector<ItemIndex> indexes;
    // Cards without a position in the catalogue are passed over; the others keep the order of the
    // grid.
    for (const ShownCard& card : visible) {
        if (const auto shown = card.position()) {
            indexes.push_back(shown->index);
        }
    }
    const auto current = position(kind);
    // With nothing featured yet, the search is given an empty identifier as the present one.
    const std::string_view current_id = current ? catalog.item(*current).id.view() : "";
    const auto next = next_featured(catalog.list(kind), indexes, current_id);
    if (next) {
        show(kind, Position{kind, *next});
    }
    return next.has_value();
}

bool RecentRow::contains(Position position) const
{
    return std::ranges::find(titles_, position) != titles_.end();
}

void RecentRow::open(std::vector<Position> titles)
{
    titles_ = std::move(titles);
    // The old cards must go first: `show_more` takes their number as the place to go on from, and
    // would otherwise skip the start of the new list.
    cards_.clear();
    show_more();
}

bool RecentRow::drop(Position title)
{
    // The title leaves both lists, so that the number of cards stays the place of the first title
    // not yet shown. With 60 titles and 48 cards, dropping the tenth leaves 59 and 47, and the
    // next block starts at place 47.
    remove_cards(cards_, title);
    return std::erase(titles_, title) > 0;
}

bool RecentRow::show_more()
{
    const std::size_t shown = cards_.size();
    // With 100 titles the cards grow from 48 to 96 and then to 100. A further call finds nothing
    // to add and returns false.
    const std::size_t wanted = std::min(shown + RECENT_BLOCK, titles_.size());
    for (std::size_t place = shown; place < wanted; ++place) {
        cards_.emplace_back(titles_[place]);
    }
    return wanted > shown;
}

void RankingRow::open(const std::vector<RankingEntry>& entries)
{
    places_.clear();
    for (const RankingEntry& entry : entries) {
        // The entry's fields are converted once, here; `draw` only has the card left to draw.
        places_.push_back({entry.position, to_variant(ranking_entry_to_json(entry)).toMap(),
                           ShownCard(entry.position.kind, entry.catalog_item)});
    }
}

QVariantList RankingRow::draw(const CardPresenter& presenter) const
{
    QVariantList rows;
    for (const Place& place : places_) {
        // A copy, so that the drawn card does not stay behind in the kept fields.
        QVariantMap row = place.fields;
        row["catalogItem"] = presenter.draw(place.card);
        rows.append(row);
    }
    return rows;
}

bool RankingRow::drop(Position title)
{
    if (std::erase_if(places_, [&](const Place& place) { return place.title == title; }) == 0) {
        return false;
    }
    // The ranks are counted again from 1: when the third of ten is dropped, the fourth becomes the
    // third and nine places remain.
    int rank = 0;
    for (Place& place : places_) {
        place.fields["rank"] = ++rank;
    }
    return true;
}

bool HomeRows::hide(Position title, const Catalog& catalog, const ShownCards& visible,
                    std::vector<Change>& changes)
{
    if (recent.drop(title)) {
        changes.push_back(Change::RecentlyAdded);
    }
    bool stepped_on = false;
    if (featured.position(title.kind) == title) {
        stepped_on = featured.step_on(catalog, title.kind, visible);
        // A failed step leaves the slot on the title being hidden, so it has to be emptied here.
        if (!stepped_on) {
            featured.show(title.kind, std::nullopt);
        }
        changes.push_back(Change::Featured);
    }
    bool ranked = false;
    for (RankingRow* row : {&top_ten, &top_ten_movies, &top_ten_series}) {
        // `drop` stands first so that it runs for each ranking. With `ranked` first, a title found
        // in one ranking would stay in those after it.
        ranked = row->drop(title) || ranked;
    }
    if (ranked) {
        changes.push_back(Change::TopTen);
    }
    return stepped_on;
}

QVariantList featured_channel_cards(const CatalogContext& context)
{
    const ItemList& channels = context.state.catalog().channels;
    QVariantList cards;
    // An adult channel takes up no place: the walk goes on until five are drawn or the channels
    // end.
    for (ItemIndex index = 0; index < channels.size() && cards.size() < FEATURED_CHANNELS; ++index) {
        if (!channels.facts(index).adult) {
            cards.append(context.presenter.draw(Position{ItemKind::Channel, index}));
        }
    }
    return cards;
}

QVariantList profile_cover_urls(const Catalog& catalog)
{
    std::vector<std::string_view> covers;
    for (const ItemList* items : {&catalog.movies, &catalog.series}) {
        // The limit is shared and the films come first, so 12 covers from films leave room for 6
        // from series.
        for (ItemIndex index = 0; index < items->size() && covers.size() < PROFILE_COVERS; ++index) {
            const std::string_view cover = text::trim((*items)[index].logo_url);
            // Covers are compared once trimmed, so addresses that differ only in the blanks around
            // them count as one.
            if (!cover.empty() && !items->facts(index).adult && std::ranges::count(covers, cover) == 0) {
                covers.push_back(cover);
            }
        }
    }
    QVariantList urls;
    for (const std::string_view cover : covers) {
        urls.append(to_qstring(cover));
    }
    return urls;
}

QVariantList related_cards(const CatalogContext& context, const QVariantMap& card, std::string_view type)
{
    const auto kind = kind_of_type_word(type);
    // An unknown word gets an empty list, as channels do.
    if (!kind || *kind == ItemKind::Channel) {
        return {};
    }
    QVariantMap fields = card;
    fields.remove("episodeItems"); // many to convert, and no part of the rule
    const CatalogItem item = item_from_json(from_variant(fields));
    return context.presenter.draw(cards_at(*kind, related_titles(context.state.catalog().list(*kind), item)));
}

} // namespace vesko
