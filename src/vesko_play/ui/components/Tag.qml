import QtQuick
import "../theme"

// A small label over artwork.
Rectangle {
    id: root

    property alias text: label.text

    width: Math.min(label.implicitWidth + Theme.px(12), Theme.px(90))
    height: Theme.px(20)
    color: Theme.scrim
    radius: Theme.px(5)
    visible: text !== ""

    AppText {
        id: label

        anchors.fill: parent
        font.pixelSize: Theme.px(11)
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
