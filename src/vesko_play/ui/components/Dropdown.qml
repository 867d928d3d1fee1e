import QtQuick
import "../theme"

// A button that shows the current option and opens an `OptionList`. `text` names what is being chosen.
Pressable {
    id: root

    property alias options: list.options
    property alias currentValue: list.currentValue
    property alias adultLocked: list.adultLocked
    property string label: currentLabel
    readonly property string currentLabel: options.find(option => option.value === currentValue)?.label ?? ""

    signal chosen(var option)

    implicitWidth: shown.implicitWidth + Theme.px(56)
    implicitHeight: Theme.px(38)

    Accessible.role: Accessible.ComboBox
    Accessible.description: currentLabel

    background: Rectangle {
        border.color: root.lit ? Theme.outlineStrong : Theme.outline
        color: Theme.faded(Theme.surfaceRaised, 0.85)
        radius: height / 2

        FocusRing {
            focused: root.activeFocus
            innerRadius: root.height / 2
        }
    }

    onClicked: popup.open()

    AppText {
        id: shown

        anchors.verticalCenter: parent.verticalCenter
        x: Theme.spaceMedium
        width: root.width - Theme.px(52)
        font.pixelSize: Theme.fontSmall
        font.weight: Font.Medium
        text: root.label
    }

    Icon {
        anchors.verticalCenter: parent.verticalCenter
        x: root.width - Theme.px(30)
        name: "chevron-down"
        size: Theme.px(18)
    }

    AppPopup {
        id: popup

        y: root.height + Theme.spaceSmall
        contentHeight: Math.min(list.options.length * list.rowHeight + groups * Theme.px(34), Theme.windowSize.height * 0.7)
        contentWidth: Theme.px(290)

        readonly property int groups: list.options.filter(option => option.groupStart).length

        onOpened: list.focusCurrent()

        FocusArea {
            anchors.fill: parent
            focus: true

            OptionList {
                id: list

                anchors.fill: parent

                onChosen: option => {
                    popup.close();
                    root.chosen(option);
                }
            }
        }
    }
}
