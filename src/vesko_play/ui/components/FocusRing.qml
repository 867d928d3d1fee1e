import QtQuick
import "../theme"

// The outline drawn around its parent while that has the keyboard focus.
Rectangle {
    property bool focused: false
    property real innerRadius: Theme.radius
    property int gap: Theme.px(4)
    // Drawn for the keyboard focus: some parents also draw it for the pointer, or for a choice.
    readonly property bool shown: visible && focused && Theme.focusVisible

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -gap
    border.color: Theme.text
    border.width: Theme.px(2)
    color: "transparent"
    radius: innerRadius + gap
    visible: focused && Theme.focusVisible
}
