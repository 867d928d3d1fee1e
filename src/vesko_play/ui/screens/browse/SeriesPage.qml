import QtQuick
import Vesko.View

// The series section.
GridPage {
    objectName: "seriesPage"
    cardsProperty: "seriesDaPagina"
    categories: catalog.categoriasDeSeries
    featured: catalog.serieEmDestaque
    gridTitle: "Todas as séries"
    loading: catalog.paginaDeSeriesCarregando
    rankingProperty: "top10DeSeries"
    rankingTitle: "Top 10 séries da semana"
    resumeProperty: "continuarAssistindoSeries"
    section: "series"
    statuses: Cards.series_statuses(catalog)
    title: "Séries"
    totalProperty: "totalSeriesDaPagina"

    // Details and metadata bring statuses that the list did not have. Hidden, it reads them as it shows again.
    onCategoriesChanged: {
        if (visible) {
            statuses = Cards.series_statuses(catalog);
        }
    }
    onVisibleChanged: {
        if (visible) {
            statuses = Cards.series_statuses(catalog);
        }
    }
    onFirstPageWanted: catalog.carregar_pagina_de_series(0, pageSize, category, status, ordering)
}
