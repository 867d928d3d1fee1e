import QtQuick
import Vesko.View
import "../../components"

// A section of the catalogue. Its page is made on the first visit, and then keeps its scroll position, filters and
// focus. Shown with none of its controls focused, as on the first visit, the page gives the focus to its first one.
Slot {
    id: root

    required property bool current
    required property Component page

    function visit() {
        if (current) {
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
