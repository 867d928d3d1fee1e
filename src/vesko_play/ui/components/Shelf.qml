import QtQuick
import Vesko.View
import "../theme"

// A titled row of the cards in a list property of `source`; hidden while that list is empty.
Item {
    id: root

    property string title
    property alias source: cards.source
    property alias sourceProperty: cards.sourceProperty
    property alias contentType: cards.contentType
    property alias delegate: list.delegate
    property int faceHeight: Theme.posterWidth * 3 / 2
    // The share of the row's width in which its cards are made: less while a new list joins it a few cards a frame.
    property real madeShare: 1
    readonly property int count: cards.count

    // Where a card stood that had the focus of the row when it left, as when its corner button removed it, or when
    // the row changed under a details page, and the title that it showed.
    property rect focusLeftFrom
    property int focusLeftAt: -1
    property var focusLeftTile: null
    property bool focusLeft: false

    signal endReached

    function rewind() {
        glide.stop();
        list.positionViewAtBeginning();
    }

    function turnPage(direction: int) {
        const last = list.originX + list.contentWidth - list.width;
        glide.to = Math.max(list.originX, Math.min(last, list.contentX + direction * list.width * 0.8));
        glide.restart();
    }

    // A card put in front of a row that shows its beginning must come into sight.
    function stayAtBeginning() {
        if (list.atXBeginning) {
            rewinding.restart();
        }
    }

    function noteFocusLeaving(first: int, last: int) {
        for (let row = first; row <= last; ++row) {
            const card = list.itemAtIndex(row);
            let holder = card?.focus ? card : null;
            for (let item = Window.activeFocusItem; card && !holder && item; item = item.parent) {
                holder = item === card ? card : null;
            }
            if (holder) {
                focusLeftFrom = card.mapToItem(null, 0, 0, card.width, card.height);
                focusLeftAt = row;
                focusLeftTile = card.tile;
                focusLeft = true;
                return;
            }
        }
    }

    function placeFocus() {
        if (focusLeft && list.activeFocus) {
            refocusing.restart();
        }
    }

    width: parent ? parent.width : 0
    height: list.y + list.height
    visible: count > 0
    // A lit card may show its whole title over the row below.
    z: hover.hovered || list.activeFocus ? 1 : 0

    Accessible.role: Accessible.List
    Accessible.name: title
    Component.onCompleted: KeyboardNavigation.keep_tab_order(list)

    Deferred {
        id: rewinding

        onTriggered: root.rewind()
    }

    // Once the view has let the card go, and the row has the focus again if a page covered it: the focus goes to the
    // card of the same title if the row has come to show it again, else to the card that takes its place in the row,
    // or to the one before it at the end, or to the row that takes the place of the row that is left empty and hides.
    Deferred {
        id: refocusing

        onTriggered: {
            if (!root.focusLeft || !list.activeFocus) {
                return;
            }
            root.focusLeft = false;
            if (list.count === 0) {
                KeyboardNavigation.focus_near(root, root.focusLeftFrom);
                return;
            }
            const again = cards.row_of(root.focusLeftTile.contentType, root.focusLeftTile.contentId);
            const row = again >= 0 ? again : Math.min(root.focusLeftAt, list.count - 1);
            list.positionViewAtIndex(row, ListView.Contain);
            list.itemAtIndex(row)?.forceActiveFocus();
        }
    }

    Deferred {
        id: reachingEnd

        onTriggered: root.endReached()
    }

    HoverHandler {
        id: hover
    }

    AppText {
        id: heading

        objectName: "shelfHeading"
        x: Theme.gutter
        width: list.width - pager.width
        font.pixelSize: Theme.fontHeading
        font.weight: Font.Bold
        text: root.title
    }

    Row {
        id: pager

        anchors.right: list.right
        anchors.verticalCenter: heading.verticalCenter
        spacing: Theme.px(6)
        visible: hover.hovered && list.contentWidth > list.width

        IconButton {
            enabled: !list.atXBeginning
            focusPolicy: Qt.NoFocus
            iconName: "chevron-left"
            restColor: Theme.veil
            size: Theme.px(32)
            text: "Anteriores"

            onClicked: root.turnPage(-1)
        }

        IconButton {
            enabled: !list.atXEnd
            focusPolicy: Qt.NoFocus
            iconName: "chevron-right"
            restColor: Theme.veil
            size: Theme.px(32)
            text: "Próximos"

            onClicked: root.turnPage(1)
        }
    }

    ListView {
        id: list

        readonly property bool nearEnd: count > 0 && contentX + 1.5 * width > originX + contentWidth

        x: Theme.gutter
        y: heading.height + Theme.spaceMedium
        width: root.width - 2 * Theme.gutter
        height: root.faceHeight + Theme.captionHeight
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        displayMarginBeginning: Theme.gutter
        displayMarginEnd: root.madeShare < 1 ? -1 - width * (1 - root.madeShare) : Theme.gutter
        keyNavigationEnabled: false
        orientation: ListView.Horizontal
        spacing: Theme.spaceMedium

        model: CardListModel {
            id: cards

            // Only cards put in front: a row that grows at its end keeps what it shows.
            onRowsAboutToBeInserted: (parent, first) => {
                if (first === 0)
                    root.stayAtBeginning();
            }
            onRowsAboutToBeMoved: (parent, first, last, destination, row) => {
                if (row === 0)
                    root.stayAtBeginning();
            }
            onRowsAboutToBeRemoved: (parent, first, last) => root.noteFocusLeaving(first, last)
            onRowsRemoved: root.placeFocus()
        }

        onActiveFocusChanged: root.placeFocus()
        onNearEndChanged: {
            if (nearEnd) {
                reachingEnd.restart();
            }
        }
    }

    NumberAnimation {
        id: glide

        duration: Theme.slow
        easing.type: Easing.OutCubic
        property: "contentX"
        target: list
    }
}
