pragma ComponentBehavior: Bound
import QtQuick
import "../../components"

// A weekly top ten.
Shelf {
    id: root

    required property Library library

    objectName: "rankingShelf"
    source: library.catalog

    delegate: RankedCard {
        onClicked: root.library.open(tile)
    }
}
