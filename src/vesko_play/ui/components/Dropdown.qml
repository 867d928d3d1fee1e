pragma ComponentBehavior: Bound
import QtQuick
import "../theme"

// A button that shows the current option and opens an `OptionList`. `text` names what is being chosen.
Pressable {
    id: root

    property var options: []
    property var currentValue
    property bool adultLocked: false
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

        // The list is made when first opened: made with the button, it took a share of the turn that made its page.
        property bool wanted: false
        readonly property OptionList list: listSlot.item as OptionList
        readonly property int groups: list ? root.options.filter(option => option.groupStart).length : 0

        y: root.height + Theme.spaceSmall
        contentHeight: list ? Math.min(root.options.length * list.rowHeight + groups * Theme.px(34), Theme.windowSize.height * 0.7) : 0
        contentWidth: Theme.px(290)

        onAboutToShow: wanted = true
        onOpened: list.focusCurrent()

        FocusArea {
            anchors.fill: parent
            focus: true

            Slot {
                id: listSlot

                anchors.fill: parent
                component: popup.wanted ? optionList : null
                focus: true
            }
        }
    }

    Component {
        id: optionList

        OptionList {
            adultLocked: root.adultLocked
            currentValue: root.currentValue
            options: root.options

            onChosen: option => {
                popup.close();
                root.chosen(option);
            }
        }
    }
}
