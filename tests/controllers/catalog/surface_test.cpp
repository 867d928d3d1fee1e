/*
 * Pins down what CatalogController exposes to QML and JavaScript. Two tests walk its static
 * meta-object, turn each property, signal and slot into a short text and compare the whole list in
 * order, so adding, dropping, renaming, retyping or reordering a member fails here. The third puts
 * the rig's controller into a QJSEngine and hands a card read from one of its lists back to its
 * slots, which checks the conversion in both directions.
 */
#include "controllers/rig/catalog_rig.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>

#include <gmock/gmock.h>

namespace vesko::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class CatalogSurface : public testing::Test, public CatalogRig {};

TEST_F(CatalogSurface, OffersExactlyTheseReadOnlyProperties)
{
    const QMetaObject& meta = CatalogController::staticMetaObject;
    QStringList properties;
    // propertyCount() counts inherited properties too, so starting at propertyOffset() leaves out
    // QObject's objectName.
    for (int index = meta.propertyOffset(); index < meta.propertyCount(); ++index) {
        const QMetaProperty property = meta.property(index);
        EXPECT_FALSE(property.isWritable()) << property.name();
        // The notify signal is part of the text because a binding rereads a property when that
        // signal fires: a property moved to another signal keeps its name and type, yet views
        // bound to it could go stale.
        properties.append(
            QString("%1 %2 %3").arg(property.typeName(), property.name(), property.notifySignal().name()));
    }

    // The comparison goes position by position and the meta-object keeps declaration order, so a
    // new property belongs at the same place here as in the class.
    EXPECT_THAT(properties, ElementsAreArray({
                                "QVariantList capasPerfis catalogoAlterado",
                                "QVariantList filmes catalogoAlterado",
                                "QVariantList series catalogoAlterado",
                                "QVariantList canais catalogoAlterado",
                                "QVariantList canaisEmDestaque catalogoAlterado",
                                "QVariantMap filmeEmDestaque destaquesAlterados",
                                "QVariantMap serieEmDestaque destaquesAlterados",
                                "QVariantList adicionadosRecentemente recentesAlterados",
                                "int totalAdicionadosRecentemente recentesAlterados",
                                "QVariantList favoritos favoritosAlterados",
                                "QVariantList continuarAssistindoFilmes continuarAssistindoAlterado",
                                "QVariantList continuarAssistindoSeries continuarAssistindoAlterado",
                                "QVariantList continuarAssistindoTodos continuarAssistindoAlterado",
                                "QVariantList recomendadosParaVoce recomendacoesAlteradas",
                                "QVariantList top10DaSemana top10Alterado",
                                "QVariantList top10DeFilmes top10Alterado",
                                "QVariantList top10DeSeries top10Alterado",
                                "bool top10Carregando top10Alterado",
                                "QVariantList filmesDaPagina paginasAlteradas",
                                "QVariantList seriesDaPagina paginasAlteradas",
                                "int totalFilmesDaPagina paginasAlteradas",
                                "int totalSeriesDaPagina paginasAlteradas",
                                "bool paginaDeFilmesCarregando carregamentoDePaginasAlterado",
                                "bool paginaDeSeriesCarregando carregamentoDePaginasAlterado",
                                "QVariantList categoriasDeFilmes categoriasAlteradas",
                                "QVariantList categoriasDeSeries categoriasAlteradas",
                                "QVariantList categoriasDeCanais categoriasAlteradas",
                                "bool possuiCatalogo catalogoAlterado",
                                "QString nomeDaFonte catalogoAlterado",
                                "QVariantMap serieDetalhada detalhesDaSerieAlterados",
                                "QString idDaSerieDetalhada detalhesDaSerieAlterados",
                                "bool detalhesDaSerieCarregando detalhesDaSerieAlterados",
                                "QString erroDosDetalhesDaSerie detalhesDaSerieAlterados",
                                "QVariantList resultadosDaBusca buscaAlterada",
                                "int totalResultadosDaBusca buscaAlterada",
                                "bool buscaCarregando buscaAlterada",
                            }));
}

TEST_F(CatalogSurface, OffersExactlyTheseSignalsAndSlots)
{
    const QMetaObject& meta = CatalogController::staticMetaObject;
    QStringList signal_list;
    QStringList slot_list;
    // methodOffset() skips deleteLater() and whatever else is inherited. moc places signals ahead
    // of slots and slots ahead of invokable methods, so the lists follow that grouping even where
    // the header mixes them.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        const QMetaMethod method = meta.method(index);
        if (method.methodType() == QMetaMethod::Signal) {
            signal_list.append(method.methodSignature());
        } else {
            // Slots and Q_INVOKABLE methods both land here, private slots included, since the
            // meta-object lists them whatever their access. The return type is put in front
            // because methodSignature() leaves it out.
            slot_list.append(QString("%1 %2").arg(method.typeName(), method.methodSignature()));
        }
    }

    EXPECT_THAT(signal_list,
                ElementsAre("catalogoAlterado()", "destaquesAlterados()", "categoriasAlteradas()",
                            "detalhesDaSerieAlterados()", "buscaAlterada()", "paginasAlteradas()",
                            "carregamentoDePaginasAlterado()", "favoritosAlterados()",
                            "continuarAssistindoAlterado()", "recomendacoesAlteradas()", "top10Alterado()",
                            "recentesAlterados()",
                            "metadadosDoConteudoAlterados(QString,QString,QVariantMap)",
                            "resetDeDadosConcluido(bool,QString)", "bibliotecaNaoSalva(QString)"));
    // Signatures are in moc's normalised form: a const QString& parameter reads as QString, and no
    // space follows a comma. A method with a default argument is listed again without it, which is
    // the form of the two carregar_detalhes_do_filme entries.
    EXPECT_THAT(slot_list, ElementsAreArray({
                               "void avancar_destaque(QString)",
                               "void carregar_mais_adicionados_recentemente()",
                               "QVariantList relacionados_ao_titulo(QVariantMap,QString)",
                               "QVariantMap resolver_conteudo_atual(QString,QString)",
                               "void definir_conteudo_adulto_desbloqueado(bool)",
                               "void carregar_pagina_de_filmes(int,int,QString,QString)",
                               "void carregar_mais_filmes(int,int,QString,QString)",
                               "void carregar_pagina_de_series(int,int,QString,QString,QString)",
                               "void carregar_mais_series(int,int,QString,QString,QString)",
                               "void carregar_mais_da_secao(QString)",
                               "void set_playback_active(bool)",
                               "void salvar_progresso(QVariantMap)",
                               "void remover_do_historico(QString)",
                               "void salvar_favoritos(QVariantList)",
                               "void resetar_dados_locais()",
                               "void buscar(QString)",
                               "void carregar_detalhes_da_serie(QString)",
                               "void carregar_detalhes_do_filme(QString,QString,bool)",
                               "void carregar_detalhes_do_filme(QString,QString)",
                               "void enriquecer_conteudo(QString,QString,QString)",
                               "void limpar()",
                           }));
}

TEST_F(CatalogSurface, TakesItsOwnCardsBackFromJavaScript)
{
    open();
    QJSEngine engine;
    // The controller belongs to the rig's smart pointer. Without this call, newQObject() would
    // hand a parentless object to the engine, whose garbage collector could then delete it as
    // well.
    QJSEngine::setObjectOwnership(controller.get(), QJSEngine::CppOwnership);
    engine.globalObject().setProperty("catalog", engine.newQObject(controller.get()));

    // The script's value is its last expression, the joined ids. The search uses ===, so
    // providerId has to arrive as a string, not a number. 7 and null stand among the favourites to
    // show that entries which are not cards are dropped.
    const QJSValue related = engine.evaluate(R"(
        const film = catalog.filmesDaPagina.find(card => card.providerId === "102");
        catalog.salvar_favoritos([film, 7, null]);
        catalog.salvar_progresso({progressKey: film.progressKey, positionMs: 250.9, durationMs: "1e3"});
        catalog.relacionados_ao_titulo(film, film.type).map(card => card.providerId).join();
    )");

    // If the script throws, evaluate() returns the error object, so this check then fails with the
    // error's text.
    EXPECT_EQ(related.toString(), "103");
    EXPECT_THAT(titles("favoritos"), ElementsAre("Cidade Submersa (2021)"));
    // 250.9 is cut to 250 and the text "1e3" is read as 1000, giving 250 / 1000 = 0.25. Keeping
    // the fraction would give 0.2509, and rounding 0.251.
    EXPECT_EQ(card("continuarAssistindoFilmes", 102)["progress"], 0.25);
}

} // namespace
} // namespace vesko::test
