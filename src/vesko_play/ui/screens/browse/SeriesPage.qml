import QtQuick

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
    // The last two are the words of the public metadata source.
    statuses: [
        { value: "Todas", label: "Todas" },
        { value: "Disponível", label: "Disponível" },
        { value: "Running", label: "Em exibição" },
        { value: "Ended", label: "Finalizada" }
    ]
    title: "Séries"
    totalProperty: "totalSeriesDaPagina"

    onFirstPageWanted: catalog.carregar_pagina_de_series(0, pageSize, category, status, ordering)
}
