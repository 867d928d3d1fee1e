import QtQuick
import QtQuick.Templates as T
import "../theme"

// A thin vertical scroll bar, hidden when everything fits.
T.ScrollBar {
    id: root

    implicitWidth: Theme.px(12)
    hoverEnabled: true
    minimumSize: 0.06
    padding: Theme.px(hovered || pressed ? 2 : 4)
    visible: size > 0 && size < 1

    contentItem: Rectangle {
        color: root.active ? Theme.outlineStrong : Theme.outline
        radius: width / 2
    }
}
