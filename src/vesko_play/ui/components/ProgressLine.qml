import QtQuick
import "../theme"

// How much of a title has been watched; hidden when nothing has.
Rectangle {
    id: root

    property real value: 0

    height: Theme.px(4)
    color: Theme.outlineStrong
    visible: value > 0

    Rectangle {
        width: root.width * root.value
        height: root.height
        color: Theme.accent
    }
}
