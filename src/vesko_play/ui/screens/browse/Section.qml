import QtQuick
import Vesko.View
import "../../components"

// A section of the catalogue. Its page is made on the first visit, and then keeps its filters. Each visit starts at
// the top of the page, with the focus on its first control; in between, the page keeps its focus, and gives it to
// its first control on show whenever none of its controls holds it.
Slot {
    id: root

    required property bool current
    required property Component page

    function visit() {
        if (current) {
            if (item) {
                KeyboardNavigation.start_over(item);
            }
            component = page;
            focusing.restart();
        }
    }

    function focusFirstControl() {
        if (current && item && activeFocus) {
            KeyboardNavigation.focus_first(item);
        }
    }

    anchors.fill: parent
    asynchronous: true
    focus: current
    visible: current

    Component.onCompleted: visit()
    onCurrentChanged: visit()
    // The page built between frames shows only once it is whole.
    onItemChanged: focusing.restart()

    // Once the shell has given the section the focus.
    Deferred {
        id: focusing

        onTriggered: root.focusFirstControl()
    }
}
