import QtQuick
import QtQuick.Layouts
import "../../components"
import "../../theme"

// The panel that the forms share: heading, fields, what is going on, and the buttons.
FocusScope {
    id: root

    property string title
    property string subtitle
    property string submitText
    property int panelWidth: Theme.px(520)
    // The form's own request is under way: it can be neither changed nor left.
    property bool busy: false
    // Some list is loading, and the controller would ignore the form.
    property bool blocked: false
    property alias progress: status.progress
    property alias error: status.error
    property alias extraButtons: extras.data
    default property alias fields: body.data

    signal submitted
    signal dismissed

    function submit() {
        if (!busy && !blocked) {
            submitted();
        }
    }

    focus: true

    Keys.onEscapePressed: {
        if (!busy) {
            dismissed();
        }
    }

    data: ScrollPage {
        anchors.fill: parent
        spacing: 0

        Item {
            width: root.width
            height: Math.max(root.height - Theme.gutter, panel.y + panel.height)

            Rectangle {
                id: panel

                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(Theme.spaceMedium, Math.round((root.height - height) / 2))
                width: root.panelWidth
                height: column.implicitHeight + 2 * column.y
                border.color: Theme.outline
                color: Theme.surface
                radius: Theme.radiusLarge

                ColumnLayout {
                    id: column

                    x: Theme.px(32)
                    y: Theme.px(28)
                    width: panel.width - 2 * x
                    spacing: Theme.px(18)

                    ColumnLayout {
                        spacing: Theme.spaceTiny

                        AppText {
                            Layout.fillWidth: true
                            font.pixelSize: Theme.px(24)
                            font.weight: Font.Bold
                            text: root.title
                        }

                        AppText {
                            Layout.fillWidth: true
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSmall
                            text: root.subtitle
                            wrapMode: Text.Wrap
                        }
                    }

                    ColumnLayout {
                        id: body

                        opacity: root.busy ? Theme.disabledOpacity : 1
                        spacing: Theme.px(14)
                    }

                    StatusLine {
                        id: status
                    }

                    RowLayout {
                        enabled: !root.busy
                        spacing: Theme.px(12)

                        Row {
                            id: extras
                        }

                        Item {
                            Layout.fillWidth: true
                        }

                        ActionButton {
                            objectName: "backButton"
                            text: "Voltar"

                            onClicked: root.dismissed()
                        }

                        ActionButton {
                            objectName: "submitButton"
                            enabled: !root.blocked
                            primary: true
                            text: root.submitText

                            onClicked: root.submit()
                        }
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    visible: root.busy
                }
            }
        }
    }
}
