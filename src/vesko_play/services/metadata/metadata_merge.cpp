/*
 * Copies what a match knows into a catalogue item, held either as a CatalogItem or as JSON. The
 * rules stand once, in merge, which hands each field to a callback as a JSON key, a member pointer
 * and a value; each apply_metadata overload uses the key or the pointer. Plot and cover only fill
 * gaps, while the genres and the details of the source replace earlier ones. apply_lookup also
 * settles the loading and checked flags when there is no match.
 */
#include "vesko_play/services/metadata/metadata_merge.h"

#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/services/metadata/parser.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::metadata {
namespace {

/// What providers put when they know nothing of a series' status.
constexpr std::string_view PLACEHOLDER_STATUS = "Disponível";

// An empty string counts as absent, so it never replaces or fills a field.
bool has_text(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

// The year in the item's title comes first, then the item's own if plausible, and only then the
// work's. Nothing means that the field is left as it is: an item with 1984 keeps it when the title
// has no year, even if the work says 2021.
std::optional<int> year_to_write(const CatalogItem& item, const Metadata& work, const Clock& clock)
{
    if (const auto written_in_title = extrair_titulo_ano(item.title, clock).ano) {
        return written_in_title;
    }
    return plausible_year(item.year.value()) ? std::nullopt : work.ano;
}

std::string keyword_additions(const Metadata& work)
{
    std::vector<std::string_view> pieces(work.generos.begin(), work.generos.end());
    if (has_text(work.sinopse)) {
        pieces.emplace_back(*work.sinopse);
    }
    return text::join(pieces, " ");
}

/// Calls `write(key, member, value)` for each field that `work` gives `item`.
template <typename Write>
void merge(const CatalogItem& item, const Metadata& work, const Clock& clock, Write write)
{
    if (has_text(work.sinopse) && text::is_blank(item.plot)) {
        write("plot", &CatalogItem::plot, *work.sinopse);
        // Written only together with the plot, so a provider's own text is never credited to the
        // source.
        write("synopsisSource", &CatalogItem::synopsis_source, work.fonte);
    }
    // The interface opens whatever address a cover has, and a source is no judge of what this computer holds.
    if (has_text(work.poster_url) && url::split(*work.poster_url).is_http()
        && text::is_blank(item.logo_url)) {
        write("logoUrl", &CatalogItem::logo_url, *work.poster_url);
    }
    if (const auto year = year_to_write(item, work, clock)) {
        write("year", &CatalogItem::year, std::int64_t{*year});
    }
    // An empty list does not wipe genres that an earlier match brought.
    if (!work.generos.empty()) {
        write("metadataGenres", &CatalogItem::metadata_genres, work.generos);
    }
    if (has_text(work.status)
        && (text::is_blank(item.status) || text::trim(item.status) == PLACEHOLDER_STATUS)) {
        write("status", &CatalogItem::status, *work.status);
    }

    // From here to the flags the fields are written without a test, blanks and zero included, so
    // that nothing from an earlier match remains: a series later matched to a work without a
    // TVmaze id gets 0.
    write("metadataTitle", &CatalogItem::metadata_title, work.titulo);
    write("originalTitle", &CatalogItem::original_title, work.titulo_original.value_or(""));
    write("metadataSource", &CatalogItem::metadata_source, work.fonte);
    write("metadataSourceUrl", &CatalogItem::metadata_source_url, work.fonte_url.value_or(""));
    write("metadataLicense", &CatalogItem::metadata_license, work.licenca);
    write("wikidataId", &CatalogItem::wikidata_id, work.wikidata_id.value_or(""));
    write("tvmazeId", &CatalogItem::tvmaze_id, work.tvmaze_id.value_or(0));
    write("metadataChecked", &CatalogItem::metadata_checked, true);
    write("metadataLoading", &CatalogItem::metadata_loading, false);
    write("metadataError", &CatalogItem::metadata_error, false);

    // Appended only when not already there, so that applying the same match again does not repeat
    // them. The trim drops the leading blank when the item had no keywords.
    if (const std::string additions = keyword_additions(work); !text::contains(item.keywords, additions)) {
        write("keywords", &CatalogItem::keywords,
              std::string(text::trim(item.keywords.str() + ' ' + additions)));
    }
}

} // namespace

void apply_metadata(CatalogItem& item, const MetadataMatch& match, const Clock& clock)
{
    // merge reads the same object that this callback changes. That works because no field is read
    // after it has been written; a new rule must keep to this, or the two overloads would differ.
    merge(item, match.metadata, clock,
          [&](const char* /*key*/, auto member, const auto& value) { item.*member = value; });
}

void apply_metadata(Json& item, const MetadataMatch& match, const Clock& clock)
{
    // The typed copy is only read. Writing to the JSON itself keeps the keys that merge does not
    // touch.
    merge(item_from_json(item), match.metadata, clock,
          [&](const char* key, auto /*member*/, const auto& value) { item[key] = value; });
}

void apply_lookup(CatalogItem& item, const ItemLookup& lookup, const Clock& clock)
{
    item.metadata_loading = false;
    // An unchecked lookup leaves the flag as it was, rather than clearing it.
    if (lookup.checked) {
        item.metadata_checked = true;
    }
    // A match marks the item as checked by itself, through merge, whatever `checked` says.
    if (lookup.match) {
        apply_metadata(item, *lookup.match, clock);
    }
}

} // namespace vesko::metadata
