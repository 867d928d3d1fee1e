#pragma once

/// How the parts of the catalogue controller tell the interface what to read again.

#include <QString>
#include <QVariant>

#include <functional>

namespace vesko {

/// One for each change signal.
enum class Change {
    Catalog,
    Featured,
    Categories,
    Favorites,
    ContinueWatching,
    Recommendations,
    RecentlyAdded,
    TopTen,
    OpenSeries,
    Search,
    Pages,
    PageLoading,
};

/// The interface runs inside these calls and may call any slot, so finish changing state first, and hold no
/// reference or position across one.
struct ChangeNotifier {
    std::function<void(Change)> changed;
    std::function<void(const QString& content_id, const QString& content_type, const QVariantMap& card)>
        card_enriched;
    /// A sentence for the user: the history could not be stored.
    std::function<void(const QString& message)> not_stored;
};

} // namespace vesko
