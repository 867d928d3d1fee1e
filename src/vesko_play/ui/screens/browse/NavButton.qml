import QtQuick
import "../../components"
import "../../theme"

// One section of the navigation rail.
Pressable {
    id: root

    required property var rail
    required property string section
    required property string iconName
    property bool flagged: false
    readonly property bool current: rail.current === section

    objectName: `nav:${section}`
    implicitWidth: Theme.px(72)
    implicitHeight: Theme.px(64)

    Accessible.role: Accessible.PageTab
    Accessible.selected: current

    onClicked: rail.chosen(section)

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.px(6)
        width: Theme.px(52)
        height: Theme.px(32)
        color: root.current ? Theme.faded(Theme.accent, 0.2) : root.lit ? Theme.veil : "transparent"
        radius: height / 2

        Icon {
            anchors.centerIn: parent
            color: root.current ? Theme.accentBright : root.lit ? Theme.text : Theme.textMuted
            name: root.iconName
        }

        Rectangle {
            x: Theme.px(36)
            width: Theme.px(9)
            height: width
            color: Theme.accentBright
            radius: width / 2
            visible: root.flagged
        }
    }

    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.px(42)
        color: root.current || root.lit ? Theme.text : Theme.textMuted
        font.pixelSize: Theme.px(12)
        font.weight: Font.Medium
        text: root.text
    }

    FocusRing {
        focused: root.activeFocus
        gap: 0
    }
}
