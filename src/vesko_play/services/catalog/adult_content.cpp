/*
 * Judges a text in two steps, a quick scan for fixed stems and then a regular expression, both on
 * the folded form. An item is adult as soon as one of its marker fields is; each field is judged
 * alone, so a marker split over two fields does not count.
 */
#include "vesko_play/services/catalog/adult_content.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/phrase_matcher.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>

namespace vesko {
namespace {

constexpr text::Fold ADULT_FOLD{.separators = text::Fold::Separators::Keep};

constexpr std::array MARKER_FIELDS{&CatalogItem::provider_category,
                                   &CatalogItem::category,
                                   &CatalogItem::genre,
                                   &CatalogItem::title,
                                   &CatalogItem::name,
                                   &CatalogItem::keywords};

/// Every match of the pattern holds one of these, so most texts never reach it.
constexpr auto MARKER_STEMS =
    std::to_array<PhraseMatcher::Phrase>({{"adult"}, {"xxx"}, {"+"}, {"erotic"}, {"porn"}, {"sex"}});

} // namespace

bool is_adult_category(std::string_view label)
{
    // The word boundaries matter: "18+" matches but "2018+" does not, and "sexo" matches but
    // "sexta" does not. A new alternative here also needs its stem in MARKER_STEMS, or the scan
    // rejects the text before the pattern is tried.
    static const Pattern ADULT_CATEGORY_PATTERN(
        R"(\badult|\bxxx\b|\b18\s*\+|\+\s*18\b|\berotic|\bporn|\bsexo?\b)");
    static const PhraseMatcher STEMS(MARKER_STEMS);

    if (label.empty()) {
        return false;
    }
    const std::string folded = text::fold(label, ADULT_FOLD);
    return STEMS.scan(folded) != 0 && ADULT_CATEGORY_PATTERN.found_in(folded);
}

bool is_adult_item(const CatalogItem& item)
{
    return std::ranges::any_of(MARKER_FIELDS, [&](auto member) { return is_adult_category(item.*member); });
}

} // namespace vesko
