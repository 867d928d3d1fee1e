pragma ComponentBehavior: Bound
import QtQuick
import "../theme"

// A title as its upright cover.
Card {
    id: root

    width: Theme.posterWidth

    Artwork {
        id: artwork

        anchors.fill: parent
        address: isChannel ? "" : tile.coverUrl
        label: isChannel && tile.coverUrl ? "" : tile.title
        tile: root.tile

        // A channel among the favourites has a logo, which must not be cropped like a cover.
        readonly property bool isChannel: tile.contentType === "Canal"

        // What most cards lack is not made: a grid makes dozens of cards in one turn.
        Slot {
            anchors.fill: parent
            anchors.margins: Theme.spaceMedium
            component: artwork.isChannel && root.tile.coverUrl !== "" ? logo : null
        }

        Slot {
            id: tag

            readonly property string text: artwork.isChannel ? "AO VIVO" : root.tile.watched ? "ASSISTIDO" : root.tile.badge

            x: Theme.spaceSmall
            y: Theme.spaceSmall
            width: parent.width - 2 * x
            height: Theme.px(20)
            component: text !== "" ? tagLabel : null
        }

        Slot {
            id: progress

            readonly property real value: root.tile.watched ? 0 : root.tile.progress

            anchors.bottom: parent.bottom
            width: parent.width
            height: Theme.px(4)
            component: value > 0 ? progressLine : null
        }

        Component {
            id: logo

            RemoteImage {
                address: root.tile.coverUrl
                fillMode: Image.PreserveAspectFit
            }
        }

        Component {
            id: tagLabel

            // The slot spans the face, and the label keeps its own width at its start.
            Item {
                Tag {
                    text: tag.text
                }
            }
        }

        Component {
            id: progressLine

            ProgressLine {
                value: progress.value
            }
        }
    }
}
