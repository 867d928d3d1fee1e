import QtQuick

// Holds an instance of `component`, which fills it. The Loader of Qt 6.4 refuses bound components.
FocusScope {
    id: root

    property Component component
    property Item item
    property bool complete: false
    // Builds the instance a little between frames rather than at once, and shows it only when it is whole. The
    // former instance stays on show until then.
    property bool asynchronous: false
    property var incubator: null

    function rebuild() {
        incubator = null; // one still at work is thrown away when it is done
        if (!asynchronous || !component) {
            replace(null);
            replace(component ? component.createObject(root, { "anchors.fill": root }) as Item : null);
            return;
        }
        const building = component.incubateObject(root, { "anchors.fill": root, "visible": false });
        const settle = () => {
            if (incubator === building) {
                incubator = null;
                replace(building.object);
                building.object.visible = true;
                // It came while the former instance held the focus, which a scope gives to one child only.
                building.object.focus = true;
            } else {
                building.object?.destroy();
            }
        };
        incubator = building;
        if (building.status === Component.Ready) {
            settle();
        } else {
            building.onStatusChanged = status => {
                if (status === Component.Ready) {
                    settle();
                }
            };
        }
    }

    function replace(next: Item) {
        if (item) {
            // It lingers until the event loop deletes it, and may be the sender of the signal being handled.
            item.focus = false;
            item.visible = false;
            item.destroy();
        }
        item = next;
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
