import QtQuick
import "../theme"

// Text in the interface's typeface. It is never read as markup, so it is safe for whatever a provider sends.
Text {
    color: Theme.text
    elide: Text.ElideRight
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontBody
    textFormat: Text.PlainText

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
