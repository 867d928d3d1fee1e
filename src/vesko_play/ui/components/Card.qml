pragma ComponentBehavior: Bound
import QtQuick
import "../theme"

// The frame that all cards share: a face that grows when lit, two lines under it, and an optional corner button.
Pressable {
    id: root

    required property var tile
    property real aspect: 3 / 2
    property int faceInset: 0
    property string caption: tile.caption
    property string cornerIcon
    property string cornerText
    property bool cornerPinned: false
    // The corner button under the pointer or the focus, which keeps it made.
    property bool cornerLit: false
    readonly property int faceHeight: Math.round((width - faceInset) * aspect)
    default property alias face: faceContent.data

    readonly property Component cornerButton: IconButton {
        id: button

        objectName: "cardCornerButton"
        iconColor: root.cornerPinned ? Theme.accentBright : Theme.text
        iconName: root.cornerIcon
        restColor: Theme.scrim
        size: Theme.px(32)
        text: root.cornerText

        onClicked: root.cornerClicked()

        Binding {
            property: "cornerLit"
            target: root
            value: button.lit
        }
    }

    signal cornerClicked

    // A caption such as "1 temporada(s) • 7 episódio(s)" that is too long for one line is broken between its parts,
    // so that each is read whole: as many as fit on the first line, the others on the second.
    function captionLines(text: string, width: real): string {
        const parts = text.split(" • ");
        const fits = shown => Theme.captionMetrics.advanceWidth(shown) <= width;
        if (parts.length < 2 || fits(text)) {
            return text;
        }
        let first = 1;
        while (first < parts.length - 1 && fits(parts.slice(0, first + 1).join(" • "))) {
            ++first;
        }
        return `${parts.slice(0, first).join(" • ")}\n${parts.slice(first).join(" • ")}`;
    }

    objectName: `card:${tile.title}`
    implicitHeight: faceHeight + Theme.captionHeight
    text: tile.title

    Accessible.description: caption

    data: [
        Item {
            x: root.faceInset
            width: root.width - root.faceInset
            height: root.faceHeight
            scale: root.lit ? 1.035 : 1

            Behavior on scale {
                NumberAnimation {
                    duration: Theme.fast
                }
            }

            Item {
                id: faceContent

                anchors.fill: parent
            }

            Rectangle {
                anchors.fill: parent
                border.color: root.lit ? Theme.outlineStrong : Theme.veil
                color: "transparent"
                radius: Theme.radius
            }

            FocusRing {
                focused: root.activeFocus
            }

            Slot {
                id: corner

                anchors.margins: Theme.px(6)
                anchors.right: parent.right
                anchors.top: parent.top
                width: Theme.px(32)
                height: width
                // Made only while it shows: the button is most of a card, and a grid makes dozens of cards at once.
                // Tab takes the focus from the card to the button, and the card is no longer lit by then: the
                // focus that the slot holds keeps the button made before its `lit` follows.
                component: root.cornerIcon && (root.lit || root.cornerPinned || root.cornerLit || corner.activeFocus)
                           ? root.cornerButton : null
            }
        },
        AppText {
            id: titleLine

            x: root.faceInset
            y: root.faceHeight + Theme.px(12)
            width: root.width - x
            color: root.lit ? Theme.text : Theme.textSoft
            font.pixelSize: Theme.fontSmall
            font.weight: Font.DemiBold
            maximumLineCount: 1
            text: root.tile.title
        },
        AppText {
            objectName: "cardCaption"
            x: root.faceInset
            y: titleLine.y + titleLine.height + Theme.px(2)
            width: root.width - x
            color: Theme.textMuted
            font.pixelSize: Theme.fontCaption
            maximumLineCount: 2
            text: root.captionLines(root.caption, width)
            wrapMode: Text.Wrap
        }
    ]
}
