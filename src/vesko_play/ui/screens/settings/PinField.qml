import QtQuick
import QtQuick.Layouts
import "../../components"
import "../../theme"

// Four masked digits.
Field {
    readonly property bool complete: text.length === 4

    Layout.fillWidth: true
    input.font.letterSpacing: Theme.px(8)
    input.horizontalAlignment: TextInput.AlignHCenter
    input.inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData
    revealable: false
    secret: true

    validator: RegularExpressionValidator {
        regularExpression: /[0-9]{0,4}/
    }
}
