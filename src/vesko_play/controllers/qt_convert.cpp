#include "vesko_play/controllers/qt_convert.h"

#include "vesko_play/support/number.h"

#include <QJSValue>

namespace vesko {

QVariant to_variant(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return to_qstring(value.get_ref<const std::string&>());
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        if (const auto integer = to_integer(value)) {
            return static_cast<qlonglong>(*integer);
        }
        [[fallthrough]];
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(static_cast<qsizetype>(value.size()));
        for (const Json& element : value) {
            list.append(to_variant(element));
        }
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
            map.insert(to_qstring(key), to_variant(member));
        }
        return map;
    }
    default:
        return QVariant::fromValue(nullptr);
    }
}

Json from_variant(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<QJSValue>()) {
        const QVariant plain = value.value<QJSValue>().toVariant();
        return plain.typeId() == value.typeId() ? Json() : from_variant(plain);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        const auto whole = truncate_to_integer(number);
        return whole && static_cast<double>(*whole) == number ? Json(*whole) : Json(number);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json list = Json::array();
        for (const QVariant& element : value.toList()) {
            list.push_back(from_variant(element));
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto entry = map.begin(); entry != map.end(); ++entry) {
            object[entry.key().toStdString()] = from_variant(entry.value());
        }
        return object;
    }
    default:
        return !value.isNull() && value.canConvert<QString>() ? Json(value.toString().toStdString()) : Json();
    }
}

} // namespace vesko
