#pragma once

/// Texts, paths and loose values between the services' types and Qt's.

#include "vesko_play/support/value.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <filesystem>
#include <string_view>

namespace vesko {

inline QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::filesystem::path to_path(const QString& path)
{
    return path.toStdU16String();
}

inline QString path_text(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

inline QUrl file_url(const std::filesystem::path& path)
{
    return QUrl::fromLocalFile(path_text(path));
}

QVariant to_variant(const Json& value);

/// Takes whatever QML passes. JavaScript has one kind of number, so a whole one becomes an integer.
Json from_variant(const QVariant& value);

} // namespace vesko
