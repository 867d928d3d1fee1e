import QtQuick
import "../theme"

// A short notice at the foot of the window that goes away by itself.
Rectangle {
    id: root

    readonly property alias text: label.text

    function show(message: string) {
        label.text = message;
        timeout.restart();
    }

    objectName: "toast"
    width: label.width + 2 * Theme.px(20)
    height: label.height + 2 * Theme.px(13)
    border.color: Theme.outline
    color: Theme.surfaceRaised
    opacity: timeout.running ? 1 : 0
    radius: Theme.px(14)
    visible: opacity > 0

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Behavior on opacity {
        NumberAnimation {
            duration: Theme.slow
        }
    }

    AppText {
        id: label

        anchors.centerIn: parent
        width: Math.min(implicitWidth, Theme.px(640))
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
    }

    Timer {
        id: timeout

        interval: 4000
    }
}
