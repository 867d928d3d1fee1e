pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import "../theme"

// A list to choose from. An option has `value` and `label`, and may have `count`, `adult`, `group` and `groupStart`.
ListView {
    id: root

    property var options: []
    property var currentValue
    property bool adultLocked: false
    readonly property int rowHeight: Theme.px(40)

    signal chosen(var option)

    function focusCurrent() {
        const row = Math.max(0, options.findIndex(option => option.value === currentValue));
        positionViewAtIndex(row, ListView.Center);
        const entry = itemAtIndex(row) as FocusScope;
        if (entry) {
            entry.forceActiveFocus();
        }
    }

    boundsBehavior: Flickable.StopAtBounds
    clip: true
    currentIndex: -1
    keyNavigationEnabled: false
    // By count, so that new figures for the same options keep the scroll position.
    model: options.length

    T.ScrollBar.vertical: AppScrollBar {}

    delegate: FocusScope {
        id: entry

        required property int index
        readonly property var option: root.options[index] ?? ({})
        readonly property bool current: option.value === root.currentValue

        width: root.width
        height: row.y + row.height

        AppText {
            x: Theme.px(12)
            y: Theme.px(14)
            color: Theme.textMuted
            font.capitalization: Font.AllUppercase
            font.letterSpacing: Theme.scale
            font.pixelSize: Theme.px(11)
            font.weight: Font.DemiBold
            text: entry.option.groupStart ? entry.option.group : ""
        }

        Pressable {
            id: row

            objectName: `option:${text}`
            y: entry.option.groupStart ? Theme.px(34) : 0
            width: entry.width
            height: root.rowHeight
            focus: true
            text: entry.option.label ?? ""

            Accessible.role: Accessible.ListItem
            Accessible.selected: entry.current

            background: Rectangle {
                color: entry.current ? Theme.faded(Theme.accent, 0.18) : row.lit ? Theme.veil : "transparent"
                radius: Theme.radius

                FocusRing {
                    focused: row.activeFocus
                    gap: 0
                }
            }

            onClicked: root.chosen(entry.option)

            AppText {
                anchors.left: parent.left
                anchors.margins: Theme.px(12)
                anchors.right: trailing.left
                anchors.verticalCenter: parent.verticalCenter
                color: entry.current ? Theme.text : Theme.textSoft
                font.pixelSize: Theme.fontSmall
                font.weight: entry.current ? Font.DemiBold : Font.Normal
                text: row.text
            }

            Row {
                id: trailing

                anchors.right: parent.right
                anchors.rightMargin: Theme.spaceMedium
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.px(6)

                Icon {
                    color: Theme.textMuted
                    name: visible ? "lock" : ""
                    size: Theme.px(15)
                    visible: root.adultLocked && entry.option.adult === true
                }

                AppText {
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontCaption
                    text: entry.option.count === undefined ? "" : Wording.number(entry.option.count)
                }
            }
        }
    }

    WheelScroller {
        flickable: root
    }
}
