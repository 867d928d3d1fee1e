import QtQuick
import "../theme"

// The play mark in the middle of artwork that starts a video.
Rectangle {
    property bool lit: false

    anchors.centerIn: parent
    width: Theme.px(44)
    height: width
    color: lit ? Theme.accent : Theme.scrim
    radius: width / 2

    Icon {
        anchors.centerIn: parent
        name: "play"
        size: Theme.px(20)
    }
}
