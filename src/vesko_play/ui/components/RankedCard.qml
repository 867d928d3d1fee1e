import QtQuick
import "../theme"

// A cover beside its place in a ranking.
PosterCard {
    id: root

    width: Theme.posterWidth + faceInset
    faceInset: place.implicitWidth + Theme.px(10)

    Accessible.name: `${tile.number}º lugar: ${tile.title}`

    AppText {
        id: place

        parent: root
        y: root.faceHeight - baselineOffset
        color: root.lit ? Theme.accent : Theme.numeral
        font.letterSpacing: -Theme.px(4)
        font.pixelSize: Theme.px(104)
        font.weight: Font.Black
        text: root.tile.number
    }
}
