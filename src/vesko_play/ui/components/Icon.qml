import QtQuick
import QtQuick.Controls.impl
import "../theme"

// One of the drawings of the icons folder, by file name, in any size and colour.
Item {
    id: root

    property string name
    property int size: Theme.iconSize
    property color color: Theme.text

    implicitWidth: size
    implicitHeight: size

    ColorImage {
        anchors.centerIn: parent
        color: root.color
        source: root.name ? Qt.resolvedUrl(`../icons/${root.name}.svg`) : ""
        sourceSize.width: root.size
        sourceSize.height: root.size
    }
}
