import QtQuick
import QtQuick.Layouts
import Vesko.View
import ".."
import "../../theme"

// The seek bar and the buttons along the bottom of the player. They drive the TV too, while casting.
Rectangle {
    id: root

    required property PlaybackSession session
    required property bool fullScreen
    readonly property bool engaged: hover.hovered || seekBar.pressed || volume.pressed

    signal fullScreenToggleRequested

    function clockText(seconds: real): string {
        const whole = Math.max(0, Math.floor(seconds));
        const two = value => String(value).padStart(2, "0");
        const minutes = Math.floor(whole / 60);
        const head = minutes < 60 ? minutes : `${Math.floor(minutes / 60)}:${two(minutes % 60)}`;
        return `${head}:${two(whole % 60)}`;
    }

    height: Theme.px(170)

    gradient: Gradient {
        GradientStop {
            color: "transparent"
            position: 0
        }
        GradientStop {
            color: Theme.scrim
            position: 1
        }
    }

    // A click leaves the focus with the video, so that Space still pauses.
    component Control: IconButton {
        focusPolicy: Qt.TabFocus
    }

    ColumnLayout {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: Theme.spaceLarge
        spacing: Theme.spaceTiny

        HoverHandler {
            id: hover
        }

        AppSlider {
            id: seekBar

            objectName: "playerSeekBar"
            enabled: root.session.seekable
            focusPolicy: Qt.NoFocus // the arrow keys seek from anywhere
            to: Math.max(1, root.session.duration)
            visible: !root.session.live

            Accessible.name: "Posição"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spaceSmall
            Layout.rightMargin: Theme.spaceSmall

            onPressedChanged: if (!pressed) root.session.seek(value)

            Binding on value {
                delayed: true // a release must read the handle before the position takes it back
                restoreMode: Binding.RestoreNone
                value: root.session.duration > 0 ? root.session.position : 0
                when: !seekBar.pressed
            }
        }

        RowLayout {
            spacing: Theme.spaceSmall

            Control {
                objectName: "playerPause"
                enabled: root.session.started
                iconName: root.session.paused ? "play" : "pause"
                size: Theme.px(52)
                text: root.session.paused ? "Reproduzir" : "Pausar"

                onClicked: root.session.toggle_pause()
            }

            Control {
                enabled: root.session.seekable
                iconName: "back-10"
                text: "Voltar 10 segundos"
                visible: !root.session.live

                onClicked: root.session.seek(root.session.position - 10)
            }

            Control {
                enabled: root.session.seekable
                iconName: "forward-10"
                text: "Avançar 10 segundos"
                visible: !root.session.live

                onClicked: root.session.seek(root.session.position + 10)
            }

            Control {
                iconName: root.session.volume > 0 ? "volume" : "mute"
                text: root.session.volume > 0 ? "Silenciar" : "Ativar o som"

                onClicked: root.session.toggle_mute()
            }

            AppSlider {
                id: volume

                objectName: "playerVolume"
                fillColor: Theme.text
                focusPolicy: Qt.NoFocus
                live: !root.session.casting // a TV hears only where the handle is let go
                value: root.session.volume

                Accessible.name: "Volume"

                onValueChanged: if (value !== root.session.volume) root.session.set_volume(value)
            }

            Rectangle {
                implicitWidth: Theme.px(8)
                implicitHeight: implicitWidth
                color: Theme.accent
                radius: width / 2
                visible: root.session.live

                Layout.leftMargin: Theme.spaceMedium
            }

            AppText {
                color: Theme.textSoft
                font.pixelSize: Theme.fontSmall
                font.weight: Font.Medium
                text: {
                    if (root.session.live)
                        return "AO VIVO";
                    const shown = seekBar.pressed ? seekBar.value : root.session.position;
                    return root.session.duration > 0 ? `${root.clockText(shown)} / ${root.clockText(root.session.duration)}` : "";
                }

                Layout.fillWidth: true
                Layout.leftMargin: root.session.live ? 0 : Theme.spaceMedium
            }

            ActionButton {
                objectName: "playerNext"
                flat: true
                focusPolicy: Qt.TabFocus
                iconName: "next-episode"
                text: "Próximo episódio"
                visible: root.session.hasNext

                onClicked: root.session.play_next()
            }

            Control {
                objectName: "playerFullScreen"
                iconName: root.fullScreen ? "full-screen-exit" : "full-screen"
                text: root.fullScreen ? "Sair da tela cheia" : "Tela cheia"

                onClicked: root.fullScreenToggleRequested()
            }
        }
    }
}
