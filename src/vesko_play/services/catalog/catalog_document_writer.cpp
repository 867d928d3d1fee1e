/*
 * Writes a catalog as one JSON object, passed on in pieces so that the whole text is never held at
 * once. The header's members come first, then one array for each kind, all gathered in a single
 * string that is handed to `write` and cleared whenever it is full.
 */
#include "vesko_play/services/catalog/catalog_document.h"
#include "vesko_play/services/catalog/item_fields.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"

#include <array>
#include <string>
#include <utility>

namespace vesko {
namespace {

constexpr std::size_t PIECE_BYTES = std::size_t{256} * 1024;

// Appends to a string that it does not own; the caller may clear that string between two records.
class RecordWriter {
public:
    explicit RecordWriter(std::string& out) : out_(out) {}

    template <typename Record>
    requires requires(Record record) { record.extra; }
    void write(const Record& record)
    {
        out_ += '{';
        std::string_view separator;
        for_each_field(record, [&](std::string_view key, const auto& value) {
            // The separator is empty for the first member and a comma from then on.
            out_ += std::exchange(separator, ",");
            append_json_string(out_, key);
            out_ += ':';
            this->write(value);
        });
        out_ += '}';
    }

private:
    void write(std::string_view text) { append_json_string(out_, text); }
    void write(const std::string& text) { append_json_string(out_, text); }
    void write(std::int64_t number) { out_ += std::to_string(number); }
    void write(double number) { out_ += double_text(number); }
    void write(bool flag) { out_ += flag ? "true" : "false"; }
    void write(const Json& value) { append_json(out_, value); }

    template <typename Element>
    void write(std::span<const Element> elements)
    {
        out_ += '[';
        std::string_view separator;
        for (const Element& element : elements) {
            out_ += std::exchange(separator, ",");
            write(element);
        }
        out_ += ']';
    }

    std::string& out_;
};

} // namespace

void write_catalog_document(Json header, const Catalog& catalog,
                            const std::function<void(std::string_view)>& write)
{
    // These two replace members of the same name in the header. They also ensure that it is not
    // empty, so the comma before the first list is right.
    header["sourceType"] = catalog.source_type;
    header["sourceName"] = catalog.source_name;
    std::string piece = dump_json(header);
    piece.pop_back(); // the object stays open for the lists

    RecordWriter writer(piece);
    for (const ItemKind kind : ITEM_KINDS) {
        piece.append(",\"").append(LIST_KEYS[static_cast<std::size_t>(kind)]).append("\":[");
        std::string_view separator;
        for (const CatalogItem& item : catalog.list(kind)) {
            piece += std::exchange(separator, ",");
            writer.write(item);
            // Tested after a whole record, so a piece may exceed the limit but never splits a
            // record. The callback must use the text during the call, as it is cleared next.
            if (piece.size() >= PIECE_BYTES) {
                write(piece);
                piece.clear();
            }
        }
        piece += ']';
    }
    piece += '}';
    write(piece);
}

} // namespace vesko
