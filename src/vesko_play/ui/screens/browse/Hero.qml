import QtQuick
import "../../components"
import "../../theme"

// The featured title of a section. It gives way to the next one while it is on show and nobody is about to use it.
Item {
    id: root

    required property Library library
    required property var card
    required property string section
    property bool inView: true
    readonly property var tile: summary.tile
    readonly property bool inUse: hover.hovered || (buttons.activeFocus && Theme.focusVisible)

    objectName: "hero"
    height: Math.max(Theme.px(410), Math.round(Theme.windowSize.height * 0.58))
    visible: !!card.id

    Timer {
        interval: 12000
        repeat: true
        running: root.visible && root.inView && !root.inUse

        onTriggered: root.library.catalog.avancar_destaque(root.section)
    }

    Backdrop {
        anchors.fill: parent
        tile: root.tile
    }

    TitleSummary {
        id: summary

        anchors.bottom: buttons.top
        anchors.bottomMargin: Theme.px(22)
        x: Theme.gutter
        width: Math.min(Theme.px(620), root.width * 0.62)
        card: root.card
        eyebrow: root.section === "series" ? "Série em destaque" : "Filme em destaque"
    }

    FocusScope {
        id: buttons

        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spaceLarge
        x: Theme.gutter
        width: row.width
        height: row.height

        HoverHandler {
            id: hover

            margin: Theme.px(60)
        }

        Row {
            id: row

            spacing: Theme.px(12)

            ActionButton {
                objectName: "playButton"
                iconName: "play"
                primary: true
                text: "Assistir"

                onClicked: root.library.play(root.tile)
            }

            ActionButton {
                objectName: "detailsButton"
                iconName: "info"
                text: "Detalhes"

                onClicked: root.library.open(root.tile)
            }

            FavoriteButton {
                library: root.library
                tile: root.tile
            }
        }
    }
}
