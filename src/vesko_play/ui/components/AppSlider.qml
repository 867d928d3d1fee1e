import QtQuick
import QtQuick.Templates as T
import "../theme"

// A horizontal slider whose track thickens under the pointer.
T.Slider {
    id: root

    property color fillColor: Theme.accent
    readonly property bool lit: hovered || pressed || (activeFocus && Theme.focusVisible)

    implicitWidth: Theme.px(120)
    implicitHeight: Theme.px(24)
    hoverEnabled: true
    opacity: enabled ? 1 : Theme.disabledOpacity

    background: Rectangle {
        x: root.leftPadding
        y: (root.height - height) / 2
        width: root.availableWidth
        height: Theme.px(root.lit ? 6 : 4)
        color: Theme.outlineStrong
        radius: height / 2

        Rectangle {
            width: root.visualPosition * parent.width
            height: parent.height
            color: root.fillColor
            radius: height / 2
        }
    }

    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: (root.height - height) / 2
        width: Theme.px(14)
        height: width
        color: Theme.text
        radius: width / 2
        scale: root.lit ? 1.15 : 0.85

        FocusRing {
            focused: root.activeFocus
            innerRadius: Theme.px(7)
        }
    }
}
