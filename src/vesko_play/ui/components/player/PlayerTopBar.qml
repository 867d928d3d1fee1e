import QtQuick
import QtQuick.Layouts
import Vesko.View
import ".."
import "../../theme"

// The way back, the title, and the way to a TV.
Rectangle {
    id: root

    required property PlaybackSession session
    required property var castController
    readonly property bool engaged: back.hovered || cast.hovered || castMenu.visible

    height: Theme.px(140)

    gradient: Gradient {
        GradientStop {
            color: Theme.scrim
            position: 0
        }
        GradientStop {
            color: "transparent"
            position: 1
        }
    }

    RowLayout {
        x: Theme.spaceLarge
        y: Theme.spaceLarge
        width: parent.width - 2 * x
        spacing: Theme.spaceMedium

        IconButton {
            id: back

            objectName: "playerBack"
            focusPolicy: Qt.TabFocus
            iconName: "back"
            text: "Voltar"

            onClicked: root.session.close()
        }

        Column {
            Layout.fillWidth: true

            AppText {
                width: parent.width
                font.pixelSize: Theme.fontHeading
                font.weight: Font.DemiBold
                text: root.session.title
            }

            AppText {
                width: parent.width
                color: Theme.textSoft
                font.pixelSize: Theme.fontSmall
                text: root.session.subtitle
                visible: text !== ""
            }
        }

        IconButton {
            id: cast

            objectName: "playerCast"
            focusPolicy: Qt.TabFocus
            hoverEnabled: !castMenu.visible // or its tool tip would linger behind the menu
            iconColor: root.session.casting ? Theme.accentBright : Theme.text
            iconName: root.session.casting ? "cast-connected" : "cast"
            text: "Transmitir para a TV"

            onClicked: castMenu.open()

            CastMenu {
                id: castMenu

                x: cast.width - width
                y: cast.height + Theme.spaceSmall
                castController: root.castController
                session: root.session
            }
        }
    }
}
