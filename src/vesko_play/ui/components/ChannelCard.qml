import QtQuick
import "../theme"

// A channel as its logo, with a button that marks it as a favourite.
Card {
    id: root

    property bool favorite: false

    width: Theme.channelWidth
    aspect: 9 / 16
    cornerIcon: tile.adult ? "" : favorite ? "heart-filled" : "heart"
    cornerPinned: favorite
    cornerText: favorite ? "Remover dos favoritos" : "Adicionar aos favoritos"

    Rectangle {
        anchors.fill: parent
        color: logo.ready ? Theme.surfaceRaised : Qt.tint(root.tile.shade, Theme.faded(root.tile.accent, 0.35))
        radius: Theme.radius

        AppText {
            anchors.fill: logo
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            text: logo.ready ? "" : root.tile.title
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap

            Accessible.ignored: true
        }

        RemoteImage {
            id: logo

            anchors.fill: parent
            anchors.margins: Theme.spaceMedium
            address: root.tile.coverUrl
            fillMode: Image.PreserveAspectFit
        }
    }
}
