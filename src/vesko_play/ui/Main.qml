pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vesko.View
import "components"
import "screens"
import "screens/access"
import "screens/browse"
import "theme"

// The window: the way in while no list is open, then the catalogue, with the player above both.
ApplicationWindow {
    id: root

    required property var loginController
    required property var catalogController
    required property var updateController
    required property var windowController
    required property var castController
    required property url veskoLogoUrl

    property bool browsing: false
    // The profile of the list last left, on which the picker then has the focus.
    property string profileLeft
    property bool maximizedBeforeFullScreen: false
    readonly property bool fullScreen: visibility === Window.FullScreen

    function leaveCatalog() {
        player.close();
        const profile = loginController.perfilAtivo.id;
        profileLeft = profile ? `profile:${profile}` : "quickAccessButton";
        browsing = false;
        loginController.bloquear_conteudo_adulto();
        // What the scene graph keeps for the pictures and texts drawn would otherwise grow with every visit
        // of a catalogue: the next one makes its own.
        releaseResources();
    }

    function toggleFullScreen() {
        if (!fullScreen) {
            maximizedBeforeFullScreen = visibility === Window.Maximized;
            showFullScreen();
        } else if (maximizedBeforeFullScreen) {
            windowController.maximize_on_current_screen(root);
        } else {
            showNormal();
        }
    }

    objectName: "mainWindow"
    width: 1280
    height: 760
    color: Theme.background
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSmall
    title: "Vesko Play"
    palette.toolTipBase: Theme.surfaceRaised
    palette.toolTipText: Theme.text

    Component.onCompleted: {
        Theme.windowSize = Qt.binding(() => Qt.size(root.width, root.height));
        Theme.focusVisible = Qt.binding(() => KeyboardNavigation.active);
        windowController.fit_initial_window(root);
        show();
        loginController.restaurar_conta();
    }
    onClosing: player.saveProgress()

    Connections {
        // The list is cleared when its profile is removed or the account changes.
        function onCatalogoAlterado() {
            if (root.browsing && !root.catalogController.possuiCatalogo) {
                root.leaveCatalog();
            }
        }

        // Also over the player, whose saves are the likeliest to fail.
        function onBibliotecaNaoSalva(message: string) {
            unsaved.show(message);
        }

        target: root.catalogController
    }

    Connections {
        function onSessaoContaEncerrada(reason: string) {
            // The account's list has closed by itself; a list of this computer stays open. The account form
            // says why by itself.
            if (!(screen.item as AccessFlow)?.signingIn) {
                sessionEnded.message = reason;
                sessionEnded.open();
            }
        }

        target: root.loginController
    }

    Shortcut {
        sequence: "F11"

        onActivated: root.toggleFullScreen()
    }

    Slot {
        id: screen

        anchors.fill: parent
        // The catalogue takes long to build; the picker stays on show meanwhile. The component follows
        // `asynchronous` rather than `browsing`, so that the slot knows how to build it when it changes.
        asynchronous: root.browsing
        component: asynchronous ? catalog : access
        focus: !player.active
        visible: !player.active
    }

    Component {
        id: access

        AccessFlow {
            covers: root.catalogController.capasPerfis
            login: root.loginController
            logoUrl: root.veskoLogoUrl
            returnTo: root.profileLeft

            onOpened: root.browsing = true
        }
    }

    Component {
        id: catalog

        BrowseShell {
            updates: root.updateController

            library: Library {
                catalog: root.catalogController
                login: root.loginController
                playerScreen: player
                profile: root.loginController.perfilAtivo

                onLeaveRequested: root.leaveCatalog()
            }
        }
    }

    PlayerScreen {
        id: player

        anchors.fill: parent
        castController: root.castController
        catalogController: root.catalogController
        fullScreen: root.fullScreen
        loginController: root.loginController

        onClosed: {
            if (root.fullScreen) {
                root.toggleFullScreen();
            }
            screen.forceActiveFocus();
        }
        onFullScreenToggleRequested: root.toggleFullScreen()
        onSearchRequested: (screen.item as BrowseShell)?.showSection("search")
    }

    Toast {
        id: unsaved

        objectName: "unsavedNotice"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.px(190) // clear of the player's controls
        anchors.horizontalCenter: parent.horizontalCenter
    }

    AppDialog {
        id: sessionEnded

        objectName: "sessionEndedDialog"
        title: "Sua sessão foi encerrada"

        buttons: ActionButton {
            objectName: "confirmButton"
            focus: true
            primary: true
            text: "Entendi"

            onClicked: sessionEnded.close()
        }
    }
}
