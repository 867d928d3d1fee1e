pragma Singleton
import QtQuick

// Every colour, size and duration of the interface.
QtObject {
    id: theme

    // Bound by the window. Sizes grow in steps, so that dragging its edge does not reload the pictures.
    property size windowSize: Qt.size(1280, 760)
    readonly property real scale: {
        const fit = Math.min(windowSize.width / 1600, windowSize.height / 900);
        return fit < 0.7 ? 0.875 : Math.max(1, Math.round(fit * 4) / 4);
    }

    // Bound by the window: focus rings show only while the keyboard is in use.
    property bool focusVisible: false

    readonly property color background: "#0B0B10"
    readonly property color surface: "#15151C"
    readonly property color surfaceRaised: "#20202A"
    readonly property color control: "#2F2F3A"
    readonly property color outline: "#1FFFFFFF"
    readonly property color outlineStrong: "#52FFFFFF"
    readonly property color veil: "#14FFFFFF"
    readonly property color veilStrong: "#2BFFFFFF"
    readonly property color letterbox: "black"
    readonly property color scrim: "#BF050508"
    readonly property color text: "#F5F4F7"
    readonly property color textSoft: "#C9C7D1"
    readonly property color textMuted: "#918F9E"
    readonly property color numeral: "#45434F"
    readonly property color accent: "#E5304A"
    readonly property color accentBright: "#FF5A6B"
    readonly property color accentDeep: "#3B0B16"
    readonly property color danger: "#FF8A8F"
    readonly property color success: "#5FD6A0"
    readonly property color rating: "#FFC857"

    readonly property string fontFamily: "Inter"
    readonly property int fontCaption: px(12.5)
    readonly property int fontSmall: px(14)
    readonly property int fontBody: px(15.5)
    readonly property int fontHeading: px(20)
    readonly property int fontTitle: px(28)
    readonly property int fontDisplay: px(46)

    readonly property int spaceTiny: px(4)
    readonly property int spaceSmall: px(8)
    readonly property int spaceMedium: px(16)
    readonly property int spaceLarge: px(24)
    readonly property int gutter: px(36)

    readonly property int radius: px(10)
    readonly property int radiusLarge: px(18)
    readonly property int controlHeight: px(44)
    readonly property int iconSize: px(22)
    readonly property int posterWidth: px(156)
    readonly property int wideCardWidth: px(272)
    readonly property int channelWidth: px(200)
    // The title and two lines of caption under a card.
    readonly property int captionHeight: px(66)
    // The room that rows and grids keep clear under their cards, into which the whole title and caption of a lit card
    // may reach: the next row's heading, or its cards, lie further below.
    readonly property int cardOverhang: px(18)
    // Measures a caption in its type, as a card does to see whether it fits on one line.
    readonly property FontMetrics captionMetrics: FontMetrics {
        font.family: theme.fontFamily
        font.pixelSize: theme.fontCaption
    }

    readonly property real disabledOpacity: 0.4
    readonly property int fast: 120
    readonly property int slow: 320

    // A length designed for a 1600 by 900 window, in the pixels of the current one.
    function px(length: real): int {
        return Math.round(length * scale);
    }

    function faded(base: color, opacity: real): color {
        return Qt.rgba(base.r, base.g, base.b, opacity);
    }
}
