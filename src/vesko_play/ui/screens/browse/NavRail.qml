pragma ComponentBehavior: Bound
import QtQuick
import Vesko.View
import "../../components"
import "../../theme"

// The strip at the left: the profile, the sections and the settings. The focus comes into it on the section on
// show, wherever it was left in the strip, by an arrow or by Tab.
FocusScope {
    id: root

    required property string current
    required property var profile
    property bool updateAvailable: false

    signal chosen(string name)
    signal profileClicked

    function currentButton(): Item {
        return { home, search, movies, series, channels, settings }[current];
    }

    function focusCurrent() {
        currentButton().forceActiveFocus();
    }

    // Where the focus comes back into the strip, once it has left.
    function holdCurrent() {
        if (!activeFocus) {
            currentButton().focus = true;
        }
    }

    objectName: "navRail"
    width: Theme.px(88)

    onActiveFocusChanged: holdCurrent()
    onCurrentChanged: holdCurrent()
    Component.onCompleted: {
        holdCurrent();
        KeyboardNavigation.enter_at_held_focus(root);
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Pressable {
        id: profileButton

        objectName: "switchProfileButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.px(20)
        width: Theme.px(42)
        height: width
        scale: lit ? 1.08 : 1
        text: "Trocar de perfil"

        onClicked: root.profileClicked()

        Avatar {
            address: root.profile.avatarUrl ?? ""
            name: root.profile.name ?? ""
            size: profileButton.width
        }

        FocusRing {
            focused: profileButton.activeFocus
            innerRadius: profileButton.width / 2
            visible: profileButton.lit
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: Theme.px(6)

        NavButton {
            id: home

            iconName: "home"
            rail: root
            section: "home"
            text: "Início"
        }

        NavButton {
            id: search

            iconName: "search"
            rail: root
            section: "search"
            text: "Buscar"
        }

        NavButton {
            id: movies

            iconName: "film"
            rail: root
            section: "movies"
            text: "Filmes"
        }

        NavButton {
            id: series

            iconName: "series"
            rail: root
            section: "series"
            text: "Séries"
        }

        NavButton {
            id: channels

            iconName: "live"
            rail: root
            section: "channels"
            text: "Ao vivo"
        }
    }

    NavButton {
        id: settings

        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.px(12)
        anchors.horizontalCenter: parent.horizontalCenter
        flagged: root.updateAvailable
        iconName: "settings"
        rail: root
        section: "settings"
        text: "Ajustes"
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.veil
    }
}
