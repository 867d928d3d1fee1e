import QtQuick
import "../theme"

// A title's wide artwork, fading into the page at the left and below. Without any, its cover in its own glow.
Item {
    id: root

    required property var tile
    readonly property string standInUrl: tile.backdropUrl && wide.status !== Image.Error ? "" : tile.coverUrl

    clip: true

    Rectangle {
        id: stage

        // In a wide window the artwork keeps to the right, rather than being cropped to a strip.
        x: root.width - width
        width: Math.min(root.width, Math.round(root.height * 2.3))
        height: root.height
        color: Qt.tint(root.tile.shade, Theme.faded(root.tile.accent, 0.25))
    }

    // Decoded at a few pixels and stretched, the cover is only its colours.
    RemoteImage {
        anchors.fill: stage
        address: root.standInUrl
        fillMode: Image.Stretch
        opacity: ready ? 0.6 : 0
        sourceSize.width: 3
    }

    RemoteImage {
        id: wide

        anchors.fill: stage
        address: root.tile.backdropUrl
    }

    Rectangle {
        anchors.fill: stage

        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                color: Theme.background
                position: 0
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0.7)
                position: Math.max(0.25, (0.42 * root.width - stage.x) / stage.width)
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0)
                position: Math.max(0.6, (0.8 * root.width - stage.x) / stage.width)
            }
        }
    }

    Rectangle {
        anchors.fill: stage

        gradient: Gradient {
            GradientStop {
                color: Theme.faded(Theme.background, 0.55)
                position: 0
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0)
                position: 0.25
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0)
                position: 0.45
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0.6)
                position: 0.78
            }

            GradientStop {
                color: Theme.background
                position: 0.98
            }
        }
    }

    RemoteImage {
        anchors.right: parent.right
        anchors.rightMargin: Math.max(Theme.gutter, root.width * 0.07)
        y: Theme.px(84)
        width: height * 2 / 3
        height: Math.min(root.height - y - Theme.gutter, root.width * 0.33)
        address: root.standInUrl

        Rectangle {
            anchors.fill: parent
            border.color: Theme.outline
            color: "transparent"
        }
    }
}
