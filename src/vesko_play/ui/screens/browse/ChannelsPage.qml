pragma ComponentBehavior: Bound
import QtQuick
import Vesko.View
import "../../components"
import "../../theme"

// The live channels, by category.
FocusScope {
    id: root

    required property Library library
    readonly property var categories: library.catalog.categoriasDeCanais
    readonly property var category: categories.find(option => option.value === channels.category) ?? ({})
    readonly property int barHeight: Theme.px(74)

    function showCategory(value: string) {
        grid.rewind();
        channels.category = value;
    }

    objectName: "channelsPage"
    focus: true

    Connections {
        function onAdultLockedChanged() {
            if (root.library.adultLocked && root.category.adult) {
                root.showCategory("Todos");
            }
        }

        target: root.library
    }

    AppText {
        x: Theme.gutter
        height: root.barHeight
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
        text: "Ao vivo"
        verticalAlignment: Text.AlignVCenter

        Accessible.role: Accessible.Heading
    }

    OptionList {
        id: categoryList

        objectName: "channelCategories"
        x: Theme.gutter - Theme.px(12)
        y: root.barHeight + Theme.spaceSmall
        width: Theme.px(240)
        height: root.height - y
        adultLocked: root.library.adultLocked
        currentValue: channels.category
        options: root.categories

        onChosen: option => root.library.enterCategory(option, () => root.showCategory(option.value))
    }

    AppText {
        anchors.left: grid.left
        anchors.leftMargin: Theme.gutter
        anchors.right: count.left
        height: root.barHeight
        font.pixelSize: Theme.fontHeading
        font.weight: Font.DemiBold
        text: channels.category === "Todos" ? "Todos os canais" : root.category.label ?? ""
        verticalAlignment: Text.AlignVCenter
    }

    AppText {
        id: count

        objectName: "gridTotal"
        anchors.right: parent.right
        anchors.rightMargin: Theme.gutter
        height: root.barHeight
        color: Theme.textSoft
        font.pixelSize: Theme.fontSmall
        leftPadding: Theme.spaceMedium
        text: Wording.counted(channels.count, "canal", "canais")
        verticalAlignment: Text.AlignVCenter
    }

    CardGrid {
        id: grid

        objectName: "channelGrid"
        x: categoryList.x + categoryList.width - Theme.px(8)
        y: root.barHeight
        width: root.width - x
        height: root.height - y
        aspect: 9 / 16
        smallestCardWidth: Theme.px(172)

        model: ChannelListModel {
            id: channels

            adultUnlocked: !root.library.adultLocked
            controller: root.library.catalog
        }

        delegate: ChannelCard {
            width: grid.cardWidth
            favorite: root.library.isFavorite(tile)

            onClicked: root.library.play(tile)
            onCornerClicked: root.library.toggleFavorite(tile)
        }
    }

    Placeholder {
        anchors.centerIn: grid
        iconName: "live"
        message: channels.category === "Todos" ? "Sua lista não tem canais ao vivo." : "Escolha outra categoria."
        title: "Nenhum canal"
        visible: channels.count === 0
    }
}
