import QtQuick
import "../theme"

// A ring that turns while it is visible.
Icon {
    id: root

    name: "spinner"
    size: Theme.px(36)

    Accessible.role: Accessible.Indicator
    Accessible.name: "Carregando"

    RotationAnimator on rotation {
        duration: 900
        from: 0
        loops: Animation.Infinite
        running: root.visible
        to: 360
    }
}
