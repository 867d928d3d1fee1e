import QtQuick
import "../../components"

// Asks for the parental PIN before an adult category opens.
AppDialog {
    id: root

    required property var login
    property var proceed

    function ask(onceUnlocked) {
        proceed = onceUnlocked;
        pin.text = "";
        status.error = "";
        open();
        pin.forceActiveFocus();
    }

    function submit() {
        const unlocked = login.desbloquear_conteudo_adulto(pin.text);
        pin.text = "";
        if (unlocked) {
            const next = proceed;
            close();
            next();
        } else {
            status.error = "PIN incorreto. Tente novamente.";
            pin.forceActiveFocus();
        }
    }

    objectName: "unlockDialog"
    message: "Digite o PIN de quatro dígitos deste perfil. Se ele nunca foi alterado, vale o PIN padrão."
    title: "Conteúdo adulto"

    buttons: [
        ActionButton {
            objectName: "cancelButton"
            text: "Cancelar"

            onClicked: root.close()
        },
        ActionButton {
            objectName: "confirmButton"
            enabled: pin.complete
            primary: true
            text: "Desbloquear"

            onClicked: root.submit()
        }
    ]

    PinField {
        id: pin

        objectName: "pinField"
        label: "PIN"

        onAccepted: root.submit()
    }

    StatusLine {
        id: status
    }
}
