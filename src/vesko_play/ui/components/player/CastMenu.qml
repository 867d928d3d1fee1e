pragma ComponentBehavior: Bound
import QtQuick
import Vesko.View
import ".."
import "../../theme"

// The TVs of the local network. It looks for them when it opens, and closes once one takes over.
AppPopup {
    id: root

    required property PlaybackSession session
    required property var castController
    readonly property bool busy: castController.busy
    readonly property bool casting: session.casting
    readonly property bool playerOpen: session.active

    objectName: "castMenu"
    padding: Theme.spaceMedium
    width: Theme.px(340)

    onCastingChanged: close()
    onPlayerOpenChanged: close()
    onOpened: if (devices.count === 0) castController.discover()

    Column {
        width: parent.width
        spacing: Theme.spaceSmall

        AppText {
            font.weight: Font.DemiBold
            text: "Transmitir para a TV"
        }

        ListView {
            id: devices

            width: parent.width
            height: Math.min(contentHeight, 5 * Theme.controlHeight)
            clip: true
            enabled: !root.busy
            model: root.castController.devices
            visible: !root.casting

            delegate: Pressable {
                id: device

                required property var modelData

                objectName: "castDevice"
                width: devices.width
                height: Theme.controlHeight
                horizontalPadding: Theme.spaceMedium
                text: modelData.name

                onClicked: root.session.cast_to(modelData.id)

                background: Rectangle {
                    color: device.lit ? Theme.veilStrong : "transparent"
                    radius: Theme.radius
                }

                contentItem: AppText {
                    text: device.text
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        AppText {
            objectName: "castMessage"
            width: parent.width
            color: Theme.textSoft
            font.pixelSize: Theme.fontSmall
            text: root.castController.message || root.castController.deviceName
            visible: text !== ""
            wrapMode: Text.Wrap
        }

        ActionButton {
            objectName: "castAction"
            width: parent.width
            busy: root.busy
            focus: true
            iconName: root.casting ? "stop" : "retry"
            text: root.casting ? "Parar transmissão" : "Buscar novamente"

            onClicked: root.casting ? root.session.stop_casting() : root.castController.discover()
        }
    }
}
