#include "controllers/rig/catalog_rig.h"

#include "vesko_play/controllers/catalog/prepared_catalog.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

#include <utility>

namespace vesko::test {
namespace {

constexpr int POOL_THREADS = 4;
constexpr int TITLE_LENGTH_MS = 100'000;

template <typename... Signals>
void record_names(CatalogController* controller, QStringList& names, Signals... watched)
{
    (QObject::connect(controller, watched,
                      [&names, name = QMetaMethod::fromSignal(watched).name()] { names.append(name); }),
     ...);
}

} // namespace

CatalogRig::CatalogRig()
{
    pool.setMaxThreadCount(POOL_THREADS);
    restart();
}

CatalogRig::~CatalogRig()
{
    // The HTTP client holds this source's token, so the stop comes before the wait. The wait keeps
    // jobs from running on while the members are destroyed.
    shutdown.request_stop();
    pool.waitForDone();
}

void CatalogRig::restart()
{
    // The old controller goes only once no job runs, and before the new one is made, so that two
    // never share the stores.
    pool.waitForDone();
    controller.reset();
    controller = std::make_unique<CatalogController>(dependencies);

    using C = CatalogController;
    // Drops the former controller's names. Signals emitted during construction are not recorded,
    // as the connections follow it.
    signals_.clear();
    record_names(controller.get(), signals_, &C::catalogoAlterado, &C::destaquesAlterados,
                 &C::categoriasAlteradas, &C::detalhesDaSerieAlterados, &C::buscaAlterada,
                 &C::paginasAlteradas, &C::carregamentoDePaginasAlterado, &C::favoritosAlterados,
                 &C::continuarAssistindoAlterado, &C::recomendacoesAlteradas, &C::top10Alterado,
                 &C::recentesAlterados, &C::metadadosDoConteudoAlterados);
}

CatalogBundle CatalogRig::download()
{
    return catalog_service.load_xtream(provider.url(), XtreamServer::USERNAME, XtreamServer::PASSWORD);
}

void CatalogRig::open()
{
    controller->aplicar_catalogo_preparado(controller->preparar_catalogo(download(), fingerprint, true));
    signals_.clear();
}

void CatalogRig::open(const XtreamCatalog& catalog)
{
    provider.serve(catalog);
    open();
}

void CatalogRig::refresh()
{
    controller->aplicar_catalogo_preparado(controller->preparar_catalogo(download(), fingerprint), true);
    signals_.clear();
}

QVariant CatalogRig::read(const char* property) const
{
    QVariant value = controller->property(property);
    // An unknown property gives an invalid value, which would otherwise pass for an empty list or
    // false.
    EXPECT_TRUE(value.isValid()) << property;
    return value;
}

QStringList CatalogRig::titles(const char* property) const
{
    QStringList found;
    for (const QVariant& entry : list(property)) {
        found.append(entry.toMap().value("title").toString());
    }
    return found;
}

QVariantMap CatalogRig::card(const char* property, int provider_id) const
{
    for (const QVariant& entry : list(property)) {
        // An entry without the key counts as 0 here.
        if (entry.toMap().value("providerId").toInt() == provider_id) {
            return entry.toMap();
        }
    }
    return {};
}

void CatalogRig::search(const QString& query)
{
    controller->buscar(query);
    ASSERT_TRUE(wait_until([&] { return !flag("buscaCarregando"); }));
}

void CatalogRig::open_series(int provider_id)
{
    controller->carregar_detalhes_da_serie(QString::number(provider_id));
    ASSERT_TRUE(wait_until([&] { return !flag("detalhesDaSerieCarregando"); }));
}

void CatalogRig::settle()
{
    pool.waitForDone();
    // Comes after the wait, when the jobs have posted their answers. Jobs that these answers start
    // are not waited for.
    QCoreApplication::processEvents();
}

void CatalogRig::watch(const QVariantMap& card, int percent, bool restart)
{
    clock.advance(std::chrono::seconds(1));
    controller->salvar_progresso({{"progressKey", card.value("progressKey")},
                                  {"positionMs", TITLE_LENGTH_MS / 100 * percent},
                                  {"durationMs", TITLE_LENGTH_MS},
                                  {"restart", restart}});
}

QStringList CatalogRig::take_signals()
{
    return std::exchange(signals_, {});
}

} // namespace vesko::test
