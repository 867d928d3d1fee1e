import QtQuick
import "../../components"
import "../../theme"

// Adds a title to the favourites, or takes it out. Adult titles are never kept there.
IconButton {
    required property Library library
    required property var tile
    readonly property bool favorite: library.isFavorite(tile)

    objectName: "favoriteButton"
    iconColor: favorite ? Theme.accentBright : Theme.text
    iconName: favorite ? "heart-filled" : "heart"
    restColor: Theme.control
    text: favorite ? "Remover dos favoritos" : "Adicionar aos favoritos"
    visible: !tile.adult

    onClicked: library.toggleFavorite(tile)
}
