import QtQuick
import "../../components"
import "../../theme"

// One of the six slots of the picker: a profile, or an invitation to add one.
Pressable {
    id: root

    required property var profile
    // Changes whenever the picture's file may have.
    property int revision: 0
    property bool editing: false
    property bool opening: false
    readonly property bool configured: profile.configured === true

    objectName: `profile:${profile.id}`
    implicitWidth: Theme.px(124)
    implicitHeight: name.y + name.height
    text: configured ? profile.name : "Adicionar"

    Accessible.name: !configured ? "Adicionar perfil" : editing ? `Editar ${text}` : text

    Rectangle {
        width: root.width
        height: width
        border.color: root.configured ? "transparent" : Theme.outline
        color: root.configured ? "transparent" : Theme.surface
        radius: width / 2
        scale: root.lit ? 1.06 : 1

        Behavior on scale {
            NumberAnimation {
                duration: Theme.fast
            }
        }

        Avatar {
            address: root.profile.avatarUrl ? `${root.profile.avatarUrl}?v=${root.revision}` : ""
            name: root.text
            size: root.width
            visible: root.configured
        }

        Rectangle {
            anchors.fill: parent
            color: Theme.faded(Theme.background, 0.6)
            radius: width / 2
            visible: root.configured && (root.editing || root.opening)
        }

        Icon {
            anchors.centerIn: parent
            color: root.configured || root.lit ? Theme.text : Theme.textMuted
            name: root.configured ? "edit" : "plus"
            size: Theme.px(36)
            visible: !root.configured || root.editing
        }

        Spinner {
            anchors.centerIn: parent
            visible: root.opening
        }

        FocusRing {
            border.color: root.activeFocus && Theme.focusVisible ? Theme.text : Theme.outlineStrong
            focused: root.activeFocus
            innerRadius: root.width / 2
            visible: root.lit
        }
    }

    AppText {
        id: name

        y: root.width + Theme.px(18)
        width: root.width
        color: root.configured || root.lit ? Theme.text : Theme.textMuted
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        text: root.text
    }
}
