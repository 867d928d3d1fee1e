import QtQuick
import Vesko.View
import "../theme"

// Scrolls `flickable` by a fixed, smooth step for each notch of a mouse wheel.
WheelHandler {
    id: root

    required property Flickable flickable

    readonly property NumberAnimation glide: NumberAnimation {
        duration: 180
        easing.type: Easing.OutCubic
        property: "contentY"
        target: root.flickable
    }

    // A key that moves the focus scrolls to it, which a glide still under way would undo.
    readonly property Connections keys: Connections {
        function onActiveChanged() {
            if (KeyboardNavigation.active) {
                root.glide.stop();
            }
        }

        target: KeyboardNavigation
    }

    target: null

    onWheel: event => {
        const first = flickable.originY;
        const last = first + Math.max(0, flickable.contentHeight - flickable.height);
        const from = glide.running ? glide.to : flickable.contentY;
        glide.stop();
        glide.to = Math.max(first, Math.min(last, from - event.angleDelta.y / 120 * Theme.px(130)));
        glide.start();
    }
}
