import QtQuick

// The films section.
GridPage {
    objectName: "moviesPage"
    cardsProperty: "filmesDaPagina"
    categories: catalog.categoriasDeFilmes
    featured: catalog.filmeEmDestaque
    gridTitle: "Todos os filmes"
    loading: catalog.paginaDeFilmesCarregando
    rankingProperty: "top10DeFilmes"
    rankingTitle: "Top 10 filmes da semana"
    resumeProperty: "continuarAssistindoFilmes"
    section: "filmes"
    title: "Filmes"
    totalProperty: "totalFilmesDaPagina"

    onFirstPageWanted: catalog.carregar_pagina_de_filmes(0, pageSize, category, ordering)
}
