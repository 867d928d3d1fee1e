import QtQuick
import "../../components"

// A section of the catalogue. Its page is made on the first visit, and then keeps its scroll position and filters.
Slot {
    required property bool current
    required property Component page

    function visit() {
        if (current) {
            component = page;
        }
    }

    anchors.fill: parent
    asynchronous: true
    focus: current
    visible: current

    Component.onCompleted: visit()
    onCurrentChanged: visit()
}
