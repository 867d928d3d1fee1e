/*
 * Walks the fields of a record and inserts each into a map under its key, converted to a type that
 * QVariant can hold. Films, series and episodes share one template, record_variant; ValueConverter
 * picks the conversion by the field's type and calls card_variant again for nested episodes. A
 * series with three episodes thus yields a map in which one value is a list of three maps.
 */
#include "vesko_play/controllers/catalog/card_variant.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/catalog/item_fields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vesko {
namespace {

/// The known keys are converted once, so that every map shares them.
QString key_text(std::string_view key)
{
    // Built on first use, which C++ makes thread-safe for a local static. The map's keys are views
    // into the field tables, so those must live as long as it does.
    static const auto KNOWN = [] {
        std::unordered_map<std::string_view, QString> keys;
        const auto add = [&](const auto& table) {
            for (const auto& field : table) {
                keys.emplace(field.key, to_qstring(field.key));
            }
        };
        add(field_table<CatalogItem>());
        add(field_table<EpisodeItem>());
        return keys;
    }();
    const auto known = KNOWN.find(key);
    // A known key returns a QString that shares its text with the table's copy; any other key is
    // converted on each call.
    return known != KNOWN.end() ? known->second : to_qstring(key);
}

struct ValueConverter {
    QVariant operator()(std::string_view text) const { return to_qstring(text); }
    QVariant operator()(const std::string& text) const { return to_qstring(text); }
    // The cast names one exact QVariant constructor; on platforms where std::int64_t is long, the
    // call would be ambiguous without it.
    QVariant operator()(std::int64_t integer) const { return static_cast<qlonglong>(integer); }
    QVariant operator()(double number) const { return number; }
    QVariant operator()(bool flag) const { return flag; }
    QVariant operator()(const Json& value) const { return to_variant(value); }
    QVariant operator()(const EpisodeItem& episode) const { return card_variant(episode); }

    template <typename Element>
    QVariant operator()(std::span<const Element> elements) const
    {
        QVariantList list;
        list.reserve(static_cast<qsizetype>(elements.size()));
        for (const Element& element : elements) {
            // Each element goes through the overloads again. The result is a QVariant, so an inner
            // list is appended as one element and not spliced into this one.
            list.append((*this)(element));
        }
        return list;
    }
};

template <typename Record>
QVariantMap record_variant(const Record& record)
{
    QVariantMap map;
    for_each_field(record, [&](std::string_view key, const auto& value) {
        map.insert(key_text(key), ValueConverter()(value));
    });
    return map;
}

} // namespace

QVariantMap card_variant(const CatalogItem& item)
{
    return record_variant(item);
}

QVariantMap card_variant(const EpisodeItem& episode)
{
    return record_variant(episode);
}

} // namespace vesko
