import QtQuick
import "../components"

// One screen's request to load a list. The controller reports every load, refusal and background refresh through
// the same signal and ignores requests while it is busy; this waits for its turn and picks out its own answer.
QtObject {
    id: root

    required property var login
    property bool waiting: false
    // The last refusal, whether of a load or of a form.
    property string error
    property var queued: null
    readonly property string progress: waiting ? login.progresso : ""

    // Deferred, because the outcome of the operation that just ended is still to be reported.
    readonly property Deferred nextTurn: Deferred {
        onTriggered: root.takeTurn()
    }

    readonly property Connections answers: Connections {
        function onCarregandoAlterado() {
            root.nextTurn.restart();
        }

        function onValidacaoConcluida(ok: bool, message: string) {
            if (root.queued) {
                return;
            }
            const asked = root.waiting;
            root.waiting = false;
            if (!ok) {
                root.error = message;
            } else if (asked) {
                root.succeeded(message);
            }
        }

        target: root.login
    }

    signal succeeded(string message)

    function run(action) {
        error = "";
        waiting = true;
        queued = action;
        takeTurn();
    }

    function takeTurn() {
        if (login.carregando) {
            return;
        }
        const action = queued;
        queued = null;
        if (action) {
            action();
        }
        waiting = waiting && login.carregando;
    }
}
