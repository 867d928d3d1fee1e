/// The statuses of series, which each provider words in its own way.
#pragma once

#include "vesko_play/services/catalog/item_list.h"

#include <QString>
#include <QVariantList>

namespace vesko {

/// The status in Portuguese, where it is one of the public metadata source's English ones.
[[nodiscard]] QString status_label(const QString& status);

/// The options of the status filter, maps of `value` and `label`: "Todas", then each status in use.
[[nodiscard]] QVariantList status_options(const ItemList& series);

} // namespace vesko
