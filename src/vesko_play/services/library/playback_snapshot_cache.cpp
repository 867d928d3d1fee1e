/*
 * Turns a catalogue into one encoded document per source and reads it back in pieces, so that the
 * decoded text goes straight into the document reader. Loading decodes the file, checks its
 * header, rewrites it if it was in the legacy encoding, and then fills the bundle's source fields
 * from the header. Failures are treated differently on each path: loading turns them into no
 * result, the rewrite logs them, and saving passes them on to the caller.
 */
#include "vesko_play/services/library/playback_snapshot_cache.h"

#include "vesko_play/services/library/protected_payload.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <system_error>
#include <utility>

namespace vesko {
namespace {

constexpr Logger LOGGER("vesko_play.services.playback_snapshot_cache");
/// 3 since the titles say whether their identifier names them. A snapshot of 2 still opens, but places no
/// entry by its evidence and records none: read without that, a place would pass for a title's own
/// identifier. Members that an earlier version of 3 wrote beside the lists are read past.
constexpr int SNAPSHOT_VERSION = 3;
constexpr int UNMARKED_SNAPSHOT_VERSION = 2;

// The age limit is inclusive: with 86,400 seconds, a snapshot of exactly that age still passes.
// The fingerprint must be compared here because the file name does not prove it: `snapshot_path`
// drops characters, so "a-b" and "ab" share one file.
bool is_current(const Json& header, std::string_view fingerprint, double now, std::int64_t max_age_seconds)
{
    const std::optional<double> saved_at = to_double(field(header, "savedAt"));
    const Json& version = field(header, "version");
    return saved_at && (version == SNAPSHOT_VERSION || version == UNMARKED_SNAPSHOT_VERSION)
           && field(header, "fingerprint") == Json(fingerprint) && now - *saved_at >= 0
           && now - *saved_at <= static_cast<double>(max_age_seconds) && header.contains("sourceType")
           && header.contains("sourceName");
}

} // namespace

PlaybackSnapshotCache::PlaybackSnapshotCache(const std::filesystem::path& cache_folder,
                                             platform::DataProtection& protection, const Clock& clock)
    : cache_directory_(cache_folder / "snapshots"), protection_(protection), clock_(clock)
{}

std::optional<CatalogBundle> PlaybackSnapshotCache::load_fresh(std::string_view fingerprint,
                                                               std::int64_t max_age_seconds,
                                                               ReadRecords records) const
{
    try {
        return read(fingerprint, max_age_seconds, records);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<CatalogBundle> PlaybackSnapshotCache::read(std::string_view fingerprint,
                                                         std::int64_t max_age_seconds,
                                                         ReadRecords records) const
{
    const std::filesystem::path path = snapshot_path(fingerprint);
    const std::string data = files::read(path);
    CatalogDocumentReader reader(records);
    const bool legacy_encoding =
        decode_payload_text(protection_, data, [&](std::string_view piece) { reader.feed(piece); });

    // Must follow the decoding, which feeds the reader piece by piece. The header is judged before
    // any upgrade, so a snapshot that is refused is not rewritten either.
    std::optional<CatalogDocument> document = reader.finish();
    if (!document || !document->regular
        || !is_current(document->header, fingerprint, clock_.unix_time(), max_age_seconds)) {
        return std::nullopt;
    }
    if (legacy_encoding) {
        upgrade(path, data);
    }
    document->bundle.source_type = text_form(field(document->header, "sourceType"));
    document->bundle.source_name = text_form(field(document->header, "sourceName"));
    // Tells users of the bundle whether its identity marks can be relied on: true for version 3,
    // false for version 2.
    document->bundle.identities_marked = field(document->header, "version") == SNAPSHOT_VERSION;
    // The explicit move is needed because a member of a local object is not moved from on return
    // by itself, and the whole catalogue would be copied.
    return std::move(document->bundle);
}

// Carries the text over unchanged, header included, so the snapshot keeps its `savedAt` and its
// version and does not become younger. `load_fresh` has its document by then, so a failure here
// costs only the rewrite, which the next load tries again.
void PlaybackSnapshotCache::upgrade(const std::filesystem::path& path, std::string_view legacy_data) const
{
    try {
        const auto copy_text = [&](const TextSink& write) {
            decode_payload_text(protection_, legacy_data, write);
        };
        files::write_atomically(path, encode_payload_text(protection_, copy_text));
    } catch (const std::exception&) {
        LOGGER.warning("Falha ao migrar snapshot local: {}", error_kind(std::current_exception()));
    }
}

void PlaybackSnapshotCache::save(const Catalog& catalog, std::string_view fingerprint) const
{
    Json header{{"version", SNAPSHOT_VERSION}, {"savedAt", clock_.unix_time()}, {"fingerprint", fingerprint}};
    const auto write_text = [&](const TextSink& write) { write_catalog_document(header, catalog, write); };
    // Encoding is finished before the write begins, so an exception from it leaves the file
    // untouched.
    files::write_atomically(snapshot_path(fingerprint), encode_payload_text(protection_, write_text));
}

bool PlaybackSnapshotCache::remove(std::string_view fingerprint) const
{
    std::error_code error;
    std::filesystem::remove(snapshot_path(fingerprint), error);
    // A file that was not there sets no error, so removing a missing snapshot counts as success.
    return !error;
}

// Keeps only letters and digits of any script, so separators and dots cannot lead to another
// folder. A fingerprint with none of them uses "default.bin". Loading, saving and removing all
// come through here and so agree on the name.
std::filesystem::path PlaybackSnapshotCache::snapshot_path(std::string_view fingerprint) const
{
    static const Pattern UNSAFE(R"([^\p{L}\p{N}]+)");
    const std::string safe_fingerprint = UNSAFE.replace(fingerprint, "");
    return cache_directory_
           / files::path_from_utf8((safe_fingerprint.empty() ? "default" : safe_fingerprint) + ".bin");
}

} // namespace vesko
