import QtQuick
import QtQuick.Layouts
import ".."
import "../../components"
import "../../theme"

// Creates or edits a profile. An account's profiles have only a name and a picture: the list is the account's.
FormPage {
    id: root

    required property var login
    required property string profileId
    property var saved: ({})
    readonly property bool existing: !!saved.type
    readonly property bool ofAccount: login.contaAutenticada

    signal opened

    function savePicture(): bool {
        if (picture.photoUrl) {
            return login.salvar_foto_perfil(profileId, picture.photoUrl) !== "";
        }
        const unchanged = !picture.mascotId || (existing && picture.mascotId === saved.mascotId);
        return unchanged || login.salvar_mascote_perfil(profileId, picture.mascotId) !== "";
    }

    function saveDetails(): bool {
        return ofAccount ? login.salvar_perfil_conta(profileId, name.text)
                         : login.salvar_edicao_perfil(profileId, name.text, access.type, access.server, access.username,
                                                      access.password, access.origin);
    }

    function connectList() {
        if (access.type === "m3u") {
            login.validar_m3u_perfil(profileId, name.text, access.origin);
        } else {
            login.validar_xtream_perfil(profileId, name.text, access.server, access.username, access.password);
        }
    }

    objectName: "profileForm"
    blocked: login.carregando
    busy: request.waiting
    error: request.error
    panelWidth: Theme.px(ofAccount ? 640 : 760)
    progress: login.progresso
    submitText: existing || ofAccount ? "Salvar" : "Conectar"
    subtitle: ofAccount ? "A lista vem da sua conta. Escolha só o nome e a imagem."
                        : "Use os dados de acesso enviados pelo seu provedor."
    title: existing ? "Editar perfil" : "Novo perfil"

    extraButtons: ActionButton {
        objectName: "removeProfileButton"
        destructive: true
        enabled: !root.blocked
        flat: true
        iconName: "trash"
        text: "Excluir perfil"
        visible: root.existing

        onClicked: removal.open()
    }

    Component.onCompleted: {
        saved = login.carregar_perfil(profileId);
        if (existing) {
            name.text = saved.name ?? "";
            access.fill(saved);
            picture.currentUrl = saved.avatarUrl ?? "";
            picture.mascotId = saved.mascotId ?? "";
        } else {
            // Each slot starts with a mascot of its own.
            picture.mascotId = picture.mascots[Number(profileId.slice(-1)) - 1]?.id ?? "";
        }
    }
    onSubmitted: {
        request.error = "";
        if (existing || ofAccount) {
            if (saveDetails() && savePicture()) {
                dismissed();
            }
        } else if (savePicture()) {
            request.run(connectList);
        }
    }

    ProviderRequest {
        id: request

        login: root.login

        onSucceeded: root.opened()
    }

    // The picture stands at the left but is chosen after the fields, before the buttons below them: Tab follows
    // the order of the items, which the layout shows from right to left.
    RowLayout {
        layoutDirection: Qt.RightToLeft
        spacing: Theme.px(36)

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: Theme.px(18)

            Field {
                id: name

                objectName: "profileNameField"
                Layout.fillWidth: true
                focus: true
                label: "Nome do perfil"
                maximumLength: 32
                placeholder: "Quem vai usar este perfil?"

                onAccepted: root.submit()
            }

            AccessFields {
                id: access

                visible: !root.ofAccount

                onAccepted: root.submit()
            }
        }

        PicturePicker {
            id: picture

            Layout.alignment: Qt.AlignTop
            mascots: root.login.mascotesDisponiveis
            name: name.text
        }
    }

    ConfirmDialog {
        id: removal

        objectName: "removeProfileDialog"
        confirmText: "Excluir"
        message: root.ofAccount ? "O perfil será excluído da sua conta, em todos os computadores."
                                : "O perfil, sua imagem e os dados de acesso à lista serão apagados deste computador."
        title: `Excluir ${root.saved.name ?? "o perfil"}?`

        onConfirmed: {
            if (root.login.remover_perfil(root.profileId)) {
                root.dismissed();
            } else {
                request.error = "Não foi possível excluir o perfil. Tente novamente.";
            }
        }
    }
}
