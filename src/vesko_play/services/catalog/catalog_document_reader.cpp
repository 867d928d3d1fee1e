#include "vesko_play/services/catalog/catalog_document.h"
#include "vesko_play/services/catalog/item_fields.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/json.h"

#include <simdjson.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <utility>

namespace vesko {
namespace {

using simdjson::dom::element;

/// Small enough to stay in a core's cache while it is parsed.
constexpr std::size_t BATCH_BYTES = std::size_t{1024} * 1024;

/// Reads records whose values have the types of their fields, as those that we wrote do. Each `read` says
/// whether that was so; any other record takes the slow, tolerant road.
class RecordReader {
public:
    CatalogItem item(element object)
    {
        CatalogItem record;
        if (!read(record, object, false)) {
            record = item_from_json(parse_json(simdjson::minify(object)).value_or(Json()));
        }
        return record;
    }

private:
    template <typename Record>
    requires requires(Record record) { record.extra; }
    bool read(Record& record, element value, bool /*repeats*/)
    {
        simdjson::dom::object object;
        if (value.get(object) != simdjson::SUCCESS) {
            return false;
        }
        std::size_t hint = 0;
        for (const auto entry : object) {
            const FieldSpec<Record>* spec = find_field<Record>(entry.key, hint);
            const auto read_member = [&](auto member) {
                return this->read(record.*member, entry.value, spec->repeats);
            };
            if (spec == nullptr || !std::visit(read_member, spec->member)) {
                return false;
            }
        }
        return true;
    }

    bool read(SharedText& target, element value, bool repeats)
    {
        std::string_view text;
        const bool is_text = value.get(text) == simdjson::SUCCESS;
        target = repeats ? pool_.intern(text) : SharedText(text);
        return is_text;
    }

    template <typename Element>
    bool read(SharedList<Element>& target, element value, bool repeats)
    {
        simdjson::dom::array list;
        if (value.get(list) != simdjson::SUCCESS) {
            return false;
        }
        std::vector<Element> elements;
        elements.reserve(list.size());
        for (const element entry : list) {
            if (!read(elements.emplace_back(), entry, repeats)) {
                return false;
            }
        }
        target = std::move(elements);
        return true;
    }

    static bool read(Integer& target, element value, bool) { return read_as<std::int64_t>(target, value); }
    static bool read(Number& target, element value, bool) { return read_as<double>(target, value); }
    static bool read(Flag& target, element value, bool) { return read_as<bool>(target, value); }
    static bool read(std::int64_t& target, element value, bool)
    {
        return read_as<std::int64_t>(target, value);
    }
    static bool read(std::string& target, element value, bool)
    {
        return read_as<std::string_view>(target, value);
    }

    template <typename Plain, typename Target>
    static bool read_as(Target& target, element value)
    {
        Plain plain{};
        const bool has_type = value.get(plain) == simdjson::SUCCESS;
        target = plain;
        return has_type;
    }

    TextPool pool_;
};

} // namespace

struct CatalogDocumentReader::Batch {
    std::size_t list = 0;
    std::vector<CatalogItem> items;
    bool is_json = false;
    bool only_objects = true;

    static Batch parse(std::size_t list, const std::string& text)
    {
        Batch batch{.list = list};
        simdjson::dom::parser parser;
        simdjson::dom::array elements;
        batch.is_json = parser.parse(text).get(elements) == simdjson::SUCCESS;
        if (!batch.is_json) {
            return batch;
        }
        RecordReader reader;
        batch.items.reserve(elements.size());
        for (const element entry : elements) {
            if (entry.is_object()) {
                batch.items.push_back(reader.item(entry));
            } else {
                batch.only_objects = false;
            }
        }
        return batch;
    }
};

CatalogDocumentReader::CatalogDocumentReader()
    : splitter_(BATCH_BYTES,
                [this](std::size_t list, std::string text) { start_parsing(list, std::move(text)); })
{}

CatalogDocumentReader::~CatalogDocumentReader() = default;

void CatalogDocumentReader::start_parsing(std::size_t list, std::string text)
{
    static const std::size_t CORES = std::max(1U, std::thread::hardware_concurrency());
    if (parsing_.size() == CORES) {
        collect_oldest();
    }
    parsing_.push_back(std::async(std::launch::async, Batch::parse, list, std::move(text)));
}

void CatalogDocumentReader::collect_oldest()
{
    parsed_.push_back(parsing_.front().get());
    parsing_.pop_front();
}

std::optional<CatalogDocument> CatalogDocumentReader::finish()
{
    while (!parsing_.empty()) {
        collect_oldest();
    }
    std::optional<Json> header = parse_json(splitter_.outline());
    if (!header || !header->is_object() || !std::ranges::all_of(parsed_, &Batch::is_json)) {
        return std::nullopt;
    }
    CatalogDocument document;
    document.header = std::move(*header);
    document.bundle.movies = take_list(field(document.header, "movies"), document.regular);
    document.bundle.series = take_list(field(document.header, "series"), document.regular);
    document.bundle.channels = take_list(field(document.header, "channels"), document.regular);
    return document;
}

std::vector<CatalogItem> CatalogDocumentReader::take_list(const Json& placeholder, bool& regular)
{
    std::vector<CatalogItem> items;
    if (!placeholder.is_array()) {
        regular = false;
        return items;
    }
    const auto batches =
        std::ranges::equal_range(parsed_, placeholder.front().get<std::size_t>(), {}, &Batch::list);
    std::size_t count = 0;
    for (const Batch& batch : batches) {
        count += batch.items.size();
        regular = regular && batch.only_objects;
    }
    items.reserve(count);
    for (Batch& batch : batches) {
        std::ranges::move(std::exchange(batch.items, {}), std::back_inserter(items));
    }
    return items;
}

} // namespace vesko
