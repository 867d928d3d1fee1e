import QtQuick

// Runs `onTriggered` once, after the signal being handled has done its work, however often `restart` is called.
// Unlike Qt.callLater, it dies with its owner.
Timer {
    interval: 0
}
