import QtQuick

// While running, says after each frame that the window draws that the next share of some work may be done, so that
// work spread over frames leaves each frame its share. Frames are drawn only while something changes, and none
// while the window is hidden, so it also says so a few times a second without them.
Item {
    id: root

    property bool running: false

    signal advanced

    visible: false

    Connections {
        function onFrameSwapped() {
            root.advanced();
        }

        target: root.running ? root.Window.window : null
    }

    Timer {
        interval: 250
        repeat: true
        running: root.running

        onTriggered: root.advanced()
    }
}
