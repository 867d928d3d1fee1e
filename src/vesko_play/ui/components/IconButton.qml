import QtQuick
import QtQuick.Controls.Basic
import "../theme"

// A round button that shows only an icon; `text` is its tool tip and its accessible name.
Pressable {
    id: root

    property string iconName
    property int size: Theme.controlHeight
    property int iconSize: Math.round(size * 0.52)
    property color iconColor: Theme.text
    property color restColor: "transparent"

    implicitWidth: size
    implicitHeight: size

    ToolTip.delay: 700
    ToolTip.text: text
    ToolTip.visible: hovered && text !== ""

    background: Rectangle {
        color: root.lit ? Qt.tint(root.restColor, Theme.veilStrong) : root.restColor
        radius: height / 2

        FocusRing {
            focused: root.activeFocus
            gap: Theme.px(3)
            innerRadius: root.height / 2
        }
    }

    contentItem: Icon {
        color: root.iconColor
        name: root.iconName
        scale: root.down ? 0.9 : 1
        size: root.iconSize
    }
}
