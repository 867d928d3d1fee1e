#pragma once

/// Turns a record into the map that QML reads.

#include "vesko_play/services/catalog/catalog_item.h"

#include <QVariant>

namespace vesko {

/// Exactly the keys that the record carries. Watch progress is not among them: CardPresenter adds it.
QVariantMap card_variant(const CatalogItem& item);
QVariantMap card_variant(const EpisodeItem& episode);

} // namespace vesko
