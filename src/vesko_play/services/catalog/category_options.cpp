/*
 * Builds the category lists with their counts and tests items against the option that was chosen.
 * Counting and filtering both compare an item's adult fact with that of the category, so a change
 * to one has to be made in the other. Channels and plain lists get the provider's values alone;
 * films and series get genres first and then the collections that repeat none. Most of the work
 * uses the facts held beside each item, and texts are read only where those do not suffice.
 */
#include "vesko_play/services/catalog/category_options.h"

#include "vesko_play/services/catalog/adult_content.h"
#include "vesko_play/services/catalog/category_label.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/support/collation.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/sorting.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace vesko {
namespace {

constexpr std::string_view GENRES_GROUP = "Gêneros";
constexpr std::string_view COLLECTIONS_GROUP = "Coleções";

/// 0 for a genre, 2 for a streaming platform, 1 for any other collection.
int series_category_priority(std::string_view label)
{
    // Written in lower case without accents, since it is matched against normalized text. The
    // lookarounds keep `action` from matching inside `reaction`; the last two alternatives stand
    // outside them.
    static const Pattern GENRE_MARKERS("(?<![a-z0-9+-])(?:acao|action|animacao|anime|aventura|comedia|crime|"
                                       "documentario|dorama|drama|familia"
                                       "|fantasia|ficcao|guerra|historia|infantil|misterio|musica|novela|"
                                       "reality|romance|sci-fi|suspense|terror"
                                       "|thriller|western)(?![a-z0-9+-])|ficcao cientifica|science fiction");
    static const Pattern PLATFORM_MARKERS(
        "amazon|apple tv|crunchyroll|discovery|disney|globoplay|hbo|max|netflix|paramount|prime video|star");

    const std::string normalized = normalize_text(label);
    // Genres are tested first, so `netflix drama` gets 0 and not 2.
    if (GENRE_MARKERS.found_in(normalized)) {
        return 0;
    }
    return PLATFORM_MARKERS.found_in(normalized) ? 2 : 1;
}

CategoryOption all_items_option(const ItemList& items)
{
    CategoryOption option{std::string(ALL_CATEGORIES), std::string(ALL_CATEGORIES)};
    for (ItemIndex index = 0; index < items.size(); ++index) {
        option.count += items.facts(index).adult ? 0 : 1;
    }
    return option;
}

/// An item counts only where it can be seen: an adult one in an adult category, any other in the rest. Labels
/// are put in the order of A–Z, so that "Ética" comes among the E's and not after "Zumbis", but case-folded:
/// "Esportes" and "ESPORTES" stay in the order of their values.
template <typename ValueAt>
std::vector<CategoryOption> provider_options(const ItemList& items, ValueAt value_at,
                                             bool series_genres_first)
{
    std::vector<CategoryOption> options;
    // The keys are views into the items' own texts, so `value_at` must not return a view of a
    // temporary. Pointers to the values stay valid when the map grows, which `in_order` relies on.
    std::unordered_map<std::string_view, CategoryOption> counted;
    std::vector<CategoryOption*> in_order;
    for (ItemIndex index = 0; index < items.size(); ++index) {
        const auto [entry, is_new] = counted.try_emplace(value_at(index));
        CategoryOption& option = entry->second;
        // The label and the adult test are worked out once for each distinct value, not for each
        // item.
        if (is_new) {
            option = {.value = std::string(entry->first),
                      .label = clean_category_label(entry->first),
                      .adult = is_adult_category(entry->first)};
        }
        // The count rises only where both sides agree: an adult category with 3 adult items and 2
        // others gets 3. An option is listed on its first counted item, so none appears with a
        // count of 0.
        if (option.adult == items.facts(index).adult && ++option.count == 1) {
            in_order.push_back(&option);
        }
    }
    options.reserve(in_order.size());
    // The options are moved out only now, as the loop above still changes them through the map.
    for (CategoryOption* option : in_order) {
        options.push_back(std::move(*option));
    }
    // False sorts before true, which puts adult options last. Without `series_genres_first` the
    // second part is 0 throughout and has no effect.
    return sorted_by(options, [&](const CategoryOption& option) {
        return std::tuple(is_adult_category(option.label),
                          series_genres_first ? series_category_priority(option.label) : 0,
                          text::collation_key(text::casefold(option.label)), text::casefold(option.value));
    });
}

std::vector<CategoryOption> genre_options(const ItemList& items)
{
    std::vector<CategoryOption> options;
    // Adds to the option of that genre and creates it on first use. Inserting invalidates the
    // iterator, hence the assignment from `insert`.
    const auto count = [&](std::string_view genre, std::int64_t more) {
        auto option = std::ranges::find(options, genre, &CategoryOption::label);
        if (option == options.end()) {
            option = options.insert(option, {.value = std::string(SERIES_GENRE_PREFIX).append(genre),
                                             .label = std::string(genre),
                                             .group = std::string(GENRES_GROUP)});
        }
        option->count += more;
    };

    // One counter for each row of `GENRE_NAMES`; bit n of a genre mask stands for row n.
    std::array<std::int64_t, GENRE_NAMES.size()> listed{};
    for (ItemIndex index = 0; index < items.size(); ++index) {
        const ItemFacts& facts = items.facts(index);
        if (facts.adult) {
            continue;
        }
        // The mask cannot express all genres of such an item, so its texts are counted instead.
        // Skipping the mask afterwards keeps its listed genres from being counted twice.
        if (facts.unlisted_genres) {
            for (const std::string& genre : content_item_genres(items[index])) {
                count(genre, 1);
            }
            continue;
        }
        // Each round clears the lowest set bit. For binary 1010 it counts row 1, goes on with
        // 1000, counts row 3 and ends at 0.
        for (GenreMask genres = facts.genres; genres != 0; genres &= genres - 1) {
            ++listed[std::countr_zero(genres)];
        }
    }
    for (std::size_t row = 0; row < listed.size(); ++row) {
        if (listed[row] > 0) {
            // Goes through `count` so that the sum joins an option that the texts may already have
            // created.
            count(GENRE_NAMES[row], listed[row]);
        }
    }
    return sorted_by(options, [](const CategoryOption& option) { return normalize_text(option.label); });
}

/// The provider's categories, but for those that only repeat a genre.
std::vector<CategoryOption> collection_options(const ItemList& items, std::span<const CategoryOption> genres)
{
    std::set<std::string> genre_labels;
    for (const CategoryOption& genre : genres) {
        genre_labels.insert(text::casefold(genre.label));
    }
    auto options = provider_options(
        items, [&](ItemIndex index) { return items.facts(index).category.view(); }, false);
    // Drops a label that equals a genre shown above, whatever its case, and also one that is
    // recognized as a genre although no item counted for it.
    std::erase_if(options, [&](const CategoryOption& option) {
        return genre_labels.contains(text::casefold(option.label))
               || !canonical_series_genre(option.label).empty();
    });
    for (CategoryOption& option : options) {
        option.group = COLLECTIONS_GROUP;
    }
    return options;
}

} // namespace

std::vector<CategoryOption> build_category_options(const ItemList& items, SharedText CatalogItem::*field,
                                                   bool series_genres_first)
{
    const auto value_at = [&](ItemIndex index) { return category_value(items[index].*field); };
    std::vector<CategoryOption> options = provider_options(items, value_at, series_genres_first);
    // Inserted after the sorting, so that it stays first.
    options.insert(options.begin(), all_items_option(items));
    return options;
}

std::vector<CategoryOption> build_content_category_options(const ItemList& items)
{
    std::vector<CategoryOption> options{all_items_option(items)};
    options.front().group = GENERAL_CATEGORY;

    // The genres have to be known before the collections, which are filtered against them.
    const std::vector<CategoryOption> genres = genre_options(items);
    const std::vector<CategoryOption> collections = collection_options(items, genres);
    options.insert(options.end(), genres.begin(), genres.end());
    options.insert(options.end(), collections.begin(), collections.end());
    // Marks where the group differs from the one before. "Geral", "Gêneros", "Gêneros", "Coleções"
    // give false, true, false, true; the first option is never marked.
    for (std::size_t index = 1; index < options.size(); ++index) {
        options[index].group_start = options[index].group != options[index - 1].group;
    }
    return options;
}

Json category_options_to_json(std::span<const CategoryOption> options)
{
    Json list = Json::array();
    for (const CategoryOption& option : options) {
        Json& entry = list.emplace_back(Json{{"value", option.value},
                                             {"label", option.label},
                                             {"count", option.count},
                                             {"adult", option.adult}});
        if (!option.group.empty()) {
            entry["group"] = option.group;
            entry["groupStart"] = option.group_start;
        }
    }
    return list;
}

CategoryFilter::CategoryFilter(std::string_view category)
    : name_(category), adult_(is_adult_category(category))
{
    if (category == ALL_CATEGORIES) {
        selects_ = Selects::All;
    } else if (category.starts_with(SERIES_GENRE_PREFIX)) {
        selects_ = Selects::Genre;
        name_ = category.substr(SERIES_GENRE_PREFIX.size());
        genre_ = genre_bit(name_);
    }
}

bool CategoryFilter::matches(const ItemList& items, ItemIndex index) const
{
    const ItemFacts& facts = items.facts(index);
    if (facts.adult != adult_) {
        return false;
    }
    switch (selects_) {
    case Selects::All:
        return true;
    case Selects::Genre:
        // The mask decides for most items without touching the record. The genre texts are
        // searched only where an item has genres beyond the mask.
        return (facts.genres & genre_) != 0
               || (facts.unlisted_genres && std::ranges::count(content_item_genres(items[index]), name_) > 0);
    case Selects::Collection:
        break;
    }
    return facts.category == name_;
}

bool item_matches_category(const CatalogItem& item, std::string_view category)
{
    // The record is copied into a list of one because `matches` takes its facts from a list. For
    // many items, one filter over their own list avoids that work.
    return CategoryFilter(category).matches(ItemList(std::vector{item}), 0);
}

} // namespace vesko
