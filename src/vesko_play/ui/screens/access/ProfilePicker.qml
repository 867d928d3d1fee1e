pragma ComponentBehavior: Bound
import QtQuick
import ".."
import "../../components"
import "../../theme"

// The six profiles, of this computer or of the account.
FocusScope {
    id: root

    required property var login
    property var profiles: login.carregar_perfis()
    property int revision: 0
    property bool editing: false
    property string openingId
    // The name of the profile or button that takes the focus, in place of the first profile.
    property string returnTo
    readonly property bool signedIn: login.contaAutenticada
    // A remembered session that its server has not confirmed: the account's profiles are not known yet, and
    // the controller lists none.
    readonly property bool awaitingAccount: login.sessaoContaSalva && !signedIn
    // Signed in, but the account's server has not listed its profiles: the controller lists only those that
    // this computer knew, and no slot for a new one.
    readonly property bool accountListPending: login.perfisDaContaPendentes
    readonly property bool restoring: login.conectandoConta && (!signedIn || accountListPending)
    readonly property bool accountUnreached: (awaitingAccount || accountListPending) && !restoring
    readonly property bool noAccountProfileYet: awaitingAccount || (accountListPending && !anyProfile)
    // For a picker made after the failed restore was reported.
    readonly property string accountUnreachable: "Não foi possível acessar o serviço de contas. Verifique sua conexão com a internet e tente novamente."
    readonly property bool busy: request.waiting || restoring
    readonly property bool anyProfile: profiles.some(profile => profile.configured)
    // A slot is withheld while the account's server has not said whether it holds a profile there.
    readonly property var offered: profiles.filter(profile => profile.available !== false)

    signal opened
    signal editRequested(string profileId)
    signal quickAccessRequested
    signal signInRequested

    function choose(profile) {
        if (busy) {
            return;
        }
        if (editing || !profile.configured) {
            editRequested(profile.id);
        } else {
            openingId = profile.id;
            request.run(() => login.conectar_perfil(profile.id));
        }
    }

    objectName: "profilePicker"
    focus: true

    Keys.onEscapePressed: editing = false
    Component.onCompleted: {
        // The account's profiles may have changed on its server since the picker was last on show.
        login.atualizar_perfis_conta();
        const button = [signInButton, quickAccessButton].find(button => button.objectName === returnTo);
        const tile = tiles.itemAt(offered.findIndex(profile => `profile:${profile.id}` === returnTo));
        const back = button?.visible ? button : tile;
        if (back) {
            back.focus = true;
        }
    }

    ProviderRequest {
        id: request

        login: root.login

        onSucceeded: root.opened()
    }

    Connections {
        function onLoginContaConcluido(ok: bool, message: string) {
            request.error = ok ? "" : message;
        }

        function onPerfisAlterados() {
            root.profiles = root.login.carregar_perfis();
            root.revision++;
        }

        target: root.login
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.gutter
        y: Theme.px(24)
        enabled: !root.busy
        spacing: Theme.spaceSmall

        AppText {
            objectName: "accountEmail"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Theme.px(320))
            color: Theme.textSoft
            font.pixelSize: Theme.fontSmall
            rightPadding: Theme.spaceSmall
            text: root.login.emailDaConta
        }

        ActionButton {
            id: signInButton

            objectName: root.signedIn ? "signOutButton" : "signInButton"
            iconName: root.signedIn ? "sign-out" : "user"
            text: root.signedIn ? "Sair da conta" : "Entrar na conta"

            onClicked: root.signedIn ? root.login.sair_conta() : root.signInRequested()
        }
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: Theme.px(20)
        width: root.width - 2 * Theme.gutter

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            font.letterSpacing: -Theme.scale
            font.pixelSize: Theme.px(40)
            font.weight: Font.Bold
            text: root.noAccountProfileYet ? "Perfis da sua conta"
                : root.editing ? "Gerenciar perfis" : root.anyProfile ? "Quem vai assistir?" : "Boas-vindas ao Vesko Play"
        }

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            bottomPadding: Theme.px(44)
            color: Theme.textSoft
            text: root.noAccountProfileYet ? "Eles aparecem aqui assim que a sua conta responder."
                : root.editing ? "Escolha o perfil que deseja alterar."
                : root.anyProfile ? "Cada perfil tem seus próprios favoritos e histórico."
                : root.signedIn ? "Crie um perfil para assistir à lista da sua conta."
                : "Crie um perfil com a lista do seu provedor para começar."
            topPadding: Theme.px(10)
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            // What this computer knew of the account's profiles waits for its server's word on them.
            enabled: !root.restoring
            spacing: Theme.px(28)

            Repeater {
                id: tiles

                model: root.offered.length

                ProfileTile {
                    required property int index

                    editing: root.editing
                    focus: index === 0
                    opening: request.waiting && root.openingId === profile.id
                    // A tile that goes as the list shrinks reads its index once more before it does.
                    profile: root.offered[index] ?? ({})
                    revision: root.revision

                    onClicked: root.choose(profile)
                }
            }
        }

        Item {
            width: parent.width
            height: Theme.px(76)

            StatusLine {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                error: request.error || (root.accountUnreached ? root.accountUnreachable : "")
                progress: !root.restoring ? request.progress
                    : root.signedIn ? "Carregando os perfis da sua conta..." : "Entrando na sua conta..."
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            height: Theme.controlHeight
            enabled: !root.busy
            spacing: Theme.px(12)

            ActionButton {
                objectName: "restoreSessionButton"
                focus: root.noAccountProfileYet
                iconName: "retry"
                primary: true
                text: "Tentar de novo"
                visible: root.awaitingAccount || root.accountListPending

                onClicked: {
                    request.error = "";
                    root.login.restaurar_conta();
                }
            }

            ActionButton {
                objectName: "leaveAccountButton"
                iconName: "sign-out"
                text: "Sair da conta"
                visible: root.awaitingAccount

                onClicked: {
                    // What the account's server failed to answer is no matter once the account is left.
                    request.error = "";
                    root.login.sair_conta();
                }
            }

            ActionButton {
                objectName: "manageProfilesButton"
                iconName: root.editing ? "check" : "edit"
                primary: root.editing
                text: root.editing ? "Concluir" : "Gerenciar perfis"
                visible: root.anyProfile || root.editing

                onClicked: root.editing = !root.editing
            }

            ActionButton {
                id: quickAccessButton

                objectName: "quickAccessButton"
                iconName: "bolt"
                text: "Acesso rápido"
                visible: !root.signedIn && !root.editing

                onClicked: root.quickAccessRequested()
            }
        }
    }
}
