import QtQuick
import Vesko.View
import "../../components"

// The page of one film.
DetailsPage {
    id: root

    readonly property var tile: Cards.tile(card)
    readonly property bool unfinished: tile.progress > 0 && !tile.watched

    objectName: "movieDetails"
    progress: tile.progress
    progressCaption: tile.watched ? "Assistido" : tile.resumeCaption

    buttons: [
        ActionButton {
            objectName: "playButton"
            focus: true
            iconName: "play"
            primary: true
            text: root.unfinished ? "Continuar" : root.tile.watched ? "Assistir de novo" : "Assistir"

            onClicked: root.library.play(root.tile)
        },
        ActionButton {
            objectName: "restartButton"
            iconName: "restart"
            text: "Do início"
            visible: root.unfinished

            onClicked: root.library.withCard(root.tile, current => root.library.playerScreen.playMovie(current, true))
        }
    ]

    onDetailsWanted: {
        // A playlist has no details to give.
        if (card.providerId && !card.providerId.startsWith("m3u:")) {
            // With the details already there, only a missing backdrop is worth a request.
            catalog.carregar_detalhes_do_filme(card.providerId, card.id, card.detailsLoaded === true);
        }
    }
}
