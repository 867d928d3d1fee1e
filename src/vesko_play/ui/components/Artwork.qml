import QtQuick
import "../theme"

// A card's picture with rounded corners. Until it arrives, or without one, the card's colours and a label.
Rectangle {
    id: root

    required property var tile
    property string address: tile.coverUrl
    property string label: tile.title
    property color behind: Theme.background
    default property alias overlays: overlay.data

    gradient: Gradient {
        GradientStop {
            color: Qt.tint(root.tile.shade, Theme.faded(root.tile.accent, 0.55))
            position: 0
        }

        GradientStop {
            color: root.tile.shade
            position: 1
        }
    }

    data: [
        AppText {
            anchors.fill: parent
            anchors.margins: Theme.px(14)
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            text: picture.opacity < 1 ? root.label : ""
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap

            Accessible.ignored: true
        },
        RemoteImage {
            id: picture

            anchors.fill: parent
            address: root.address
        },
        Item {
            id: overlay

            anchors.fill: parent
        },
        CornerMask {
            behind: root.behind
        }
    ]
}
