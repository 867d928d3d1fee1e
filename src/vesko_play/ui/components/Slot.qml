import QtQuick

// Holds an instance of `component`, which fills it. The Loader of Qt 6.4 refuses bound components.
FocusScope {
    id: root

    property Component component
    property Item item
    property bool complete: false

    function rebuild() {
        if (item) {
            // It lingers until the event loop deletes it, and may be the sender of the signal being handled.
            item.focus = false;
            item.visible = false;
            item.destroy();
        }
        item = component ? component.createObject(root, { "anchors.fill": root }) as Item : null;
    }

    Component.onCompleted: {
        complete = true;
        rebuild();
    }
    onComponentChanged: {
        if (complete) {
            rebuild();
        }
    }
}
