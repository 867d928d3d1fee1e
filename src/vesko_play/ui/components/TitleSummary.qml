import QtQuick
import QtQuick.Layouts
import Vesko.View
import "../theme"

// A title's name, rating, facts and synopsis.
Column {
    id: root

    required property var card
    property string eyebrow
    property int synopsisLines: 3
    // Shown in place of a missing synopsis.
    property string noSynopsis
    readonly property var tile: Cards.tile(card)
    readonly property string synopsis: (card.plot || card.synopsis || "").replace(/\s+/g, " ").trim()

    spacing: Theme.px(12)

    AppText {
        color: Theme.accentBright
        font.capitalization: Font.AllUppercase
        font.letterSpacing: Theme.px(2)
        font.pixelSize: Theme.fontCaption
        font.weight: Font.Bold
        text: root.eyebrow
    }

    AppText {
        objectName: "summaryTitle"
        width: root.width
        font.letterSpacing: -Theme.scale
        font.pixelSize: text.length > 36 ? Theme.px(34) : Theme.fontDisplay
        font.weight: Font.ExtraBold
        lineHeight: 0.92
        maximumLineCount: 2
        text: root.tile.title
        wrapMode: Text.Wrap

        Accessible.role: Accessible.Heading
    }

    RowLayout {
        width: root.width
        spacing: Theme.px(5)

        Icon {
            color: Theme.rating
            name: "star"
            size: Theme.px(15)
            visible: root.tile.rating !== ""
        }

        AppText {
            font.pixelSize: Theme.fontSmall
            font.weight: Font.DemiBold
            rightPadding: Theme.px(10)
            text: root.tile.rating
            visible: text !== ""
        }

        AppText {
            Layout.fillWidth: true
            color: Theme.textSoft
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Medium
            text: Cards.facts(root.card).concat(root.tile.badge || []).join("  •  ")
        }
    }

    AppText {
        objectName: "synopsis"
        width: root.width
        color: root.synopsis ? Theme.textSoft : Theme.textMuted
        lineHeight: 1.22
        maximumLineCount: root.synopsisLines
        text: root.synopsis || root.noSynopsis
        visible: text !== ""
        wrapMode: Text.Wrap
    }
}
