pragma ComponentBehavior: Bound
import QtQuick
import "../../components"
import "../../theme"

// A slanted, dimmed wall of covers; of blank ones until a list has been opened.
Item {
    id: root

    required property var covers
    readonly property int columns: 9
    readonly property int rows: 4
    readonly property int pitch: Math.max(width / 7.6, height / 4.6)

    clip: true

    Item {
        anchors.centerIn: parent
        width: root.columns * root.pitch
        height: root.rows * root.pitch * 1.46
        rotation: -8

        Repeater {
            model: root.columns * root.rows

            Rectangle {
                id: slot

                required property int index
                readonly property int column: index % root.columns
                readonly property int row: index / root.columns

                x: column * root.pitch
                y: (row + (column % 2 ? 0.12 : -0.12)) * root.pitch * 1.46
                width: root.pitch * 0.92
                height: width * 1.5
                color: Qt.tint(Theme.surfaceRaised, Theme.faded(Theme.accent, index * 7 % 5 * 0.1))
                radius: Theme.radius

                RemoteImage {
                    anchors.fill: parent
                    address: root.covers[(slot.column + slot.row * 7) % root.covers.length] ?? ""
                }

                CornerMask {}
            }
        }
    }

    Rectangle {
        anchors.fill: parent

        gradient: Gradient {
            GradientStop {
                color: Theme.faded(Theme.background, 0.72)
                position: 0
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0.93)
                position: 0.36
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0.97)
                position: 1
            }
        }
    }
}
