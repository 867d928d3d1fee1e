/*
 * Parses a catalog document in batches on several threads and joins the results in their first
 * order. The splitter hands out the text of list pieces, each with the number of its list, and
 * keeps an outline in which `[number]` stands for the list. Every piece becomes a task that works
 * on its own copies, so the reader's members are touched by the calling thread alone and need no
 * lock. Once all text has gone through the splitter, `finish` waits for the tasks, reads the
 * outline as the header and moves each list's batches into the bundle.
 */
#include "vesko_play/services/catalog/catalog_decoration.h"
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
        // A failed read may leave the record half filled, so the slow road replaces it as a whole
        // instead of completing it.
        if (!read(record, object, false)) {
            record = item_from_json(parse_json(simdjson::minify(object)).value_or(Json()));
        }
        return record;
    }

private:
    // Chosen for records, which are the types with an `extra` member; episodes come back here
    // through the list overload. An unknown key ends the fast read, so `extra` is never filled on
    // this road.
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
            // The null test has to come first, as `read_member` looks into `spec`.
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
        // Texts of repeating fields go through the pool, which lives as long as the reader of one
        // batch. Where the value is no text, an empty one is stored, but the false result makes
        // `item` discard the record.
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
            // The new element's type picks the overload: a record, a text or a plain number. The
            // target is assigned only after all elements were read.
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

    // `Plain` is the type asked of simdjson, `Target` the one that takes it. A year given as
    // `"2020"` is no int64 and returns false, and so does null.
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

/// The kind whose member the text read so far ends in, by the number of the list that has begun there; none
/// where that member is not one of the three at the top of the document. The text then ends `..."movies":[0`,
/// or `..."movies":[0]` if the list is already over.
std::optional<ItemKind> kind_at_end(std::string outline, std::size_t list)
{
    if (outline.ends_with(']')) {
        outline.pop_back();
    }
    // Closing the list and one object completes the text only at the top level: `{"movies":[0`
    // becomes `{"movies":[0]}`, whose member equals `[0]`. In a deeper object a brace is still
    // missing, the parse fails and no kind is found.
    const std::optional<Json> so_far = parse_json(outline.append("]}"));
    const Json placeholder = Json::array({list});
    for (const ItemKind kind : ITEM_KINDS) {
        if (so_far && so_far->is_object()
            && field(*so_far, LIST_KEYS[static_cast<std::size_t>(kind)]) == placeholder) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace

// The result of one task. When decorated, `facts[i]` belongs to `items[i]`.
struct CatalogDocumentReader::Batch {
    std::size_t list = 0;
    std::optional<ItemKind> decorated_as;
    std::vector<CatalogItem> items;
    std::vector<ItemFacts> facts; ///< Of each record, when they are decorated.
    bool is_json = false;
    // Cleared by an entry that is no object. Such an entry is dropped, and `take_list` then marks
    // the document as not regular.
    bool only_objects = true;

    static Batch parse(std::size_t list, std::optional<ItemKind> decorated_as, const std::string& text)
    {
        Batch batch{.list = list, .decorated_as = decorated_as};
        // The elements point into the parser's memory, so it has to outlive the loop below.
        simdjson::dom::parser parser;
        simdjson::dom::array elements;
        batch.is_json = parser.parse(text).get(elements) == simdjson::SUCCESS;
        if (!batch.is_json) {
            return batch;
        }
        RecordReader reader;
        batch.items.reserve(elements.size());
        batch.facts.reserve(decorated_as ? elements.size() : 0);
        for (const element entry : elements) {
            if (entry.is_object()) {
                CatalogItem& item = batch.items.emplace_back(reader.item(entry));
                if (decorated_as) {
                    batch.facts.push_back(decorate_record(item, *decorated_as));
                }
            } else {
                batch.only_objects = false;
            }
        }
        return batch;
    }
};

CatalogDocumentReader::CatalogDocumentReader(ReadRecords records)
    : records_(records), splitter_(BATCH_BYTES, [this](std::size_t list, std::string text) {
          start_parsing(list, std::move(text));
      })
{}

// Defined here because `Batch` is complete only in this file. Futures from `std::async` wait for
// their tasks when destroyed, so dropping an unfinished reader blocks until those end.
CatalogDocumentReader::~CatalogDocumentReader() = default;

void CatalogDocumentReader::start_parsing(std::size_t list, std::string text)
{
    // `hardware_concurrency` may return 0 where the number is unknown; one task is then allowed.
    static const std::size_t CORES = std::max(1U, std::thread::hardware_concurrency());
    // Limits the tasks under way, and with them the text held in memory. With 8 cores, the ninth
    // batch waits for the first one, even if a later one is done sooner.
    if (parsing_.size() == CORES) {
        collect_oldest();
    }
    // `decorated_kind` runs here, before the task starts, because it reads the splitter and
    // changes `list_kinds_`. `std::launch::async` makes the work begin now and not at `get()`.
    parsing_.push_back(
        std::async(std::launch::async, Batch::parse, list, decorated_kind(list), std::move(text)));
}

/// Known from the first batch of each list on, since the lists' members come before their contents.
std::optional<ItemKind> CatalogDocumentReader::decorated_kind(std::size_t list)
{
    if (records_ == ReadRecords::AsStored) {
        return std::nullopt;
    }
    // Worked out once, while the outline still ends in this list, and kept, so that all batches of
    // a list are decorated alike.
    if (list >= list_kinds_.size()) {
        list_kinds_.resize(list + 1);
        list_kinds_[list] = kind_at_end(splitter_.outline(), list);
    }
    return list_kinds_[list];
}

void CatalogDocumentReader::collect_oldest()
{
    // Waits for the task if need be. Taking from the front keeps `parsed_` in the order in which
    // the batches were started.
    parsed_.push_back(parsing_.front().get());
    parsing_.pop_front();
}

std::optional<CatalogDocument> CatalogDocumentReader::finish()
{
    while (!parsing_.empty()) {
        collect_oldest();
    }
    std::optional<Json> header = parse_json(splitter_.outline());
    // One batch that is not JSON rejects the whole document, even if its list is none of the
    // three.
    if (!header || !header->is_object() || !std::ranges::all_of(parsed_, &Batch::is_json)) {
        return std::nullopt;
    }
    CatalogDocument document;
    document.header = std::move(*header);
    for (const ItemKind kind : ITEM_KINDS) {
        if (!take_list(document, kind)) {
            return std::nullopt;
        }
    }
    return document;
}

/// False only where the records were decorated as another kind than the one that the document gives them.
bool CatalogDocumentReader::take_list(CatalogDocument& document, ItemKind kind)
{
    const Json& placeholder = field(document.header, LIST_KEYS[static_cast<std::size_t>(kind)]);
    // A missing list, or a member that is no list, leaves this kind empty and the document not
    // regular, but is no failure.
    if (!placeholder.is_array()) {
        document.regular = false;
        return true;
    }
    // A binary search, so `parsed_` has to be ordered by list number.
    const auto batches =
        std::ranges::equal_range(parsed_, placeholder.front().get<std::size_t>(), {}, &Batch::list);
    std::size_t count = 0;
    // Facts are taken over only if every batch has them; a partial set would no longer line up
    // with the items.
    bool decorated = !batches.empty();
    for (const Batch& batch : batches) {
        count += batch.items.size();
        document.regular = document.regular && batch.only_objects;
        if (batch.decorated_as && batch.decorated_as != kind) {
            return false;
        }
        decorated = decorated && batch.decorated_as.has_value();
    }
    std::vector<CatalogItem>& items = document.bundle.list(kind);
    std::vector<ItemFacts>& facts = document.bundle.facts(kind);
    items.reserve(count);
    facts.reserve(decorated ? count : 0);
    for (Batch& batch : batches) {
        // The exchange empties the batch, so its storage is released before the next one is moved.
        std::ranges::move(std::exchange(batch.items, {}), std::back_inserter(items));
        if (decorated) {
            std::ranges::move(std::exchange(batch.facts, {}), std::back_inserter(facts));
        }
    }
    return true;
}

} // namespace vesko
