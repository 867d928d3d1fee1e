import QtQuick

// Pages laid over its first child. Only the top one shows, and each gets its focus back when it is uncovered.
FocusScope {
    id: root

    // A list of its own, because a popped page stays among the children until it is deleted.
    property var pages: []

    function topPage(): Item {
        return pages[pages.length - 1] ?? children[0];
    }

    function push(component: Component, properties: var) {
        topPage().visible = false;
        pages.push(component.createObject(root, Object.assign({ "anchors.fill": root }, properties)));
        topPage().forceActiveFocus();
    }

    // False when only the first child was left.
    function pop(): bool {
        const page = pages.pop();
        if (!page) {
            return false;
        }
        page.visible = false;
        page.destroy();
        topPage().visible = true;
        topPage().forceActiveFocus();
        return true;
    }

    function clear() {
        while (pages.length > 0) {
            pop();
        }
    }
}
