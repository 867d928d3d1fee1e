import QtQuick
import "../theme"

// One of a few choices that stand side by side.
Pressable {
    id: root

    property bool current: false

    implicitWidth: label.implicitWidth + Theme.px(32)
    implicitHeight: Theme.px(36)

    Accessible.role: Accessible.RadioButton
    Accessible.checked: current

    background: Rectangle {
        color: root.current ? Theme.text : root.lit ? Theme.veilStrong : Theme.veil
        radius: height / 2

        FocusRing {
            focused: root.activeFocus
            innerRadius: root.height / 2
        }
    }

    AppText {
        id: label

        anchors.centerIn: parent
        color: root.current ? Theme.background : Theme.textSoft
        font.pixelSize: Theme.fontSmall
        font.weight: Font.DemiBold
        text: root.text
    }
}
