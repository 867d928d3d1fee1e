pragma ComponentBehavior: Bound
import QtQuick
import Vesko.View
import "../../components"
import "../../theme"

// The season chooser and that season's episodes, in as many columns as fit.
Column {
    id: root

    required property EpisodeListModel episodes
    property string fallbackUrl
    // The stretch of this item that the page shows.
    property real viewportTop: 0
    property real viewportHeight: 0
    readonly property int gap: Theme.px(12)
    readonly property int columns: Math.max(1, Math.floor(width / Theme.px(540)))
    readonly property int rowHeight: Theme.px(112)
    // The rows that may be made so far. Those on show join one each frame: made at once, they took more than a
    // frame.
    property int rowsMade: 1

    signal chosen(var episode)

    spacing: Theme.spaceMedium

    Row {
        spacing: Theme.px(20)

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: Theme.fontHeading
            font.weight: Font.Bold
            text: "Episódios"
        }

        Dropdown {
            objectName: "seasonDropdown"
            currentValue: root.episodes.season
            options: root.episodes.seasons
            text: "Temporada"

            onChosen: option => root.episodes.season = option.value
        }
    }

    FrameSteps {
        running: grid.growing

        onAdvanced: root.rowsMade += 1
    }

    GridView {
        id: grid

        readonly property real firstShown: root.viewportTop - y - cellHeight
        readonly property real lastWanted: root.viewportTop + root.viewportHeight - y + 2 * cellHeight
        readonly property real lastShown: Math.min(lastWanted, root.rowsMade * cellHeight)
        readonly property bool growing: root.rowsMade * cellHeight < Math.min(lastWanted, height)

        objectName: "episodeGrid"
        width: root.width + root.gap
        height: Math.ceil(root.episodes.count / root.columns) * cellHeight
        cellHeight: root.rowHeight + root.gap
        cellWidth: Math.floor(width / root.columns)
        currentIndex: -1
        // The page scrolls, not the grid. Negative margins keep a season of hundreds from being made all at once.
        displayMarginBeginning: -Math.max(0, Math.min(height, firstShown))
        displayMarginEnd: -Math.max(0, height - Math.max(cellHeight, lastShown))
        interactive: false
        model: root.episodes

        delegate: EpisodeRow {
            required property int index

            width: grid.cellWidth - root.gap
            height: root.rowHeight
            fallbackUrl: root.fallbackUrl

            onClicked: root.chosen(root.episodes.episode_at(index))
        }
    }
}
