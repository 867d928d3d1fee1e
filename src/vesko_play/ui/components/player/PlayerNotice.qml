import QtQuick
import ".."
import "../../theme"

// What stands in the middle of the player in place of a picture: a message, and the one thing to do about it.
Column {
    id: root

    required property string iconName
    required property string heading
    required property string message
    required property string actionIcon
    required property string actionText
    // The action takes the focus when the notice appears.
    property bool urgent: false

    signal triggered

    // Wide enough for the player's longest message on one line, at every size.
    width: Theme.px(580)
    spacing: Theme.spaceMedium

    onVisibleChanged: if (visible && urgent) action.forceActiveFocus()

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        color: Theme.accentBright
        name: root.iconName
        size: Theme.px(52)
    }

    AppText {
        width: parent.width
        font.pixelSize: Theme.fontHeading
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        text: root.heading
    }

    AppText {
        width: parent.width
        color: Theme.textSoft
        horizontalAlignment: Text.AlignHCenter
        text: root.message
        visible: text !== ""
        wrapMode: Text.Wrap
    }

    ActionButton {
        id: action

        objectName: `${root.objectName}Action`
        anchors.horizontalCenter: parent.horizontalCenter
        iconName: root.actionIcon
        primary: root.urgent
        text: root.actionText

        onClicked: root.triggered()
    }
}
