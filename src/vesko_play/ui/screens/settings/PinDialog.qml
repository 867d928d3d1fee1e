import QtQuick
import QtQuick.Layouts
import "../../components"
import "../../theme"

// Changes the profile's parental PIN or, when `removing`, goes back to the default one.
AppDialog {
    id: root

    required property var login
    required property bool hasOwnPin
    property bool removing: false

    signal done(string notice)

    function ask(toRemove: bool) {
        removing = toRemove;
        current.text = "";
        fresh.text = "";
        confirmation.text = "";
        status.error = "";
        open();
        current.forceActiveFocus();
    }

    function submit() {
        if (!removing && !fresh.complete) {
            status.error = "O novo PIN precisa ter quatro dígitos.";
        } else if (!removing && fresh.text !== confirmation.text) {
            status.error = "A confirmação não é igual ao novo PIN.";
        } else if (removing ? login.remover_pin_adulto(current.text)
                            : login.alterar_pin_adulto(current.text, fresh.text, confirmation.text)) {
            close();
            done(removing ? "PIN removido. O PIN padrão voltou a valer." : "PIN alterado.");
        } else {
            status.error = "Não foi possível salvar. Confira o PIN atual.";
            current.text = "";
            current.forceActiveFocus();
        }
    }

    objectName: "pinDialog"
    // "Digite-o" with the hyphen that no line breaks at, which the interface's type has.
    message: removing ? "O conteúdo adulto continuará protegido pelo PIN padrão."
        : hasOwnPin ? "Digite o PIN atual e escolha um novo, de quatro dígitos."
        : "Este perfil ainda usa o PIN padrão (de fábrica, 0000). Digite\u2011o como PIN atual e escolha o seu."
    title: removing ? "Remover PIN" : hasOwnPin ? "Alterar PIN" : "Criar seu PIN"

    buttons: [
        ActionButton {
            objectName: "cancelButton"
            text: "Cancelar"

            onClicked: root.close()
        },
        ActionButton {
            objectName: "confirmButton"
            primary: true
            text: root.removing ? "Remover" : "Salvar"

            onClicked: root.submit()
        }
    ]

    RowLayout {
        spacing: Theme.px(12)

        PinField {
            id: current

            objectName: "currentPinField"
            label: "PIN atual"

            onAccepted: root.submit()
        }

        PinField {
            id: fresh

            objectName: "newPinField"
            label: "Novo PIN"
            visible: !root.removing

            onAccepted: root.submit()
        }

        PinField {
            id: confirmation

            objectName: "confirmPinField"
            label: "Confirmação"
            visible: !root.removing

            onAccepted: root.submit()
        }
    }

    StatusLine {
        id: status
    }
}
