import QtQuick
import QtQuick.Templates as T
import Vesko.View
import "../theme"

// Cards in as many columns as fit. A delegate takes `cardWidth` as its width.
Item {
    id: root

    property alias model: grid.model
    property alias delegate: grid.delegate
    // Scrolls above the cards, across the whole width.
    property alias header: lead.data
    property alias headerHeight: lead.height
    property int smallestCardWidth: Theme.posterWidth
    property real aspect: 3 / 2
    readonly property int cardWidth: grid.cellWidth - Theme.spaceMedium
    readonly property real scrolled: grid.contentY - grid.originY
    readonly property bool nearEnd: grid.contentHeight - scrolled < 2.5 * height

    function rewind() {
        wheel.glide.stop();
        grid.positionViewAtBeginning();
    }

    // Rewinds for a list that is about to take the place of the one on show. The cards on show go without any
    // being made where the view stood or on its way up; once the list has changed, its first row is made at once
    // and each row below it in a frame of its own, for a screenful of cards made in one turn holds the GUI thread
    // for several frames.
    function showTop() {
        grid.displayMarginEnd = -(height + headerHeight + grid.cacheBuffer + 2 * grid.cellHeight);
        rewind();
        // A view makes the row that begins just above the end of what it shows.
        grid.displayMarginEnd = Math.min(0, headerHeight + 1 - height);
    }

    clip: true

    Component.onCompleted: KeyboardNavigation.keep_tab_order(grid)

    GridView {
        id: grid

        property real lastOriginY: 0

        x: Theme.gutter
        width: Math.max(0, root.width - 2 * Theme.gutter) + Theme.spaceMedium
        height: root.height
        boundsBehavior: Flickable.StopAtBounds
        cellHeight: Math.round(root.cardWidth * root.aspect) + Theme.captionHeight + Theme.px(20)
        cellWidth: Math.floor(width / Math.max(1, Math.floor(width / (root.smallestCardWidth + Theme.spaceMedium))))
        currentIndex: -1
        keyNavigationEnabled: false

        header: Item {}

        T.ScrollBar.vertical: AppScrollBar {
            parent: root
            x: root.width - width
            height: root.height
        }

        // A header grows upwards; a view that showed its top goes on showing it.
        onOriginYChanged: {
            if (contentY <= lastOriginY + 1) {
                contentY = originY;
            }
            lastOriginY = originY;
        }
    }

    Item {
        id: lead

        parent: grid.contentItem
        x: -Theme.gutter
        y: grid.originY
        width: root.width
        height: Theme.spaceSmall
    }

    Binding {
        property: "height"
        target: grid.headerItem
        value: lead.height
    }

    FrameSteps {
        running: grid.displayMarginEnd < 0

        onAdvanced: grid.displayMarginEnd = Math.min(0, grid.displayMarginEnd + grid.cellHeight)
    }

    // Above the grid, which would otherwise take the wheel itself.
    Item {
        anchors.fill: parent

        WheelScroller {
            id: wheel

            flickable: grid
        }
    }
}
