/*
 * Puts known English statuses into Portuguese and builds the filter's options from the statuses of
 * the series that are not adult.
 */
#include "vesko_play/view/series_status.h"

#include "vesko_play/controllers/qt_convert.h"

#include <set>
#include <string_view>

namespace vesko {

using namespace Qt::StringLiterals;

QString status_label(const QString& status)
{
    static const QHash<QString, QString> LABELS = {
        {u"Running"_s, u"Em exibição"_s},
        {u"Ended"_s, u"Finalizada"_s},
        {u"In Development"_s, u"Em produção"_s},
        {u"To Be Determined"_s, u"Futuro indefinido"_s},
    };
    // An unknown status is its own label, so a provider's own wording passes through unchanged.
    return LABELS.value(status, status);
}

QVariantList status_options(const ItemList& series)
{
    // Drops repeats and sorts by the raw status, not by the label: "Running", "Ended", "Running"
    // gives "Finalizada", then "Em exibição".
    std::set<std::string_view> statuses;
    for (ItemIndex index = 0; index < series.size(); ++index) {
        if (const std::string_view status = series[index].status;
            !status.empty() && !series.facts(index).adult) {
            statuses.insert(status);
        }
    }
    QVariantList options;
    const auto add = [&options](const QString& status) {
        options.append(QVariantMap{{u"value"_s, status}, {u"label"_s, status_label(status)}});
    };
    add(u"Todas"_s);
    for (const std::string_view status : statuses) {
        add(to_qstring(status));
    }
    return options;
}

} // namespace vesko
