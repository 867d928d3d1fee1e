pragma ComponentBehavior: Bound
import QtQuick
import Vesko.View
import "../../components"
import "../../theme"

// Who made a title, and the public source of its data with that source's licence and a link to it.
Column {
    id: root

    required property var card
    readonly property var credit: Cards.credit(card)

    spacing: Theme.px(6)

    Repeater {
        model: [["Direção", root.card.director], ["Elenco", root.card.cast]].filter(line => line[1])

        Row {
            id: line

            required property var modelData

            AppText {
                id: heading

                width: Theme.px(66)
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                text: line.modelData[0]
            }

            AppText {
                width: root.width - heading.width
                color: Theme.textSoft
                font.pixelSize: Theme.fontSmall
                maximumLineCount: 2
                text: line.modelData[1]
                wrapMode: Text.Wrap
            }
        }
    }

    Row {
        spacing: Theme.px(10)
        topPadding: Theme.spaceTiny
        visible: !!root.credit.source

        AppText {
            objectName: "metadataCredit"
            color: Theme.textMuted
            font.pixelSize: Theme.fontCaption
            text: (root.credit.source ?? "") + (root.credit.license ? `  •  Licença ${root.credit.license}` : "")
        }

        Pressable {
            id: link

            objectName: "metadataLink"
            width: linkLabel.width + Theme.px(20)
            height: linkLabel.height
            text: "Ver na fonte"
            visible: !!root.credit.link

            Accessible.role: Accessible.Link

            onClicked: Cards.open_link(root.credit.link)

            AppText {
                id: linkLabel

                color: Theme.textSoft
                font.pixelSize: Theme.fontCaption
                font.underline: link.lit
                text: link.text
            }

            Icon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.textSoft
                name: "link"
                size: Theme.px(15)
            }

            FocusRing {
                focused: link.activeFocus
                innerRadius: Theme.spaceTiny
            }
        }
    }
}
