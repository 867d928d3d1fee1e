/*
 * Stores one catalogue as a single JSON document, stamped with a fingerprint of its source, and
 * reads it back through the streaming document reader. Each record is converted to JSON and
 * stripped of the sensitive members before it is written. Loading yields a bundle only for the
 * same fingerprint that was given when saving.
 */
#include "vesko_play/services/catalog/catalog_cache.h"

#include "vesko_play/platform/user_folders.h"
#include "vesko_play/services/catalog/catalog_document.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <array>
#include <span>
#include <utility>

namespace vesko {
namespace {

constexpr int FILE_VERSION = 1;
constexpr std::array SENSITIVE_FIELDS{"streamUrl", "username", "password", "token", "sourceUrl"};

// Works in place and at every depth, so members nested in a record's lists are reached too. Keys
// are matched by their exact names; erasing one that is absent does nothing.
void sanitize(Json& value)
{
    if (value.is_object()) {
        for (const char* key : SENSITIVE_FIELDS) {
            value.erase(key);
        }
    }
    if (value.is_structured()) {
        for (Json& member : value) {
            sanitize(member);
        }
    }
}

Json sanitized_list(std::span<const CatalogItem> items)
{
    Json list = Json::array();
    for (const CatalogItem& item : items) {
        // emplace_back returns the element inside the list, so the stored JSON itself is stripped,
        // while the caller's record stays whole.
        sanitize(list.emplace_back(item_to_json(item)));
    }
    return list;
}

} // namespace

std::filesystem::path CatalogCache::default_path()
{
    return platform::user_folder_paths().cache / FILE_NAME;
}

// Only this constructor sets the flag; with an explicit path, save leaves the user's folders
// alone.
CatalogCache::CatalogCache() : path_(default_path()), in_user_folder_(true) {}

CatalogCache::CatalogCache(std::filesystem::path path) : path_(std::move(path)) {}

void CatalogCache::save(const CatalogBundle& bundle, std::string_view fingerprint) const
{
    const Json document{{"version", FILE_VERSION},
                        {"fingerprint", fingerprint},
                        {"sourceType", bundle.source_type},
                        {"sourceName", bundle.source_name},
                        {"movies", sanitized_list(bundle.movies)},
                        {"series", sanitized_list(bundle.series)},
                        {"channels", sanitized_list(bundle.channels)}};
    // Called for its effect, which has to come before the write that needs the folder.
    if (in_user_folder_) {
        static_cast<void>(platform::user_folders());
    }
    files::write_atomically(path_, dump_json(document));
}

std::optional<CatalogBundle> CatalogCache::load(std::string_view fingerprint) const
{
    CatalogDocumentReader reader;
    // A file that cannot be read is fed as empty text, which is no JSON object, so it ends like a
    // damaged one: finish returns nothing.
    reader.feed(files::try_read(path_).value_or(""));
    std::optional<CatalogDocument> document = reader.finish();
    if (!document || field(document->header, "fingerprint") != Json(fingerprint)) {
        return std::nullopt;
    }
    // The reader leaves the source out of the bundle, so it is taken from the header here, with
    // fallbacks for absent texts.
    document->bundle.source_type = text_or(field(document->header, "sourceType"), "cache");
    document->bundle.source_name = text_or(field(document->header, "sourceName"), "Catálogo salvo");
    // Without the move, returning a member of the local document would copy every record.
    return std::move(document->bundle);
}

} // namespace vesko
