import QtQuick
import "../theme"

// A profile's round picture, or the first letter of its name.
Rectangle {
    id: root

    property string address
    property string name
    property int size: Theme.px(40)

    implicitWidth: size
    implicitHeight: size
    color: picture.status === Image.Ready ? "transparent" : Qt.tint(Theme.accentDeep, Theme.faded(Theme.accent, 0.4))
    radius: size / 2

    AppText {
        anchors.centerIn: parent
        font.pixelSize: root.size * 0.42
        font.weight: Font.Bold
        text: (Array.from(root.name.trim())[0] ?? "").toUpperCase()
        visible: picture.status !== Image.Ready

        Accessible.ignored: true
    }

    Icon {
        anchors.centerIn: parent
        name: "user"
        size: root.size / 2
        visible: root.name.trim() === "" && picture.status !== Image.Ready
    }

    Image {
        id: picture

        anchors.fill: parent
        asynchronous: true
        autoTransform: true
        // A profile's file keeps its name when the picture changes.
        cache: false
        fillMode: Image.PreserveAspectCrop
        source: root.address
        sourceSize.width: root.size * 2
    }
}
