#include "vesko_play/view/cards.h"

#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/view/card_tile.h"
#include "vesko_play/view/series_status.h"

#include <QDesktopServices>
#include <QUrl>

namespace vesko {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype MOST_GENRES = 3;

QString length_of(const QVariantMap& card)
{
    if (const int seasons = card.value(u"seasons"_s).toInt(); seasons > 0) {
        return seasons == 1 ? u"1 temporada"_s : u"%1 temporadas"_s.arg(seasons);
    }
    const qint64 minutes = card.value(u"durationSeconds"_s).toLongLong() / 60;
    if (minutes < 60) {
        return card.value(u"duration"_s).toString();
    }
    const QString hours = u"%1 h"_s.arg(minutes / 60);
    return minutes % 60 == 0 ? hours : u"%1 %2 min"_s.arg(hours).arg(minutes % 60);
}

QString status_of(const QVariantMap& card)
{
    const QString status = card.value(u"status"_s).toString();
    return status == u"Disponível" ? QString() : status_label(status); // The default one says nothing.
}

QString genres_of(const QVariantMap& card)
{
    const QStringList genres = card.value(u"contentGenres"_s).toStringList();
    return genres.isEmpty() ? card.value(u"genre"_s).toString() : genres.mid(0, MOST_GENRES).join(u", "_s);
}

} // namespace

QVariant Cards::tile(const QVariantMap& card)
{
    return QVariant::fromValue(tile_of(card));
}

QStringList Cards::facts(const QVariantMap& card)
{
    const int year = card.value(u"year"_s).toInt();
    QStringList facts = {year > 0 ? QString::number(year) : QString(), length_of(card), status_of(card),
                         genres_of(card)};
    facts.removeAll(QString());
    return facts;
}

QVariantMap Cards::credit(const QVariantMap& card)
{
    const QString source = card.value(u"metadataSource"_s).toString();
    if (source.isEmpty()) {
        return {};
    }
    const QString synopsis_source = card.value(u"synopsisSource"_s).toString();
    const bool public_synopsis = !synopsis_source.isEmpty() && synopsis_source != u"Provedor IPTV";
    return {
        {u"source"_s, public_synopsis ? u"Sinopse: "_s + synopsis_source : u"Dados: "_s + source},
        {u"license"_s, card.value(u"metadataLicense"_s).toString()},
        {u"link"_s, web_address(card.value(u"metadataSourceUrl"_s).toString())},
    };
}

QVariantList Cards::with_favorite_toggled(QVariantList favorites, const QVariantMap& card)
{
    const CardTile toggled = tile_of(card);
    const qsizetype removed = favorites.removeIf([&toggled](const QVariant& favorite) {
        const QVariantMap entry = favorite.toMap();
        return entry.value(u"id"_s) == toggled.content_id && entry.value(u"type"_s) == toggled.content_type;
    });
    if (removed == 0) {
        QVariantMap entry = card;
        entry.remove(u"episodeItems"_s);
        entry.insert(u"type"_s, toggled.content_type);
        entry.insert(u"meta"_s, toggled.caption);
        favorites.prepend(entry);
    }
    return favorites;
}

QVariantList Cards::series_statuses(QObject* controller)
{
    const auto* source = qobject_cast<CatalogController*>(controller);
    return status_options(source != nullptr ? source->catalog().series : ItemList());
}

bool Cards::open_link(const QString& address)
{
    const QString link = web_address(address);
    return !link.isEmpty() && QDesktopServices::openUrl(QUrl(link));
}

} // namespace vesko
