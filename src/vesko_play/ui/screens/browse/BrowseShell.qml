pragma ComponentBehavior: Bound
import QtQuick
import "../../components"
import "../../theme"
import "../details"
import "../settings"

// The open catalogue: the navigation rail, the current section, and the details pages stacked above it.
FocusArea {
    id: root

    required property Library library
    required property var updates
    property string section: "home"

    function showSection(name: string) {
        stack.clear();
        section = name;
        stack.forceActiveFocus();
        // The page keeps the focus where it was last, which may be a result or nothing: the cursor goes back to
        // the field whenever the search is asked for.
        if (name === "search") {
            (searchSection.item as SearchPage).findAgain();
        }
    }

    function goBack() {
        if (!stack.pop()) {
            rail.focusCurrent();
        }
    }

    objectName: "browseShell"
    focus: true

    Keys.onEscapePressed: goBack()

    Connections {
        function onDetailsRequested(tile, autoPlay) {
            stack.push(tile.contentType === "Série" ? seriesDetails : movieDetails, { subject: tile, autoPlay });
        }

        function onNoticed(message: string) {
            toast.show(message);
        }

        function onUnlockRequested(proceed) {
            unlock.ask(proceed);
        }

        target: root.library
    }

    // Here rather than on the settings page, which may be left before the stores are erased.
    Connections {
        function onResetDeDadosConcluido(erased: bool, message: string) {
            toast.show(message);
        }

        target: root.library.catalog
    }

    Shortcut {
        enabled: root.visible
        sequence: "Ctrl+F"

        onActivated: root.showSection("search")
    }

    TapHandler {
        acceptedButtons: Qt.BackButton

        onTapped: root.goBack()
    }

    NavRail {
        id: rail

        height: root.height
        current: root.section
        profile: root.library.profile
        updateAvailable: root.updates.updateAvailable

        onChosen: name => root.showSection(name)
        onProfileClicked: root.library.leaveRequested()
    }

    PageStack {
        id: stack

        x: rail.width
        width: root.width - rail.width
        height: root.height
        clip: true
        focus: true

        FocusScope {
            anchors.fill: parent
            focus: true

            Section {
                current: root.section === "home"

                page: HomePage {
                    library: root.library
                }
            }

            Section {
                id: searchSection

                // Light, and typed into at once: no key may come before its field.
                asynchronous: false
                current: root.section === "search"

                page: SearchPage {
                    library: root.library
                }
            }

            Section {
                current: root.section === "movies"

                page: MoviesPage {
                    current: root.section === "movies"
                    library: root.library
                }
            }

            Section {
                current: root.section === "series"

                page: SeriesPage {
                    current: root.section === "series"
                    library: root.library
                }
            }

            Section {
                current: root.section === "channels"

                page: ChannelsPage {
                    library: root.library
                }
            }

            Section {
                current: root.section === "settings"

                page: SettingsPage {
                    library: root.library
                    updates: root.updates
                }
            }
        }
    }

    Component {
        id: movieDetails

        MovieDetails {
            library: root.library

            onDismissed: root.goBack()
        }
    }

    Component {
        id: seriesDetails

        SeriesDetails {
            library: root.library

            onDismissed: root.goBack()
        }
    }

    Toast {
        id: toast

        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.gutter
        anchors.horizontalCenter: stack.horizontalCenter
    }

    UnlockDialog {
        id: unlock

        login: root.library.login
    }
}
