import QtQuick
import "../theme"

// Stands where a view has nothing to show: it is loading, empty or has failed.
Column {
    id: root

    property bool loading: false
    property string iconName
    property string title
    property string message
    property string actionText

    signal activated

    objectName: "placeholder"
    width: Theme.px(440)
    spacing: Theme.px(12)

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Theme.px(72)
        height: width
        color: root.loading ? "transparent" : Theme.veil
        radius: width / 2

        Icon {
            anchors.centerIn: parent
            color: Theme.textSoft
            name: root.iconName
            size: Theme.px(32)
            visible: !root.loading
        }

        Spinner {
            anchors.centerIn: parent
            visible: root.loading
        }
    }

    AppText {
        width: root.width
        font.pixelSize: Theme.px(18)
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 2
        text: root.title
        visible: !root.loading
        wrapMode: Text.Wrap
    }

    AppText {
        width: root.width
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.25
        text: root.message
        visible: !root.loading && text !== ""
        wrapMode: Text.Wrap
    }

    ActionButton {
        objectName: "placeholderButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.actionText
        visible: !root.loading && text !== ""

        onClicked: root.activated()
    }
}
