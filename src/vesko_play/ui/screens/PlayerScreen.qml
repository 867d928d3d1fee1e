import QtQuick
import Vesko.View
import "../components"
import "../components/player"
import "../theme"

// The video, with controls that fade while it plays. It fills the window for as long as something is open.
FocusScope {
    id: root

    required property var catalogController
    required property var loginController
    required property var castController
    property bool fullScreen: false

    readonly property bool active: playback.active
    readonly property bool controlsShown: idle.running || playback.paused || playback.casting || !playback.started
                                          || controls.engaged || topBar.engaged

    signal closed
    signal fullScreenToggleRequested
    // Once the player is closed: the search is asked for, as everywhere else.
    signal searchRequested

    function playMovie(card, fromStart) {
        playback.play_movie(card, fromStart === true);
    }

    function playEpisode(series, episode, fromStart) {
        playback.play_episode(series, episode, fromStart === true);
    }

    function playChannel(card) {
        playback.play_channel(card);
    }

    function close() {
        playback.close();
    }

    // For quitting: unlike `close`, it leaves a TV playing.
    function saveProgress() {
        playback.save_progress();
    }

    // Returns false for a key that is not the player's. With Ctrl, Alt or Meta a key is another one: Ctrl+F is the
    // search's, and Ctrl+M or Alt+F must not mute or fill the screen.
    function handleKey(key: int, modifiers: int): bool {
        if (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) {
            return false;
        }
        switch (key) {
        case Qt.Key_Space:
        case Qt.Key_K:
        case Qt.Key_MediaPlay:
        case Qt.Key_MediaTogglePlayPause:
            playback.toggle_pause();
            return true;
        case Qt.Key_Left:
        case Qt.Key_J:
            playback.seek(playback.position - 10);
            return true;
        case Qt.Key_Right:
        case Qt.Key_L:
            playback.seek(playback.position + 10);
            return true;
        case Qt.Key_Up:
            playback.set_volume(playback.volume + 0.05);
            return true;
        case Qt.Key_Down:
            playback.set_volume(playback.volume - 0.05);
            return true;
        case Qt.Key_M:
            playback.toggle_mute();
            return true;
        case Qt.Key_N:
        case Qt.Key_MediaNext:
            playback.play_next();
            return true;
        case Qt.Key_F:
        case Qt.Key_F11:
            fullScreenToggleRequested();
            return true;
        case Qt.Key_Escape:
        case Qt.Key_Back:
            if (fullScreen)
                fullScreenToggleRequested();
            else
                close();
            return true;
        default:
            return false;
        }
    }

    objectName: "player"
    visible: active

    Keys.onPressed: event => {
        idle.restart();
        if (event.matches(StandardKey.Find)) {
            // Left as by Esc, its progress saved, and out of full screen.
            close();
            searchRequested();
            event.accepted = true;
        } else {
            event.accepted = root.handleKey(event.key, event.modifiers);
        }
    }

    PlaybackSession {
        id: playback

        objectName: "playback"
        castController: root.castController
        video: video.output

        onHealthReported: state => {
            idle.restart();
            root.loginController.registrar_status_reproducao(state);
        }
        onProgressReached: snapshot => root.catalogController.salvar_progresso(snapshot)
        onActiveChanged: {
            if (playback.active) {
                root.catalogController.set_playback_active(true);
                focusTaker.restart();
            } else {
                playbackEnded.restart();
                root.closed();
            }
        }
    }

    // The rows that the progress held during playback changes, the recommendations among them, are rebuilt in a
    // turn of their own, after the one that shows again the page that the player covered.
    // Before the focused control, which would take Space as a press: Space pauses wherever the focus is in the
    // player, and Enter presses the control. The TV menu and dialogs above the player keep Space for their buttons.
    Shortcut {
        enabled: root.activeFocus
        sequence: "Space"

        onActivated: {
            idle.restart();
            playback.toggle_pause();
        }
    }

    Deferred {
        id: playbackEnded

        onTriggered: root.catalogController.set_playback_active(playback.active)
    }

    Deferred {
        id: focusTaker

        onTriggered: if (playback.error === "") surface.forceActiveFocus()
    }

    Timer {
        id: idle

        interval: 3000
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.letterbox
    }

    VideoItem {
        id: video

        objectName: "video"
        anchors.fill: parent
    }

    // Hides the last frame of whatever played before.
    Rectangle {
        anchors.fill: parent
        color: Theme.letterbox
        visible: !playback.started || playback.casting
    }

    MouseArea {
        id: surface

        anchors.fill: parent
        cursorShape: root.controlsShown ? Qt.ArrowCursor : Qt.BlankCursor
        focus: true
        hoverEnabled: true

        Accessible.role: Accessible.Pane
        Accessible.name: `Reprodutor: ${playback.title}`

        onClicked: {
            forceActiveFocus();
            playback.toggle_pause();
        }
        onDoubleClicked: {
            playback.toggle_pause(); // undoes the first of the two clicks
            root.fullScreenToggleRequested();
        }
        onPositionChanged: idle.restart()
        onWheel: wheel => wheel.accepted = true
    }

    Spinner {
        anchors.centerIn: parent
        size: Theme.px(56)
        visible: playback.waiting && !playback.casting
    }

    PlayerNotice {
        objectName: "castNotice"
        anchors.centerIn: parent
        actionIcon: "stop"
        actionText: "Parar transmissão"
        heading: `Transmitindo para ${root.castController.deviceName}`
        iconName: "cast-connected"
        message: root.castController.message
        visible: playback.casting && playback.error === ""

        onTriggered: playback.stop_casting()
    }

    PlayerNotice {
        objectName: "playerError"
        anchors.centerIn: parent
        actionIcon: "retry"
        actionText: "Tentar novamente"
        heading: "Não foi possível reproduzir"
        iconName: "alert"
        message: playback.error
        urgent: true
        visible: playback.error !== ""

        onTriggered: playback.retry()
        onVisibleChanged: if (!visible && root.active) surface.forceActiveFocus()
    }

    Item {
        anchors.fill: parent
        opacity: root.controlsShown ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: Theme.slow
            }
        }

        PlayerTopBar {
            id: topBar

            width: parent.width
            castController: root.castController
            session: playback
        }

        PlayerControls {
            id: controls

            anchors.bottom: parent.bottom
            width: parent.width
            fullScreen: root.fullScreen
            session: playback

            onFullScreenToggleRequested: root.fullScreenToggleRequested()
        }
    }
}
