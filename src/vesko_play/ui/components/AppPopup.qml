import QtQuick
import QtQuick.Templates as T
import "../theme"

// A floating panel that takes the focus and closes on Escape or a click outside.
T.Popup {
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: contentHeight + topPadding + bottomPadding
    focus: true
    margins: Theme.spaceMedium
    modal: true
    dim: false
    padding: Theme.spaceSmall

    background: Rectangle {
        border.color: Theme.outline
        color: Theme.surfaceRaised
        radius: Theme.px(14)
    }

    enter: Transition {
        NumberAnimation {
            duration: Theme.fast
            from: 0
            property: "opacity"
            to: 1
        }
    }
}
