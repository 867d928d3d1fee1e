import QtQuick
import "../theme"

// Rounds the corners of its parent by painting over them in the colour of what lies behind.
Rectangle {
    property real cornerRadius: Theme.radius
    property color behind: Theme.background

    anchors.fill: parent
    anchors.margins: -border.width
    border.color: behind
    border.width: Math.ceil(cornerRadius * 0.42) + 1
    color: "transparent"
    radius: cornerRadius + border.width
}
