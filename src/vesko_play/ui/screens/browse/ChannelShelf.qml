pragma ComponentBehavior: Bound
import QtQuick
import "../../components"
import "../../theme"

// A row of channels, each starting to play.
Shelf {
    id: root

    required property Library library

    objectName: "channelShelf"
    faceHeight: Theme.channelWidth * 9 / 16
    source: library.catalog

    delegate: ChannelCard {
        favorite: root.library.isFavorite(tile)

        onClicked: root.library.play(tile)
        onCornerClicked: root.library.toggleFavorite(tile)
    }
}
