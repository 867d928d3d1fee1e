#pragma once

/// The two kinds of work that have public metadata.

#include <string_view>

namespace vesko::metadata {

enum class ContentType { Movie, Series };

/// The word that the cache, the public records and the interface use.
constexpr std::string_view content_type_name(ContentType type)
{
    return type == ContentType::Series ? "series" : "movie";
}

} // namespace vesko::metadata
