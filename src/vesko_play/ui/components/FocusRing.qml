import QtQuick
import "../theme"

// The outline drawn around its parent while that has the keyboard focus.
Rectangle {
    property bool focused: false
    property real innerRadius: Theme.radius
    property int gap: Theme.px(4)

    anchors.fill: parent
    anchors.margins: -gap
    border.color: Theme.text
    border.width: Theme.px(2)
    color: "transparent"
    radius: innerRadius + gap
    visible: focused && Theme.focusVisible
}
