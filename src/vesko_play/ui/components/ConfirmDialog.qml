import QtQuick

// Asks before something that cannot be undone. The focus starts on the safe answer.
AppDialog {
    id: root

    property alias confirmText: confirm.text

    signal confirmed

    buttons: [
        ActionButton {
            id: cancel

            objectName: "cancelButton"
            text: "Cancelar"

            onClicked: root.close()
        },
        ActionButton {
            id: confirm

            objectName: "confirmButton"
            primary: true

            onClicked: {
                root.close();
                root.confirmed();
            }
        }
    ]

    onAboutToShow: cancel.forceActiveFocus()
}
