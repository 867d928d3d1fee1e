pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import "../../components"
import "../../theme"

// A profile's picture: one of the mascots, or a photo. It only records the choice.
Column {
    id: root

    required property var mascots
    property string name
    property string currentUrl
    property string mascotId
    property string photoUrl

    spacing: Theme.spaceMedium

    Avatar {
        anchors.horizontalCenter: parent.horizontalCenter
        address: root.photoUrl || (root.mascots.find(mascot => mascot.id === root.mascotId)?.sourceUrl ?? root.currentUrl)
        clip: true
        name: root.name
        size: Theme.px(104)

        CornerMask {
            behind: Theme.surface
            cornerRadius: Theme.px(104) / 2
        }
    }

    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 3
        spacing: Theme.px(14)

        Repeater {
            model: root.mascots

            Pressable {
                id: choice

                required property var modelData
                readonly property bool current: modelData.id === root.mascotId

                objectName: `mascot:${modelData.id}`
                width: Theme.px(50)
                height: width
                scale: lit ? 1.08 : 1
                text: `${modelData.name}, ${modelData.description}`

                Accessible.role: Accessible.RadioButton
                Accessible.checked: current

                onClicked: {
                    root.photoUrl = "";
                    root.mascotId = modelData.id;
                }

                Avatar {
                    address: choice.modelData.sourceUrl
                    size: choice.width
                }

                FocusRing {
                    border.color: focused && Theme.focusVisible ? Theme.text : Theme.accent
                    focused: choice.activeFocus
                    innerRadius: choice.width / 2
                    visible: choice.current || (focused && Theme.focusVisible)
                }
            }
        }
    }

    ActionButton {
        objectName: "choosePhotoButton"
        anchors.horizontalCenter: parent.horizontalCenter
        flat: true
        iconName: "photo"
        text: "Usar uma foto"

        onClicked: photoDialog.open()
    }

    FileDialog {
        id: photoDialog

        nameFilters: ["Imagens (*.png *.jpeg *.PNG *.JPEG)"]
        title: "Escolher foto do perfil"

        onAccepted: {
            root.mascotId = "";
            root.photoUrl = String(selectedFile);
        }
    }
}
