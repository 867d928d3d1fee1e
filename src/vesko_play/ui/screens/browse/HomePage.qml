pragma ComponentBehavior: Bound
import QtQuick
import "../../components"
import "../../theme"

// The featured title and the rows of the open list; empty rows hide themselves.
FocusScope {
    id: root

    required property Library library
    readonly property var catalog: library.catalog
    readonly property var featuredMovie: catalog.filmeEmDestaque

    objectName: "homePage"
    focus: true

    ScrollPage {
        id: page

        anchors.fill: parent

        Hero {
            id: hero

            width: page.width
            card: root.featuredMovie.id ? root.featuredMovie : root.catalog.serieEmDestaque
            inView: page.contentY < height
            library: root.library
            section: root.featuredMovie.id ? "inicio" : "series"
        }

        Item {
            width: page.width
            height: Theme.spaceSmall
            visible: !hero.card.id
        }

        ResumeShelf {
            library: root.library
            sourceProperty: "continuarAssistindoTodos"
        }

        PosterShelf {
            objectName: "recentShelf"
            library: root.library
            sourceProperty: "adicionadosRecentemente"
            title: "Adicionados recentemente"

            onEndReached: root.catalog.carregar_mais_adicionados_recentemente()
        }

        Shelf {
            objectName: "favoritesShelf"
            source: root.catalog
            sourceProperty: "favoritos"
            title: "Meus favoritos"

            delegate: PosterCard {
                cornerIcon: "close"
                cornerText: "Remover dos favoritos"

                onClicked: root.library.open(tile)
                onCornerClicked: root.library.toggleFavorite(tile)
            }
        }

        RankingShelf {
            library: root.library
            sourceProperty: "top10DaSemana"
            title: "Top 10 da semana"
        }

        PosterShelf {
            objectName: "recommendedShelf"
            library: root.library
            sourceProperty: "recomendadosParaVoce"
            title: "Recomendados para você"
        }

        ChannelShelf {
            id: channels

            library: root.library
            sourceProperty: "canaisEmDestaque"
            title: "Canais em destaque"
        }
    }

    Placeholder {
        anchors.centerIn: parent
        iconName: "film"
        message: "Esta lista não tem títulos para mostrar no início. Procure nas seções ou atualize a lista em Ajustes."
        title: "Nada por aqui ainda"
        visible: !hero.card.id && channels.count === 0
    }
}
