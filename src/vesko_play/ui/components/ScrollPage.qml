import QtQuick
import QtQuick.Templates as T
import "../theme"

// Its children in a column that scrolls.
Flickable {
    id: root

    default property alias sections: column.data
    property alias spacing: column.spacing

    boundsBehavior: Flickable.StopAtBounds
    clip: true
    contentHeight: column.height
    contentWidth: width
    flickableDirection: Flickable.VerticalFlick

    T.ScrollBar.vertical: AppScrollBar {}

    flickableData: [
        WheelScroller {
            flickable: root
        },
        Column {
            id: column

            width: root.width
            bottomPadding: Theme.gutter
            spacing: Theme.px(28)
        }
    ]
}
