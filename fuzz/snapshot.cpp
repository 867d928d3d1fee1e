/// The content of a snapshot, compressed or not, as it is once its protection has been removed.

#include "fuzz_target.h"

#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/catalog_document.h"
#include "vesko_play/services/library/protected_payload.h"

#include <optional>
#include <string>

namespace vesko::fuzz {
namespace {

/// The real one authenticates its data, so no made-up input would get past it.
class NoProtection final : public platform::DataProtection {
public:
    std::string protect(std::string_view plain) override { return std::string(plain); }
    std::string unprotect(std::string_view protected_bytes) override { return std::string(protected_bytes); }
};

std::optional<CatalogDocument> read(std::string_view text, std::size_t piece_size)
{
    CatalogDocumentReader reader;
    for (std::size_t at = 0; at < text.size(); at += piece_size) {
        reader.feed(text.substr(at, piece_size));
    }
    return reader.finish();
}

std::string written(const Catalog& catalog)
{
    std::string text;
    write_catalog_document(Json::object(), catalog, [&](std::string_view piece) { text += piece; });
    return text;
}

} // namespace

void exercise(std::string_view input)
{
    NoProtection protection;
    std::string text;
    try {
        decode_payload_text(protection, input, [&](std::string_view piece) { text += piece; });
    } catch (const InvalidPayloadError&) {
        return;
    }
    const auto document = read(text, 1 + input.size() % 64);
    if (!document) {
        return;
    }

    const std::string saved = written(decorate_catalog(document->bundle));
    const auto again = read(saved, saved.size());
    require(again && again->regular, "what was written can be read");
    require(written(Catalog(again->bundle)) == saved, "writing and reading lose nothing");
}

} // namespace vesko::fuzz
