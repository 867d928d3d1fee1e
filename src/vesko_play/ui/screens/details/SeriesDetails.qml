pragma ComponentBehavior: Bound
import QtQuick
import Vesko.View
import "../../components"
import "../../theme"

// The page of one series, with its seasons and episodes.
DetailsPage {
    id: root

    // The controller follows one series at a time, which may be another page's or the featured one.
    readonly property bool followed: !!card.providerId && catalog.idDaSerieDetalhada === card.providerId
    readonly property string error: followed ? catalog.erroDosDetalhesDaSerie : ""
    readonly property bool needsEpisodes: !!card.providerId && card.detailsLoaded !== true
    readonly property bool loading: needsEpisodes && error === ""
    readonly property var nextUp: episodeList.nextUp
    readonly property bool unfinished: nextUp.progress > 0 && !nextUp.watched
    // Opened only to play on, as by a continue card, which needs the episodes that the page loads: the page then goes
    // once the player that it started closes, and the person is back where the card was.
    property bool openedToPlay: false
    property bool leaveWithPlayer: false

    function play(episode) {
        library.withCard(subject, series => library.playerScreen.playEpisode(series, episode, episode.watched === true));
    }

    function playIfAsked() {
        if (autoPlay && visible && episodeList.count > 0) {
            autoPlay = false;
            leaveWithPlayer = openedToPlay;
            play(nextUp);
        }
    }

    function loadEpisodes() {
        if (needsEpisodes) {
            catalog.carregar_detalhes_da_serie(card.providerId);
        }
    }

    objectName: "seriesDetails"
    progress: unfinished ? nextUp.progress : 0
    progressCaption: Cards.tile(nextUp).resumeCaption

    buttons: ActionButton {
        objectName: "playButton"
        busy: root.loading
        focus: true
        iconName: "play"
        primary: true
        text: `${root.unfinished ? "Continuar" : "Assistir"} ${episodeList.nextUpLabel}`.trim()
        visible: root.loading || episodeList.count > 0

        onClicked: {
            root.openedToPlay = false;
            root.autoPlay = true;
            root.playIfAsked();
        }
    }

    Component.onCompleted: openedToPlay = autoPlay
    onDetailsWanted: {
        loadEpisodes();
        autoStart.restart();
    }
    onVisibleChanged: {
        if (visible && !followed) {
            loadEpisodes();
        }
    }

    Deferred {
        id: autoStart

        onTriggered: root.playIfAsked()
    }

    Connections {
        function onClosed() {
            if (root.leaveWithPlayer) {
                root.dismissed();
            }
        }

        target: root.library.playerScreen
    }

    Connections {
        function onDetalhesDaSerieAlterados() {
            root.refresh();
            autoStart.restart();
        }

        target: root.catalog
    }

    EpisodeListModel {
        id: episodeList

        episodes: root.card.episodeItems ?? []
        resumeKey: root.catalog.continuarAssistindoSeries.find(entry => entry.id === root.card.id)?.resumeEpisodeKey ?? ""
    }

    // Below the top of the page, so made once it has shown.
    Slot {
        x: Theme.gutter
        width: root.width - 2 * Theme.gutter
        height: item?.implicitHeight ?? 0
        component: root.settled ? episodeGrid : null
        visible: episodeList.count > 0
    }

    Component {
        id: episodeGrid

        EpisodeGrid {
            episodes: episodeList
            fallbackUrl: Cards.tile(root.card).backdropUrl
            viewportHeight: root.height
            viewportTop: root.scrolledPastSections

            onChosen: episode => root.play(episode)
        }
    }

    Placeholder {
        anchors.horizontalCenter: parent.horizontalCenter
        actionText: root.error ? "Tentar novamente" : ""
        iconName: root.error ? "alert" : "series"
        loading: root.loading
        message: root.error || "O provedor não informou episódios para esta série."
        title: root.error ? "Os episódios não carregaram" : "Nenhum episódio"
        visible: episodeList.count === 0

        onActivated: root.loadEpisodes()
    }
}
