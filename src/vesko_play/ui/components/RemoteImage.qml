import QtQuick
import "../theme"

// A picture that loads in the background, decoded no larger than it is shown, and fades in.
Image {
    // Decoding sizes go up in steps, so that resizing the window seldom loads the picture again.
    readonly property int step: Theme.px(96)
    readonly property bool ready: status === Image.Ready
    property string address

    asynchronous: true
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
