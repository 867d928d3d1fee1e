import QtQuick
import "../theme"

// A labelled check box.
Pressable {
    id: root

    implicitWidth: label.x + label.implicitWidth
    implicitHeight: Theme.px(28)
    checkable: true

    Accessible.role: Accessible.CheckBox
    Keys.onEnterPressed: root.toggle()
    Keys.onReturnPressed: root.toggle()

    Rectangle {
        id: box

        anchors.verticalCenter: parent.verticalCenter
        width: Theme.px(20)
        height: width
        border.color: root.checked ? Theme.accent : Theme.outlineStrong
        color: root.checked ? Theme.accent : "transparent"
        radius: Theme.px(5)

        Icon {
            anchors.centerIn: parent
            name: "check"
            size: Theme.px(16)
            visible: root.checked
        }

        FocusRing {
            focused: root.activeFocus
            innerRadius: box.radius
        }
    }

    AppText {
        id: label

        anchors.verticalCenter: parent.verticalCenter
        x: box.width + Theme.px(10)
        color: Theme.textSoft
        font.pixelSize: Theme.fontSmall
        text: root.text
    }
}
