import QtQuick
import "../../components"
import "../../theme"

// One episode: its still with how far it was watched, its title, length and synopsis.
Pressable {
    id: root

    required property var tile
    // The series' artwork, for an episode without a still.
    property string fallbackUrl
    readonly property color ground: lit ? Theme.surfaceRaised : Theme.surface

    objectName: `episode:${tile.number}`
    text: tile.number > 0 ? `${tile.number}. ${tile.title}` : tile.title

    Accessible.description: tile.watched ? "Assistido" : tile.resumeCaption

    background: Rectangle {
        color: root.ground
        radius: Theme.px(14)

        FocusRing {
            focused: root.activeFocus
            gap: 0
            innerRadius: Theme.px(14)
        }
    }

    Artwork {
        id: still

        x: Theme.px(10)
        y: x
        width: Math.round(height * 16 / 9)
        height: root.height - 2 * y
        address: tile.coverUrl || root.fallbackUrl
        behind: root.ground
        label: ""
        tile: root.tile

        PlayBadge {
            lit: root.lit
            scale: 0.8
        }

        ProgressLine {
            anchors.bottom: parent.bottom
            width: parent.width
            value: root.tile.progress
        }
    }

    Column {
        anchors.left: still.right
        anchors.margins: Theme.spaceMedium
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spaceTiny

        AppText {
            width: parent.width
            font.weight: Font.DemiBold
            maximumLineCount: 1
            text: root.text
        }

        AppText {
            width: parent.width
            color: root.tile.watched ? Theme.success : Theme.textSoft
            font.pixelSize: Theme.fontCaption
            text: root.tile.watched ? "Assistido" : root.tile.resumeCaption || root.tile.caption
            visible: text !== ""
        }

        AppText {
            width: parent.width
            color: Theme.textMuted
            font.pixelSize: Theme.px(13)
            maximumLineCount: 2
            text: root.tile.description
            visible: text !== ""
            wrapMode: Text.Wrap
        }
    }
}
