import QtQuick
import Vesko.View

// A region in which the arrow keys that no control uses move the focus to the nearest control.
FocusScope {
    id: root

    Keys.onPressed: event => event.accepted = KeyboardNavigation.move(root, event.key)
}
