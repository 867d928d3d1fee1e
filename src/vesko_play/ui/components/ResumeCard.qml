import QtQuick
import "../theme"

// A title left unfinished: wide artwork, how far it got, and a button that forgets it.
Card {
    id: root

    width: Theme.wideCardWidth
    aspect: 9 / 16
    caption: tile.resumeCaption
    cornerIcon: "close"
    cornerText: "Remover do histórico"

    Artwork {
        anchors.fill: parent
        address: tile.backdropUrl || tile.coverUrl
        label: ""
        tile: root.tile

        PlayBadge {
            lit: root.lit
        }

        ProgressLine {
            anchors.bottom: parent.bottom
            width: parent.width
            value: root.tile.progress
        }
    }
}
