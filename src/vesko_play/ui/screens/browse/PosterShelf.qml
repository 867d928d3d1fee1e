pragma ComponentBehavior: Bound
import QtQuick
import "../../components"

// A row of covers, each opening its title.
Shelf {
    id: root

    required property Library library

    source: library.catalog

    delegate: PosterCard {
        onClicked: root.library.open(tile)
    }
}
