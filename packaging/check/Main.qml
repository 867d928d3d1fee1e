import QtQuick
import QtQuick.Dialogs
import "theme"

// The installed interface, made to open a playlist, draw the catalogue and leave. It also loads what Qt would
// only look for later: the file dialog's own modules, the SVG plugin and the font.
InstalledMain {
    id: root

    function finish() {
        const needs = {
            "the film": catalogController.filmes.length === 1,
            "the series": catalogController.series.length === 1,
            "the channel": catalogController.canais.length === 1,
            "the file dialog": dialog.visible,
            "the icon": icon.status === Image.Ready,
            "the font": Qt.fontFamilies().includes(Theme.fontFamily)
        };
        const missing = Object.keys(needs).filter(name => !needs[name]);
        if (missing.length > 0) {
            console.error("Missing:", missing.join(", "));
        }
        Qt.exit(missing.length);
    }

    Component.onCompleted: loginController.validar_m3u(Qt.resolvedUrl("playlist.m3u"), false)

    Connections {
        function onValidacaoConcluida(ok: bool, message: string) {
            if (!ok) {
                console.error(message);
                Qt.exit(1);
                return;
            }
            root.browsing = true;
            dialog.open();
            icon.grabToImage(() => root.finish()); // called once the next frame is drawn
        }

        target: root.loginController
    }

    FileDialog {
        id: dialog
    }

    Image {
        id: icon

        source: "file:///usr/share/icons/hicolor/scalable/apps/vesko-play.svg"
        width: 32
        height: 32
    }
}
