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
    readonly property real litScale: 1.035
    // How far the whole title and caption of a lit card rise over its face: below it they reach only as far as rows
    // and grids keep clear, so that they cover neither the next row's heading nor a card.
    readonly property int rise: !lit ? 0 : Math.max(0, faceHeight + Theme.px(12) + titleLine.height + Theme.px(2)
                                                        + captionLine.height + Theme.spaceTiny - height - Theme.cardOverhang)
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

    // A caption such as "1 temporada(s) • 7 episódio(s)" or "2024 • Lançamentos 2024 | Legendados" that is too long
    // for one line is broken onto a second between its parts, so that each is read whole: as many as fit on the
    // first line, and the mark between the two lines goes. Where no such break leaves two lines that fit, it is
    // broken between two words, as late as the first line allows.
    function captionLines(text: string, width: real): string {
        const fits = shown => Theme.captionMetrics.advanceWidth(shown) <= width;
        if (fits(text)) {
            return text;
        }
        const words = text.split(" ");
        const isMark = word => word === "•" || word === "|";
        let between = "";
        let within = "";
        for (let count = 1; count < words.length; ++count) {
            const mark = isMark(words[count - 1]) || isMark(words[count]);
            const first = words.slice(0, isMark(words[count - 1]) ? count - 1 : count).join(" ");
            const second = words.slice(isMark(words[count]) ? count + 1 : count).join(" ");
            if (first === "" || second === "" || !fits(first)) {
                continue;
            }
            if (mark && fits(second)) {
                between = `${first}\n${second}`;
            } else if (!mark) {
                within = `${first}\n${second}`;
            }
        }
        return between || within || text;
    }

    objectName: `card:${tile.title}`
    implicitHeight: faceHeight + Theme.captionHeight
    text: tile.title
    // A lit card shows its title and caption whole, over what lies below it, so that no other card moves: it is
    // raised above the others.
    z: lit ? 2 : 1

    Accessible.description: caption

    data: [
        Item {
            x: root.faceInset
            width: root.width - root.faceInset
            height: root.faceHeight
            scale: root.lit ? root.litScale : 1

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
        // Hides what the whole title and caption of a lit card cover below it, and the face where they rise over it,
        // fading in above them. The lit face is grown, and so is the patch over it.
        Rectangle {
            id: patch

            readonly property int fade: root.rise > 0 ? Theme.spaceMedium : 0
            readonly property int grown: root.rise > 0 ? Math.ceil((root.width - root.faceInset) * (root.litScale - 1) / 2)
                                                       : 0

            objectName: "cardTitlePatch"
            x: root.faceInset - grown
            y: root.rise > 0 ? titleLine.y - fade : root.height
            width: root.width - root.faceInset + 2 * grown
            height: captionLine.y + captionLine.height + Theme.spaceTiny - y
            visible: root.lit && height > Theme.spaceTiny

            gradient: Gradient {
                GradientStop {
                    color: patch.fade > 0 ? Theme.faded(Theme.background, 0) : Theme.background
                    position: 0
                }

                GradientStop {
                    color: Theme.background
                    position: Math.min(1, patch.fade / Math.max(1, patch.height))
                }
            }
        },
        AppText {
            id: titleLine

            objectName: "cardTitle"
            x: root.faceInset
            y: root.faceHeight + Theme.px(12) - root.rise
            width: root.width - x
            color: root.lit ? Theme.text : Theme.textSoft
            font.pixelSize: Theme.fontSmall
            font.weight: Font.DemiBold
            maximumLineCount: root.lit ? undefined : 1
            text: root.tile.title
            wrapMode: root.lit ? Text.Wrap : Text.NoWrap
        },
        AppText {
            id: captionLine

            objectName: "cardCaption"
            x: root.faceInset
            y: titleLine.y + titleLine.height + Theme.px(2)
            width: root.width - x
            color: Theme.textMuted
            font.pixelSize: Theme.fontCaption
            maximumLineCount: root.lit ? undefined : 2
            text: root.captionLines(root.caption, width)
            wrapMode: Text.Wrap
        }
    ]
}
