import QtQuick
import QtQuick.Layouts
import "../../components"
import "../../theme"

// One subject of the settings: what it is and how it stands, with its buttons at the right.
Rectangle {
    id: root

    property string iconName
    property string title
    property string description
    property alias progress: status.progress
    property alias error: status.error
    default property alias buttons: buttonRow.data

    width: parent.width
    height: content.implicitHeight + 2 * content.y
    color: Theme.surface
    radius: Theme.px(14)

    data: RowLayout {
        id: content

        x: Theme.px(20)
        y: Theme.px(18)
        width: root.width - 2 * x
        spacing: Theme.px(18)

        Rectangle {
            implicitWidth: Theme.controlHeight
            implicitHeight: Theme.controlHeight
            color: Theme.veil
            radius: width / 2

            Icon {
                anchors.centerIn: parent
                color: Theme.textSoft
                name: root.iconName
            }
        }

        ColumnLayout {
            spacing: Theme.spaceTiny

            AppText {
                Layout.fillWidth: true
                font.weight: Font.DemiBold
                text: root.title
            }

            AppText {
                Layout.fillWidth: true
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                lineHeight: 1.15
                text: root.description
                wrapMode: Text.Wrap
            }

            StatusLine {
                id: status
            }
        }

        Row {
            id: buttonRow

            spacing: Theme.px(10)
        }
    }
}
