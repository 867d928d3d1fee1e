import QtQml
import QtQml.Models
import Vesko.View

// An interface without a window. It follows what the real one shows, through the same models, so that making
// those cards is measured too.
QtObject {
    id: root

    required property var loginController
    required property var catalogController
    required property var updateController
    required property var windowController
    required property var castController
    required property url veskoLogoUrl

    readonly property var featuredMovie: catalogController.filmeEmDestaque
    readonly property var featuredSeries: catalogController.serieEmDestaque
    readonly property var movieCategories: catalogController.categoriasDeFilmes
    readonly property var seriesCategories: catalogController.categoriasDeSeries
    readonly property var channelCategories: catalogController.categoriasDeCanais

    readonly property ChannelListModel channels: ChannelListModel {
        controller: root.catalogController
    }

    readonly property Instantiator cardLists: Instantiator {
        model: ["adicionadosRecentemente", "canaisEmDestaque", "continuarAssistindoTodos", "favoritos",
            "filmesDaPagina", "recomendadosParaVoce", "resultadosDaBusca", "seriesDaPagina", "top10DaSemana"]

        CardListModel {
            required property string modelData

            source: root.catalogController
            sourceProperty: modelData
        }
    }
}
