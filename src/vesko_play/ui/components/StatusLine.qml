import QtQuick
import QtQuick.Layouts
import "../theme"

// What is under way, or else what went wrong; hidden when there is neither.
RowLayout {
    id: root

    property string progress
    property string error
    readonly property string text: progress || error

    objectName: "statusLine"
    spacing: Theme.px(10)
    visible: text !== ""

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Spinner {
        size: Theme.px(20)
        visible: root.progress !== ""
    }

    Icon {
        color: Theme.danger
        name: "alert"
        size: Theme.px(20)
        visible: root.progress === ""
    }

    AppText {
        Layout.fillWidth: true
        color: root.progress ? Theme.textSoft : Theme.danger
        font.pixelSize: Theme.fontSmall
        text: root.text
        wrapMode: Text.Wrap
    }
}
