import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import "../../components"
import "../../theme"

// The address of a list: an Xtream server with its credentials, or an M3U playlist.
ColumnLayout {
    id: root

    property string type: "xtream"
    property alias server: serverField.text
    property alias username: usernameField.text
    property alias password: passwordField.text
    property alias origin: originField.text

    signal accepted

    function fill(access) {
        type = access.type === "m3u" ? "m3u" : "xtream";
        server = access.server ?? "";
        username = access.username ?? "";
        password = access.password ?? "";
        origin = access.origin ?? "";
    }

    function focusFirst() {
        (type === "m3u" ? originField : serverField).forceActiveFocus();
    }

    spacing: Theme.px(14)

    Row {
        spacing: Theme.spaceSmall

        Chip {
            objectName: "xtreamChip"
            current: root.type === "xtream"
            text: "Xtream Codes"

            onClicked: root.type = "xtream"
        }

        Chip {
            objectName: "m3uChip"
            current: root.type === "m3u"
            text: "Lista M3U"

            onClicked: root.type = "m3u"
        }
    }

    Field {
        id: serverField

        objectName: "serverField"
        Layout.fillWidth: true
        label: "Servidor"
        placeholder: "http://servidor.exemplo:8080"
        visible: root.type === "xtream"

        onAccepted: root.accepted()
    }

    RowLayout {
        spacing: Theme.px(12)
        visible: root.type === "xtream"

        Field {
            id: usernameField

            objectName: "usernameField"
            Layout.fillWidth: true
            label: "Usuário"

            onAccepted: root.accepted()
        }

        Field {
            id: passwordField

            objectName: "passwordField"
            Layout.fillWidth: true
            label: "Senha"
            secret: true

            onAccepted: root.accepted()
        }
    }

    Field {
        id: originField

        objectName: "originField"
        Layout.fillWidth: true
        label: "Endereço ou arquivo da lista"
        placeholder: "https://provedor.exemplo/lista.m3u"
        visible: root.type === "m3u"

        onAccepted: root.accepted()
    }

    // As tall as the row that it replaces, so that the form keeps still when the type changes.
    Item {
        Layout.fillWidth: true
        implicitHeight: usernameField.implicitHeight
        visible: root.type === "m3u"

        ActionButton {
            objectName: "choosePlaylistButton"
            iconName: "folder"
            text: "Escolher arquivo"

            onClicked: playlistDialog.open()
        }
    }

    FileDialog {
        id: playlistDialog

        nameFilters: ["Listas M3U (*.m3u *.m3u8 *.M3U *.M3U8)"]
        title: "Escolher lista M3U"

        onAccepted: root.origin = String(selectedFile)
    }
}
