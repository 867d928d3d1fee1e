import QtQuick
import "../theme"

// A labelled button with an optional icon. `primary` marks the one that a screen leads to.
Pressable {
    id: root

    property string iconName
    property bool primary: false
    property bool destructive: false
    property bool flat: false
    property bool busy: false

    readonly property color restColor: primary ? Theme.accent : flat ? "transparent" : Theme.control
    readonly property color inkColor: destructive && !primary ? Theme.danger : Theme.text

    implicitWidth: content.implicitWidth + 2 * Theme.px(flat ? 14 : 22)
    implicitHeight: Theme.controlHeight

    background: Rectangle {
        color: root.lit && !root.down ? Qt.tint(root.restColor, Theme.veil) : root.restColor
        radius: height / 2

        FocusRing {
            focused: root.activeFocus
            innerRadius: root.height / 2
        }
    }

    Row {
        id: content

        anchors.centerIn: parent
        spacing: Theme.spaceSmall

        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            size: Theme.px(20)
            visible: root.busy
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            color: root.inkColor
            name: root.iconName
            size: Theme.px(20)
            visible: root.iconName !== "" && !root.busy
        }

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            color: root.inkColor
            font.pixelSize: Theme.px(15)
            font.weight: Font.DemiBold
            text: root.text
        }
    }
}
