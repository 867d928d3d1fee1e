import QtQuick
import QtQuick.Templates as T
import "../theme"

// A one-line text field with its label above it. A `secret` one is masked and has a button that shows it.
FocusScope {
    id: root

    property string label
    property string iconName
    property bool secret: false
    property bool revealable: secret
    property alias text: input.text
    property alias placeholder: input.placeholderText
    property alias maximumLength: input.maximumLength
    property alias validator: input.validator
    property alias input: input

    signal accepted
    signal edited

    implicitWidth: Theme.px(120)
    implicitHeight: input.y + input.height
    opacity: enabled ? 1 : Theme.disabledOpacity

    AppText {
        id: caption

        width: root.width
        color: Theme.textSoft
        font.pixelSize: Theme.px(13)
        font.weight: Font.Medium
        text: root.label
    }

    T.TextField {
        id: input

        y: root.label ? caption.height + Theme.px(6) : 0
        width: root.width
        height: Theme.controlHeight
        activeFocusOnTab: true
        color: Theme.text
        echoMode: root.secret && !reveal.shown ? TextInput.Password : TextInput.Normal
        focus: true
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        hoverEnabled: true
        leftPadding: Theme.px(root.iconName ? 44 : 14)
        rightPadding: Theme.px(root.revealable ? 44 : 14)
        selectByMouse: true
        selectedTextColor: Theme.text
        selectionColor: Theme.accent
        verticalAlignment: TextInput.AlignVCenter

        Accessible.name: root.label || placeholderText

        background: Rectangle {
            border.color: input.activeFocus ? Theme.textSoft : input.hovered ? Theme.outlineStrong : Theme.outline
            border.width: input.activeFocus ? Theme.px(1.6) : 1
            color: Theme.surfaceRaised
            radius: Theme.radius
        }

        onAccepted: root.accepted()
        onTextEdited: root.edited()

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            x: input.leftPadding
            width: input.width - input.leftPadding - input.rightPadding
            color: Theme.textMuted
            text: input.placeholderText
            visible: input.length === 0 && input.preeditText === ""
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            x: Theme.px(14)
            color: Theme.textMuted
            name: root.iconName
            size: Theme.px(20)
        }
    }

    IconButton {
        id: reveal

        property bool shown: false

        anchors.right: input.right
        anchors.rightMargin: Theme.px(5)
        anchors.verticalCenter: input.verticalCenter
        focusPolicy: Qt.TabFocus
        iconColor: Theme.textMuted
        iconName: shown ? "eye-off" : "eye"
        size: Theme.px(34)
        text: shown ? "Ocultar senha" : "Mostrar senha"
        visible: root.revealable

        onClicked: shown = !shown
    }
}
