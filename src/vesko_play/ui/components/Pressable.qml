import QtQuick
import QtQuick.Templates as T
import "../theme"

// The base of everything that can be clicked: takes the focus, and answers Enter as well as Space.
T.AbstractButton {
    id: root

    // Under the pointer or the keyboard focus.
    readonly property bool lit: hovered || (activeFocus && Theme.focusVisible)

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : Theme.disabledOpacity

    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onEnterPressed: root.clicked()
    Keys.onReturnPressed: root.clicked()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
