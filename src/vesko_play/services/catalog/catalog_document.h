#pragma once

/// A whole catalogue as one JSON object, read straight into records and written straight from them.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/support/json_list_splitter.h"
#include "vesko_play/support/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <string_view>
#include <vector>

namespace vesko {

/// The members that hold the three lists, in the order of `ITEM_KINDS`.
inline constexpr std::array<std::string_view, ITEM_KINDS.size()> LIST_KEYS{"movies", "series", "channels"};

/// How a reader leaves the records of the three lists.
enum class ReadRecords : std::uint8_t {
    AsStored,
    /// Decorated with their facts on the threads that parse them, as `decorate_catalog` would.
    Decorated,
};

struct CatalogDocument {
    Json header; ///< The object's members; the contents of its lists are left out.
    CatalogBundle
        bundle; ///< The objects under "movies", "series" and "channels"; the source is not filled in.
    bool regular = true; ///< All three are there, and are lists of objects only.
};

/// Takes the text in pieces of any size, and turns it into records on other threads meanwhile.
class CatalogDocumentReader {
public:
    explicit CatalogDocumentReader(ReadRecords records = ReadRecords::AsStored);
    CatalogDocumentReader(const CatalogDocumentReader&) = delete;
    CatalogDocumentReader& operator=(const CatalogDocumentReader&) = delete;
    ~CatalogDocumentReader();

    void feed(std::string_view piece) { splitter_.feed(piece); }

    /// Nothing unless the text was one JSON object in UTF-8. Call it once.
    [[nodiscard]] std::optional<CatalogDocument> finish();

private:
    struct Batch;

    void start_parsing(std::size_t list, std::string text);
    std::optional<ItemKind> decorated_kind(std::size_t list);
    void collect_oldest();
    bool take_list(CatalogDocument& document, ItemKind kind);

    ReadRecords records_;
    /// For each list begun so far, the kind as which its records are decorated, if any.
    std::vector<std::optional<ItemKind>> list_kinds_;
    JsonListSplitter splitter_;
    std::deque<std::future<Batch>> parsing_;
    std::vector<Batch> parsed_;
};

/// Writes compact JSON, piece by piece: the members of `header`, then "sourceType", "sourceName" and the
/// three lists.
void write_catalog_document(Json header, const Catalog& catalog,
                            const std::function<void(std::string_view)>& write);

} // namespace vesko
