import QtQuick
import "../theme"

// A title's wide artwork, fading into the page at the left and below. Without any, its cover in its own glow.
Item {
    id: root

    required property var tile

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Qt.tint(root.tile.shade, Theme.faded(root.tile.accent, 0.25))
    }

    // Decoded at a few pixels and stretched, the cover is only its colours.
    RemoteImage {
        anchors.fill: parent
        address: root.tile.backdropUrl && wide.status !== Image.Error ? "" : root.tile.coverUrl
        fillMode: Image.Stretch
        opacity: ready ? 0.6 : 0
        sourceSize.width: 3
    }

    RemoteImage {
        id: wide

        anchors.fill: parent
        address: root.tile.backdropUrl
        verticalAlignment: Image.AlignTop
    }

    Rectangle {
        anchors.fill: parent

        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                color: Theme.faded(Theme.background, 0.96)
                position: 0
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0.7)
                position: 0.42
            }

            GradientStop {
                color: Theme.faded(Theme.background, 0)
                position: 0.85
            }
        }
    }

    Rectangle {
        anchors.fill: parent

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
        address: root.tile.backdropUrl && wide.status !== Image.Error ? "" : root.tile.coverUrl

        Rectangle {
            anchors.fill: parent
            border.color: Theme.outline
            color: "transparent"
        }
    }
}
