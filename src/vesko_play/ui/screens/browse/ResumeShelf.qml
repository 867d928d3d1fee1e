pragma ComponentBehavior: Bound
import QtQuick
import "../../components"
import "../../theme"

// Titles left unfinished, each going on from where it stopped.
Shelf {
    id: root

    required property Library library

    objectName: "resumeShelf"
    faceHeight: Theme.wideCardWidth * 9 / 16
    source: library.catalog
    title: "Continuar assistindo"

    delegate: ResumeCard {
        onClicked: root.library.play(tile)
        onCornerClicked: root.library.catalog.remover_do_historico(tile.progressKey)
    }
}
