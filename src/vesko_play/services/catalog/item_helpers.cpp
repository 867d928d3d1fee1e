/*
 * Turns provider text into comparison forms, identifiers, palette colours, years and numbers. Each
 * result depends on the arguments alone, so equal input gives equal output on every load. Both
 * identifier builders take their middle part from `slugify` and their last from a SHA-1 digest,
 * and differ in how much of the digest they keep.
 */
#include "vesko_play/services/catalog/item_helpers.h"

#include "vesko_play/support/crypto.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace vesko {
namespace {

constexpr text::Fold CATALOG_FOLD{.separators = text::Fold::Separators::CollapseSpaces};
constexpr text::Fold SLUG_FOLD{.separators = text::Fold::Separators::AsciiWords};
constexpr std::size_t IDENTIFIER_DIGEST_BYTES = 4;

} // namespace

std::string normalize_text(std::string_view value)
{
    return text::fold(value, CATALOG_FOLD);
}

std::string slugify(std::string_view value, std::string_view fallback)
{
    std::string slug = text::fold(value, SLUG_FOLD);
    std::ranges::replace(slug, ' ', '-');
    if (slug.empty()) {
        slug = fallback;
    }
    return slug;
}

std::string stable_identifier(std::string_view prefix, std::string_view identity, std::string_view title)
{
    // Without an identity the title is hashed, and without a title the prefix. The slug does not
    // follow that choice: an empty title gives "item" there.
    const std::string_view name = title.empty() ? prefix : title;
    const crypto::Sha1Digest digest = crypto::sha1(identity.empty() ? name : identity);
    return fmt::format("{}-{}-{}", prefix, slugify(title),
                       crypto::hex(std::span(digest).first(IDENTIFIER_DIGEST_BYTES)));
}

std::string distinct_identifier(std::string_view prefix, std::string_view identity, std::string_view title)
{
    const crypto::Sha1Digest digest =
        crypto::sha1(identity.empty() ? (title.empty() ? prefix : title) : identity);
    return fmt::format("{}-{}-{}", prefix, slugify(title), crypto::hex(std::span(digest)));
}

ColorPair visual_identity(std::string_view identity)
{
    // A first digest byte of 200 gives 200 % 6 = 2, the third entry. Reordering or resizing the
    // palette therefore recolours existing identities.
    return PALETA_VESKO[crypto::sha1(identity).front() % PALETA_VESKO.size()];
}

int extract_year(std::initializer_list<std::string_view> values)
{
    static const Pattern TRAILING_TITLE_YEAR_PATTERN(
        R"(\(\s*(18\d{2}|19\d{2}|20\d{2})\s*\)(?:\s*\[[^\]\r\n]{1,32}\])*\s*\z)");
    static const Pattern FREE_YEAR_PATTERN(R"(\b(18\d{2}|19\d{2}|20\d{2})\b)");

    // The patterns form the outer loop, so a bracketed year in a later value beats a free one in
    // an earlier value: "Dune 1984" and "Dune (2021)" give 2021.
    for (const Pattern* pattern : {&TRAILING_TITLE_YEAR_PATTERN, &FREE_YEAR_PATTERN}) {
        for (const std::string_view value : values) {
            if (const auto match = value.empty() ? std::nullopt : pattern->search(value)) {
                return static_cast<int>(parse_integer((*match)[1]).value_or(0));
            }
        }
    }
    return 0;
}

double number_or_default(const Json& value, double fallback)
{
    const double number = to_double(value).value_or(fallback);
    // A value that reads as infinite or NaN also yields the fallback.
    return std::isfinite(number) ? number : fallback;
}

std::string source_fingerprint(std::string_view source_type, std::string_view source_identity)
{
    return crypto::sha256_hex(fmt::format("{}:{}", source_type, source_identity));
}

} // namespace vesko
