import QtQuick
import Vesko.View
import "../../components"
import "../../theme"

// Searches films, series and channels as the user types.
FocusScope {
    id: root

    required property Library library
    readonly property var catalog: library.catalog
    readonly property string query: field.text.trim()
    readonly property bool searching: pause.running || catalog.buscaCarregando
    readonly property int shown: movies.count + series.count + channels.count
    // The shelves take new results half a row a frame, one shelf after the other: a row of cards made at once, or
    // halves of the three rows in the same frame, held the GUI thread past a frame.
    readonly property var shelves: [movies, series, channels]
    // Set with the shares, not bound to them: bound, the step of a search typed took 37 ms against 15, untraced.
    property bool revealing: false
    // Results of the words last searched for are new; those of a changed catalogue mostly hold the same cards.
    property string searched
    property string revealed
    // Enter was pressed in the field, whose results are still to come.
    property bool entering: false

    function search() {
        pause.stop();
        searched = query;
        catalog.buscar(query);
        results.contentY = 0;
        movies.rewind();
        series.rewind();
        channels.rewind();
    }

    // Enter leads to the first result, as ↓ does, once the words typed last are searched for and their results
    // shown; without results it does nothing.
    function enterResults() {
        if (pause.running) {
            search();
        }
        entering = true;
    }

    // Puts the cursor in the field with its words selected, so that what is typed next replaces them.
    function findAgain() {
        field.input.selectAll();
        field.forceActiveFocus();
    }

    objectName: "searchPage"
    focus: true

    Component.onCompleted: search()

    // Once the results are shown, and again at each frame until the first card has been made and placed: a busy
    // window may take the last share of the reveal before it draws the cards.
    FrameSteps {
        running: root.entering && !root.searching && !root.revealing

        onAdvanced: {
            if (!field.activeFocus || root.shown === 0 || KeyboardNavigation.move(root, Qt.Key_Down)) {
                root.entering = false;
            }
        }
    }

    Timer {
        id: pause

        interval: 120

        onTriggered: root.search()
    }

    Connections {
        function onCatalogoAlterado() {
            pause.restart();
        }

        function onBuscaAlterada() {
            if (root.revealed !== root.searched) {
                root.revealed = root.searched;
                root.shelves.forEach((shelf, index) => shelf.madeShare = index === 0 ? 0.5 : 0);
                root.revealing = true;
            }
        }

        target: root.catalog
    }

    FrameSteps {
        running: root.revealing

        onAdvanced: {
            const growing = root.shelves.find(shelf => shelf.madeShare < 1 && shelf.count > 0);
            if (growing) {
                growing.madeShare += 0.5;
            } else {
                root.shelves.forEach(shelf => shelf.madeShare = 1);
                root.revealing = false;
            }
        }
    }

    Field {
        id: field

        objectName: "searchField"
        x: Theme.gutter
        y: Theme.px(20)
        width: Math.min(Theme.px(640), root.width - 2 * Theme.gutter - Theme.px(230))
        focus: true
        iconName: "search"
        maximumLength: 120
        placeholder: "Buscar filmes, séries e canais"

        onAccepted: root.enterResults()
        onEdited: {
            root.entering = false;
            pause.restart();
        }
    }

    AppText {
        readonly property int total: root.catalog.totalResultadosDaBusca

        objectName: "searchTotal"
        anchors.right: parent.right
        anchors.rightMargin: Theme.gutter
        anchors.verticalCenter: field.verticalCenter
        color: Theme.textSoft
        font.pixelSize: Theme.fontSmall
        text: (total > root.shown ? `${root.shown} de ` : "") + Wording.counted(total, "resultado", "resultados")
        visible: root.shown > 0
    }

    ScrollPage {
        id: results

        y: field.y + field.height + Theme.spaceLarge
        width: root.width
        height: root.height - y

        PosterShelf {
            id: movies

            objectName: "movieResults"
            contentType: "Filme"
            library: root.library
            sourceProperty: "resultadosDaBusca"
            title: "Filmes"
        }

        PosterShelf {
            id: series

            objectName: "seriesResults"
            contentType: "Série"
            library: root.library
            sourceProperty: "resultadosDaBusca"
            title: "Séries"
        }

        ChannelShelf {
            id: channels

            objectName: "channelResults"
            contentType: "Canal"
            library: root.library
            sourceProperty: "resultadosDaBusca"
            title: "Canais"
        }
    }

    Placeholder {
        anchors.centerIn: parent
        iconName: "search"
        loading: root.searching && root.query !== ""
        message: root.query ? "Confira o nome ou tente outras palavras." : "Procure por título, gênero ou nome de canal."
        title: root.query ? `Nada encontrado para “${root.query}”` : "O que você quer assistir?"
        visible: root.shown === 0
    }
}
