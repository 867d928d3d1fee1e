import QtQuick
import ".."
import "../../components"

// Opens a list without giving it a profile.
FormPage {
    id: root

    required property var login

    signal opened

    function connectList() {
        if (access.type === "m3u") {
            login.validar_m3u(access.origin, remember.checked);
        } else {
            login.validar_xtream(access.server, access.username, access.password, remember.checked);
        }
    }

    objectName: "quickAccessForm"
    blocked: login.carregando
    busy: request.waiting
    error: request.error
    progress: login.progresso
    submitText: "Conectar"
    subtitle: "Abra uma lista sem criar um perfil."
    title: "Acesso rápido"

    Component.onCompleted: {
        const saved = login.carregar_acesso_salvo();
        access.fill(saved);
        remember.checked = !!saved.type;
        access.focusFirst();
    }
    onSubmitted: request.run(connectList)

    ProviderRequest {
        id: request

        login: root.login

        onSucceeded: root.opened()
    }

    AccessFields {
        id: access

        onAccepted: root.submit()
    }

    CheckOption {
        id: remember

        objectName: "rememberOption"
        text: "Lembrar este acesso"
    }
}
