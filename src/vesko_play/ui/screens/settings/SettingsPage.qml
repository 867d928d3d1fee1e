import QtQuick
import Vesko.View
import ".."
import "../../components"
import "../../theme"
import "../browse"

// The profile, its list and PIN, the account, the local data and the version.
FocusScope {
    id: root

    required property Library library
    required property var updates
    readonly property var login: library.login
    readonly property var profile: library.profile
    readonly property bool signedIn: login.contaAutenticada
    // The active profile's summary is not rebuilt when its PIN changes.
    property bool hasOwnPin: profile.adultPinConfigured === true

    objectName: "settingsPage"
    focus: true

    ProviderRequest {
        id: refresh

        login: root.login

        onSucceeded: message => root.library.noticed(message)
    }

    ScrollPage {
        id: page

        anchors.fill: parent

        Column {
            x: Math.max(Theme.gutter, Math.round((page.width - width) / 2))
            width: Math.min(Theme.px(920), page.width - 2 * Theme.gutter)
            spacing: Theme.px(12)

            AppText {
                height: Theme.px(74)
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                text: "Ajustes"
                verticalAlignment: Text.AlignVCenter

                Accessible.role: Accessible.Heading
            }

            SettingsCard {
                description: root.signedIn ? `Conectado à conta ${root.login.emailDaConta}.`
                    : root.library.hasProfile ? "Perfil salvo neste computador." : "Lista aberta sem um perfil."
                iconName: "user"
                title: root.profile.name ?? "Acesso rápido"

                ActionButton {
                    objectName: "signOutButton"
                    flat: true
                    text: "Sair da conta"
                    visible: root.signedIn

                    onClicked: root.login.sair_conta()
                }

                ActionButton {
                    objectName: "leaveProfileButton"
                    text: "Trocar de perfil"

                    onClicked: root.library.leaveRequested()
                }
            }

            SettingsCard {
                description: [
                    root.login.servidorConectado || root.library.catalog.nomeDaFonte,
                    root.profile.lastListUpdateAt ? `Atualizada em ${Wording.moment(root.profile.lastListUpdateAt)}` : ""
                ].filter(part => part).join("  •  ")
                error: refresh.error
                iconName: "live"
                progress: root.login.progresso
                title: "Sua lista"

                ActionButton {
                    objectName: "refreshListButton"
                    text: "Atualizar lista"
                    visible: root.library.hasProfile

                    onClicked: {
                        if (!root.login.carregando) {
                            refresh.run(() => root.login.atualizar_lista_ativa());
                        }
                    }
                }
            }

            SettingsCard {
                description: !root.library.adultLocked ? "O conteúdo adulto está liberado até você sair do perfil ou atualizar a lista."
                    : root.hasOwnPin ? "O conteúdo adulto está protegido pelo seu PIN."
                    : "O conteúdo adulto está protegido pelo PIN padrão."
                iconName: "lock"
                title: "Controle dos pais"
                visible: root.library.hasProfile

                ActionButton {
                    objectName: "lockAdultButton"
                    flat: true
                    text: "Bloquear"
                    visible: !root.library.adultLocked

                    onClicked: root.login.bloquear_conteudo_adulto()
                }

                ActionButton {
                    objectName: "removePinButton"
                    flat: true
                    text: "Remover PIN"
                    visible: root.hasOwnPin

                    onClicked: pinDialog.ask(true)
                }

                ActionButton {
                    objectName: "changePinButton"
                    text: root.hasOwnPin ? "Alterar PIN" : "Criar seu PIN"

                    onClicked: pinDialog.ask(false)
                }
            }

            SettingsCard {
                description: "Apague os favoritos e o histórico desta lista. Os outros perfis não mudam."
                iconName: "trash"
                title: "Favoritos e histórico"

                ActionButton {
                    objectName: "resetDataButton"
                    destructive: true
                    text: "Apagar dados"

                    onClicked: reset.open()
                }
            }

            SettingsCard {
                objectName: "versionCard"
                description: root.updates.statusMessage
                    + (root.updates.updateAvailable ? `\nSHA-256: ${root.updates.checksum}` : "")
                iconName: root.updates.updateAvailable ? "download" : "info"
                title: `Vesko Play ${root.updates.currentVersion}`

                ActionButton {
                    objectName: "updateButton"
                    busy: root.updates.checking
                    primary: root.updates.updateAvailable
                    text: primary ? `Baixar ${root.updates.latestVersion}` : "Procurar atualização"

                    onClicked: primary ? Cards.open_link(root.updates.downloadUrl) : root.updates.refresh()
                }
            }
        }
    }

    PinDialog {
        id: pinDialog

        hasOwnPin: root.hasOwnPin
        login: root.login

        onDone: notice => {
            root.hasOwnPin = !removing;
            root.library.noticed(notice);
        }
    }

    ConfirmDialog {
        id: reset

        objectName: "resetDialog"
        confirmText: "Apagar"
        message: "Isso não pode ser desfeito."
            + (root.signedIn ? " Este perfil é da sua conta: os dados serão apagados em todos os seus computadores." : "")
        title: "Apagar favoritos e histórico?"

        onConfirmed: root.library.catalog.resetar_dados_locais()
    }
}
