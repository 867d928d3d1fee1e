import QtQuick
import QtQuick.Layouts
import "../../components"

// Signs in to the account that carries profiles, favourites and progress between computers.
FormPage {
    id: root

    required property var login

    objectName: "accountForm"
    blocked: login.carregando
    busy: login.conectandoConta
    progress: busy ? "Entrando na sua conta..." : login.progresso
    submitText: "Entrar"
    subtitle: "Seus perfis, favoritos e histórico em todos os seus computadores."
    title: "Entrar na conta"

    onSubmitted: {
        error = "";
        login.entrar_conta(email.text, password.text, remember.checked);
    }

    Connections {
        function onLoginContaConcluido(ok: bool, message: string) {
            if (ok) {
                root.dismissed();
            } else {
                root.error = message;
            }
        }

        target: root.login
    }

    Field {
        id: email

        objectName: "emailField"
        Layout.fillWidth: true
        focus: true
        label: "E-mail"
        placeholder: "voce@exemplo.com"

        onAccepted: root.submit()
    }

    Field {
        id: password

        objectName: "passwordField"
        Layout.fillWidth: true
        label: "Senha"
        secret: true

        onAccepted: root.submit()
    }

    CheckOption {
        id: remember

        objectName: "rememberOption"
        checked: true
        text: "Manter conectado neste computador"
    }
}
