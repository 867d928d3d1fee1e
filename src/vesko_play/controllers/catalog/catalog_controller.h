#pragma once

/// The catalogue as the interface sees it: read-only views, and slots that ask for other views or edit the
/// personal library. It only translates; the work is done by the parts of a CatalogSession.

#include "vesko_play/controllers/catalog/catalog_dependencies.h"
#include "vesko_play/services/profiles/account_service.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <string_view>

namespace vesko {

struct Catalog;
struct CatalogBundle;
class CatalogSession;
struct PreparedCatalog;

/// Lives on the GUI thread. A card that has not changed keeps the same implicitly shared map between reads.
class CatalogController : public QObject {
    Q_OBJECT

    Q_PROPERTY(QVariantList capasPerfis READ profile_covers NOTIFY catalogoAlterado)
    Q_PROPERTY(QVariantList filmes READ movies NOTIFY catalogoAlterado)
    Q_PROPERTY(QVariantList series READ series NOTIFY catalogoAlterado)
    Q_PROPERTY(QVariantList canais READ channels NOTIFY catalogoAlterado)
    Q_PROPERTY(QVariantList canaisEmDestaque READ featured_channels NOTIFY catalogoAlterado)
    Q_PROPERTY(QVariantMap filmeEmDestaque READ featured_movie NOTIFY destaquesAlterados)
    Q_PROPERTY(QVariantMap serieEmDestaque READ featured_series NOTIFY destaquesAlterados)
    Q_PROPERTY(QVariantList adicionadosRecentemente READ recently_added NOTIFY recentesAlterados)
    Q_PROPERTY(int totalAdicionadosRecentemente READ recently_added_total NOTIFY recentesAlterados)
    Q_PROPERTY(QVariantList favoritos READ favorites NOTIFY favoritosAlterados)
    Q_PROPERTY(QVariantList continuarAssistindoFilmes READ resume_movies NOTIFY continuarAssistindoAlterado)
    Q_PROPERTY(QVariantList continuarAssistindoSeries READ resume_series NOTIFY continuarAssistindoAlterado)
    Q_PROPERTY(QVariantList continuarAssistindoTodos READ resume_all NOTIFY continuarAssistindoAlterado)
    Q_PROPERTY(QVariantList recomendadosParaVoce READ recommendations NOTIFY recomendacoesAlteradas)
    Q_PROPERTY(QVariantList top10DaSemana READ top_ten NOTIFY top10Alterado)
    Q_PROPERTY(QVariantList top10DeFilmes READ top_ten_movies NOTIFY top10Alterado)
    Q_PROPERTY(QVariantList top10DeSeries READ top_ten_series NOTIFY top10Alterado)
    Q_PROPERTY(bool top10Carregando READ top_ten_loading NOTIFY top10Alterado)
    Q_PROPERTY(QVariantList filmesDaPagina READ movie_page NOTIFY paginasAlteradas)
    Q_PROPERTY(QVariantList seriesDaPagina READ series_page NOTIFY paginasAlteradas)
    Q_PROPERTY(int totalFilmesDaPagina READ movie_page_total NOTIFY paginasAlteradas)
    Q_PROPERTY(int totalSeriesDaPagina READ series_page_total NOTIFY paginasAlteradas)
    Q_PROPERTY(bool paginaDeFilmesCarregando READ movie_page_loading NOTIFY carregamentoDePaginasAlterado)
    Q_PROPERTY(bool paginaDeSeriesCarregando READ series_page_loading NOTIFY carregamentoDePaginasAlterado)
    Q_PROPERTY(QVariantList categoriasDeFilmes READ movie_categories NOTIFY categoriasAlteradas)
    Q_PROPERTY(QVariantList categoriasDeSeries READ series_categories NOTIFY categoriasAlteradas)
    Q_PROPERTY(QVariantList categoriasDeCanais READ channel_categories NOTIFY categoriasAlteradas)
    Q_PROPERTY(bool possuiCatalogo READ has_catalog NOTIFY catalogoAlterado)
    Q_PROPERTY(QString nomeDaFonte READ source_name NOTIFY catalogoAlterado)
    Q_PROPERTY(QVariantMap serieDetalhada READ focused_series NOTIFY detalhesDaSerieAlterados)
    Q_PROPERTY(QString idDaSerieDetalhada READ focused_series_id NOTIFY detalhesDaSerieAlterados)
    Q_PROPERTY(bool detalhesDaSerieCarregando READ focused_series_loading NOTIFY detalhesDaSerieAlterados)
    Q_PROPERTY(QString erroDosDetalhesDaSerie READ focused_series_error NOTIFY detalhesDaSerieAlterados)
    Q_PROPERTY(QVariantList resultadosDaBusca READ search_results NOTIFY buscaAlterada)
    Q_PROPERTY(int totalResultadosDaBusca READ search_total NOTIFY buscaAlterada)
    Q_PROPERTY(bool buscaCarregando READ search_loading NOTIFY buscaAlterada)

public:
    explicit CatalogController(const CatalogDependencies& dependencies, QObject* parent = nullptr);
    /// Waits for the progress writes that are still queued.
    ~CatalogController() override;

    /// Does everything whose cost grows with the catalogue. Safe on any thread: it changes nothing here. It
    /// reads the stores after the writes queued until then, and so waits for them.
    PreparedCatalog preparar_catalogo(CatalogBundle bundle, std::string_view fingerprint,
                                      bool defer_search_index = false) const;
    /// Publishes. With `preservar_navegacao`, and the same source as before, the grids and the search stay.
    void aplicar_catalogo_preparado(PreparedCatalog prepared, bool preservar_navegacao = false);
    /// Prepares and publishes in one blocking call.
    void aplicar_catalogo(CatalogBundle bundle, std::string_view fingerprint);

    /// Keeps the library of the published catalogue in step with the account's profile. Without an account,
    /// or with one that has no synchronised source, the sync stops.
    void configure_sync(const std::optional<Account>& account, std::string_view profile_id,
                        std::string_view profile_name, SyncTransport transport);
    /// Waits for the library writes queued so far, moves and resets among them. What follows them (their
    /// announcements, the sync that they ask for) comes with the next events.
    void finish_queued_writes() const;

    /// The records on show, without watch progress. A copy of it, or of one list, is a cheap snapshot that
    /// any thread may read; `card_variant` turns a record into its map.
    const Catalog& catalog() const;

    QVariantList profile_covers() const;
    /// These three convert a whole list on each call, which takes seconds for a large one.
    QVariantList movies() const;
    QVariantList series() const;
    QVariantList channels() const;
    QVariantList featured_channels() const;
    QVariantMap featured_movie() const;
    QVariantMap featured_series() const;
    QVariantList recently_added() const;
    int recently_added_total() const;
    QVariantList favorites() const;
    QVariantList resume_movies() const;
    QVariantList resume_series() const;
    QVariantList resume_all() const;
    QVariantList recommendations() const;
    QVariantList top_ten() const;
    QVariantList top_ten_movies() const;
    QVariantList top_ten_series() const;
    /// The rankings arrive with their catalogue, so they are never awaited.
    static bool top_ten_loading() { return false; }
    QVariantList movie_page() const;
    QVariantList series_page() const;
    int movie_page_total() const;
    int series_page_total() const;
    bool movie_page_loading() const;
    bool series_page_loading() const;
    QVariantList movie_categories() const;
    QVariantList series_categories() const;
    QVariantList channel_categories() const;
    bool has_catalog() const;
    QString source_name() const;
    QVariantMap focused_series() const;
    QString focused_series_id() const;
    bool focused_series_loading() const;
    QString focused_series_error() const;
    QVariantList search_results() const;
    int search_total() const;
    bool search_loading() const;

Q_SIGNALS:
    void catalogoAlterado();
    void destaquesAlterados();
    void categoriasAlteradas();
    void detalhesDaSerieAlterados();
    void buscaAlterada();
    void paginasAlteradas();
    void carregamentoDePaginasAlterado();
    void favoritosAlterados();
    void continuarAssistindoAlterado();
    void recomendacoesAlteradas();
    void top10Alterado();
    void recentesAlterados();
    /// A title received provider details or public metadata. `content_type` is "movie" or "series".
    void metadadosDoConteudoAlterados(const QString& content_id, const QString& content_type,
                                      const QVariantMap& card);
    /// The outcome of `resetar_dados_locais`, and the sentence that tells the user what was erased.
    void resetDeDadosConcluido(bool sucesso, const QString& mensagem);
    /// Something that the user did or watched could not be stored; the sentence says what is lost.
    void bibliotecaNaoSalva(const QString& mensagem);

public Q_SLOTS:
    /// `section` is "inicio", "filmes" or "series".
    void avancar_destaque(const QString& section);
    void carregar_mais_adicionados_recentemente();
    /// `tipo` is "Filme" or "Série".
    QVariantList relacionados_ao_titulo(const QVariantMap& item, const QString& tipo) const;
    /// The whole current card, with its playback address. `content_type` is "Filme", "Série" or "Canal".
    QVariantMap resolver_conteudo_atual(const QString& content_id, const QString& content_type) const;
    /// Locking takes the adult titles off the screen.
    void definir_conteudo_adulto_desbloqueado(bool unlocked);
    void carregar_pagina_de_filmes(int page, int page_size, const QString& category, const QString& ordering);
    void carregar_mais_filmes(int page, int page_size, const QString& category, const QString& ordering);
    void carregar_pagina_de_series(int page, int page_size, const QString& category, const QString& status,
                                   const QString& ordering);
    void carregar_mais_series(int page, int page_size, const QString& category, const QString& status,
                              const QString& ordering);
    /// Appends the next page of the grid of "filmes" or "series".
    void carregar_mais_da_secao(const QString& section);
    /// While a video is open, saved progress is announced only once, when it closes.
    void set_playback_active(bool active);
    /// Reads "progressKey", "positionMs", "durationMs", "completed" and "restart".
    void salvar_progresso(const QVariantMap& snapshot);
    void remover_do_historico(const QString& progress_key);
    /// Takes the whole new list.
    void salvar_favoritos(const QVariantList& items);
    /// Erases the favourites and the history of the open source only; `resetDeDadosConcluido` follows.
    void resetar_dados_locais();
    void buscar(const QString& query);
    void carregar_detalhes_da_serie(const QString& provider_id);
    void carregar_detalhes_do_filme(const QString& provider_id, const QString& content_id,
                                    bool procurar_backdrop = false);
    void enriquecer_conteudo(const QString& content_id, const QString& title, const QString& display_type);
    /// Drops the catalogue, all that derives from it and the provider session.
    void limpar();

private:
    std::unique_ptr<CatalogSession> session_;
};

} // namespace vesko
