import QtQuick
import "../../components"
import "../../theme"
import "../browse"

// What the pages of a film and of a series share: artwork, summary, buttons, credits and related titles.
FocusScope {
    id: root

    required property Library library
    // The tile that was opened.
    required property var subject
    // Start playing as soon as there is something to play.
    required property bool autoPlay
    readonly property var catalog: library.catalog
    property var card: library.cardOf(subject)
    property var related: []
    // The related titles on show. Their cards join a few each frame: made at once, they took more than a frame.
    property var shownRelated: []
    // The frames drawn since the page was made. The top of the page shows in the first; the related titles begin
    // to show after it, and the parts below the top that wait for `settled` are made after the second.
    property int framesShown: 0
    readonly property bool settled: framesShown >= 2
    readonly property bool revealing: !settled || shownRelated.length < related.length
    readonly property bool fetching: card.detailsLoading === true || card.metadataLoading === true
    readonly property real scrolledPastSections: page.contentY - sectionColumn.y
    property alias buttons: buttonRow.data
    property alias progress: watched.value
    property alias progressCaption: watchedCaption.text
    default property alias sections: sectionColumn.data
    readonly property int relatedPerFrame: 3

    // The provider's details of this title should be asked for.
    signal detailsWanted
    signal dismissed

    function refresh() {
        const current = library.cardOf(subject);
        // Drawn again, the same card is a new object, which would have every binding of the page evaluated anew.
        if (current.id && JSON.stringify(current) !== JSON.stringify(card)) {
            card = current;
        }
    }

    function load() {
        refresh();
        detailsWanted();
        // The names of adult titles are not sent to public services.
        if (!subject.adult) {
            catalog.enriquecer_conteudo(subject.contentId, card.title ?? "", subject.contentType);
        }
        refresh();
        related = catalog.relacionados_ao_titulo(card, subject.contentType);
        // A list that changes once all are on show is shown whole: most of its cards are on show already.
        shownRelated = revealing ? related.slice(0, shownRelated.length) : related;
    }

    function frameShown() {
        framesShown += 1;
        // Not with the parts that `settled` makes.
        if (framesShown !== 2) {
            shownRelated = related.slice(0, shownRelated.length + relatedPerFrame);
        }
    }

    function closeIfLocked() {
        if (visible && subject.adult && library.adultLocked) {
            dismissed();
        }
    }

    Component.onCompleted: fetch.restart()
    onVisibleChanged: {
        refresh();
        lockCheck.restart();
    }

    data: [
        Deferred {
            id: fetch

            onTriggered: root.load()
        },
        Deferred {
            id: lockCheck

            onTriggered: root.closeIfLocked()
        },
        FrameSteps {
            running: root.revealing

            onAdvanced: root.frameShown()
        },
        Connections {
            function onCatalogoAlterado() {
                fetch.restart();
                lockCheck.restart();
            }

            function onContinuarAssistindoAlterado() {
                root.refresh();
            }

            function onMetadadosDoConteudoAlterados(contentId: string) {
                if (contentId === root.subject.contentId) {
                    root.refresh();
                }
            }

            target: root.catalog
        },
        // A failed request for a film's details is announced by no signal.
        Timer {
            interval: 500
            repeat: true
            running: root.visible && root.card.detailsLoading === true

            onTriggered: root.refresh()
        },
        IconButton {
            objectName: "backButton"
            x: Theme.gutter
            y: Theme.px(20) - page.contentY
            z: 1
            iconName: "back"
            restColor: Theme.control
            size: Theme.px(40)
            text: "Voltar"

            onClicked: root.dismissed()
        },
        ScrollPage {
            id: page

            anchors.fill: parent

            Item {
                width: page.width
                height: Math.max(Math.round(page.height * 0.58), overview.height + Theme.px(84))

                Backdrop {
                    anchors.fill: parent
                    tile: summary.tile
                }

                Column {
                    id: overview

                    anchors.bottom: parent.bottom
                    x: Theme.gutter
                    width: Math.min(Theme.px(700), page.width * 0.64)
                    spacing: Theme.px(18)

                    TitleSummary {
                        id: summary

                        width: overview.width
                        card: root.card
                        eyebrow: root.subject.contentType
                        noSynopsis: root.fetching ? "Buscando a sinopse..." : "Sinopse não disponível."
                        synopsisLines: 12
                    }

                    Row {
                        spacing: Theme.px(12)
                        visible: watched.value > 0

                        ProgressLine {
                            id: watched

                            anchors.verticalCenter: parent.verticalCenter
                            width: Theme.px(200)
                        }

                        AppText {
                            id: watchedCaption

                            color: Theme.textSoft
                            font.pixelSize: Theme.fontCaption
                        }
                    }

                    Row {
                        spacing: Theme.px(12)

                        Row {
                            id: buttonRow

                            spacing: Theme.px(12)
                        }

                        FavoriteButton {
                            library: root.library
                            tile: summary.tile
                        }
                    }

                    Credits {
                        width: overview.width
                        card: root.card
                    }
                }
            }

            Column {
                id: sectionColumn

                width: page.width
                spacing: Theme.spaceMedium
            }

            PosterShelf {
                objectName: "relatedShelf"
                library: root.library
                source: root
                sourceProperty: "shownRelated"
                title: "Títulos semelhantes"
            }
        }
    ]
}
