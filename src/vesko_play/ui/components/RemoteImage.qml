import QtQuick
import "../theme"

// A picture that loads in the background, decoded no larger than it is shown, and fades in.
Image {
    // Decoding sizes go up in steps, so that resizing the window seldom loads the picture again.
    readonly property int step: Theme.px(96)
    readonly property bool ready: status === Image.Ready
    property string address

    asynchronous: true
    // With the engine's cache, every different cover that a long grid had shown stayed about 3 KiB in memory, and
    // did not level off after 15,000 of them. Pictures come back from the disk cache.
    cache: false
    fillMode: Image.PreserveAspectCrop
    opacity: ready ? 1 : 0
    source: width > 0 && height > 0 ? address : ""
    sourceSize.width: Math.ceil(width / step) * step

    Behavior on opacity {
        NumberAnimation {
            duration: Theme.fast
        }
    }
}
