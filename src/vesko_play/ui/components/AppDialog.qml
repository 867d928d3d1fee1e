import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import "../theme"

// A modal dialog in the middle of the window: a title, a message, its children in a column, then `buttons`.
AppPopup {
    id: root

    property string title
    property string message
    default property alias body: bodyColumn.data
    property alias buttons: buttonRow.data

    parent: T.Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Theme.px(460)
    contentHeight: column.implicitHeight
    dim: true
    padding: Theme.px(28)

    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }

    background: Rectangle {
        border.color: Theme.outline
        color: Theme.surface
        radius: Theme.radiusLarge
    }

    contentData: FocusArea {
        anchors.fill: parent
        focus: true

        ColumnLayout {
            id: column

            width: root.availableWidth
            spacing: Theme.spaceMedium

            Accessible.role: Accessible.Dialog
            Accessible.name: root.title

            AppText {
                Layout.fillWidth: true
                font.pixelSize: Theme.fontHeading
                font.weight: Font.Bold
                text: root.title
                wrapMode: Text.Wrap
            }

            AppText {
                objectName: "dialogMessage"
                Layout.fillWidth: true
                color: Theme.textSoft
                font.pixelSize: Theme.fontSmall
                lineHeight: 1.25
                text: root.message
                visible: text !== ""
                wrapMode: Text.Wrap
            }

            ColumnLayout {
                id: bodyColumn

                Layout.fillWidth: true
                spacing: Theme.px(12)
                visible: children.length > 0
            }

            Row {
                id: buttonRow

                Layout.alignment: Qt.AlignRight
                Layout.topMargin: Theme.spaceSmall
                spacing: Theme.px(12)
            }
        }
    }
}
