import QtQuick
import "../theme"

// A title as its upright cover.
Card {
    id: root

    width: Theme.posterWidth

    Artwork {
        anchors.fill: parent
        address: isChannel ? "" : tile.coverUrl
        label: isChannel && tile.coverUrl ? "" : tile.title
        tile: root.tile

        // A channel among the favourites has a logo, which must not be cropped like a cover.
        readonly property bool isChannel: tile.contentType === "Canal"

        RemoteImage {
            anchors.fill: parent
            anchors.margins: Theme.spaceMedium
            address: root.tile.contentType === "Canal" ? root.tile.coverUrl : ""
            fillMode: Image.PreserveAspectFit
        }

        Tag {
            x: Theme.spaceSmall
            y: Theme.spaceSmall
            text: root.tile.contentType === "Canal" ? "AO VIVO" : root.tile.watched ? "ASSISTIDO" : root.tile.badge
        }

        ProgressLine {
            anchors.bottom: parent.bottom
            width: parent.width
            value: root.tile.watched ? 0 : root.tile.progress
        }
    }
}
