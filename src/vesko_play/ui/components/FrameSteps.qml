import QtQuick

// While running, says after each frame that the window draws that the next share of some work may be done, so that
// work spread over frames leaves each frame its share. Frames are drawn only while something changes, and none
// while the window is hidden, so it also says so a few times a second without them.
Item {
    id: root

    property bool running: false
    // The first frame to begin once running draws what was made before it, so only the ones after it say so.
    property bool drawing: false

    signal advanced

    visible: false
    onRunningChanged: drawing = false

    // On the GUI thread as each frame begins; the signals of a frame's end come from the render thread.
    Connections {
        function onAfterAnimating() {
            if (root.drawing)
                root.advanced();
            root.drawing = true;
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
