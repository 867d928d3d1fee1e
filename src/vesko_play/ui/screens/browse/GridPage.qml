pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesko.View
import "../../components"
import "../../theme"

// The endless grid of films or of series under its filters. While none is set, the section's highlights lead it.
FocusScope {
    id: root

    required property Library library
    // This is the section in use, even if a details page or the player covers it.
    required property bool current
    required property string section
    required property string title
    required property var categories
    required property var featured
    required property string cardsProperty
    required property string resumeProperty
    required property string rankingProperty
    required property string totalProperty
    required property bool loading
    required property string rankingTitle
    required property string gridTitle
    property var statuses: []

    readonly property var catalog: library.catalog
    readonly property int total: catalog[totalProperty]
    readonly property int pageSize: 48
    readonly property var orderings: [
        { value: "Novidades em alta qualidade", label: "Novidades" },
        { value: "Mais recentes", label: "Mais recentes" },
        { value: "Melhor avaliados", label: "Melhores notas" },
        { value: "A–Z", label: "A–Z" }
    ]
    property string category: "Todos"
    property bool adultCategory: false
    property string status: "Todas"
    property string ordering: orderings[0].value
    readonly property bool narrowed: category !== "Todos" || status !== "Todas"
    readonly property bool filtered: narrowed || ordering !== orderings[0].value
    readonly property bool highlighted: !filtered && !!featured.id
    // The cards on show belong to the previous query.
    property bool replacing: false
    // The view has let go of them for the new ones.
    property bool madeWay: false

    signal firstPageWanted

    // The cards on show stay until the new ones come, and the view then shows the top of those: rewound at once,
    // it would make the top cards of the former list, and only to drop them.
    function reload() {
        replacing = true;
        madeWay = false;
        firstPageWanted();
        settle();
    }

    function makeWay() {
        if (replacing && !madeWay) {
            madeWay = true;
            grid.showTop();
        }
    }

    function settle() {
        if (replacing && !loading) {
            replacing = false;
            grid.rewind();
        }
        if (!replacing && visible && grid.nearEnd) {
            catalog.carregar_mais_da_secao(section);
        }
    }

    function showCategory(value: string, adult: bool) {
        category = value;
        adultCategory = adult;
        reload();
    }

    focus: true

    Component.onCompleted: reload()
    onReplacingChanged: settling.restart()
    onVisibleChanged: settling.restart()
    onLoadingChanged: {
        if (replacing) {
            settling.restart();
        }
    }

    Deferred {
        id: settling

        onTriggered: root.settle()
    }

    Deferred {
        id: reloading

        onTriggered: root.reload()
    }

    Connections {
        // A background refresh keeps the grid and its total as they are; any other new list resets them.
        function onCatalogoAlterado() {
            if (!root.current || root.catalog[root.totalProperty] !== root.total) {
                reloading.restart();
            }
        }

        target: root.catalog
    }

    Connections {
        function onAdultLockedChanged() {
            if (root.library.adultLocked && root.adultCategory) {
                root.showCategory("Todos", false);
            }
        }

        target: root.library
    }

    Rectangle {
        id: bar

        z: 1
        width: root.width
        height: Theme.px(74)
        color: Theme.faded(Theme.background, root.filtered ? 1 : Math.min(1, Math.max(0, grid.scrolled) / height))

        // Keeps clicks from the cards that have scrolled underneath.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.gutter
            anchors.rightMargin: Theme.gutter
            spacing: Theme.px(10)

            AppText {
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                rightPadding: Theme.px(12)
                text: root.title

                Accessible.role: Accessible.Heading
            }

            Dropdown {
                objectName: "categoryDropdown"
                Layout.maximumWidth: Theme.px(230)
                adultLocked: root.library.adultLocked
                currentValue: root.category
                label: root.category === "Todos" ? "Categorias" : currentLabel || root.category
                options: root.categories
                text: "Categoria"

                onChosen: option => root.library.enterCategory(option, () => root.showCategory(option.value, option.adult))
            }

            Dropdown {
                objectName: "orderingDropdown"
                currentValue: root.ordering
                options: root.orderings
                text: "Ordenar por"

                onChosen: option => {
                    root.ordering = option.value;
                    root.reload();
                }
            }

            Dropdown {
                objectName: "statusDropdown"
                currentValue: root.status
                label: root.status === "Todas" ? "Situação" : currentLabel
                options: root.statuses
                text: "Situação"
                // Besides "Todas", a single status would filter nothing.
                visible: root.statuses.length > 2 || root.status !== "Todas"

                onChosen: option => {
                    root.status = option.value;
                    root.reload();
                }
            }

            Item {
                Layout.fillWidth: true
            }

            Spinner {
                size: Theme.px(20)
                visible: root.loading
            }

            AppText {
                objectName: "gridTotal"
                color: Theme.textSoft
                font.pixelSize: Theme.fontSmall
                text: Wording.counted(root.total, "título", "títulos")
            }
        }
    }

    CardGrid {
        id: grid

        objectName: "titleGrid"
        anchors.fill: parent
        headerHeight: root.highlighted ? highlights.height : bar.height + Theme.spaceSmall
        opacity: root.replacing && root.filtered ? Theme.disabledOpacity : 1

        model: CardListModel {
            id: cards

            source: root.catalog
            sourceProperty: root.cardsProperty

            onCountChanged: settling.restart()
            // Before the view sees any change: it would make the new cards where it stood.
            onRowsAboutToBeInserted: root.makeWay()
            onRowsAboutToBeMoved: root.makeWay()
            onRowsAboutToBeRemoved: root.makeWay()
        }

        delegate: PosterCard {
            width: grid.cardWidth

            onClicked: root.library.open(tile)
        }

        header: Column {
            id: highlights

            width: grid.width
            spacing: Theme.px(28)
            visible: root.highlighted

            Hero {
                width: grid.width
                card: root.featured
                inView: grid.scrolled < height
                library: root.library
                section: root.section
            }

            ResumeShelf {
                library: root.library
                sourceProperty: root.resumeProperty
            }

            RankingShelf {
                library: root.library
                sourceProperty: root.rankingProperty
                title: root.rankingTitle
            }

            AppText {
                x: Theme.gutter
                bottomPadding: Theme.spaceMedium
                font.pixelSize: Theme.fontHeading
                font.weight: Font.Bold
                text: root.gridTitle
            }
        }

        onNearEndChanged: settling.restart()
    }

    Placeholder {
        anchors.centerIn: parent
        actionText: root.narrowed ? "Limpar filtros" : ""
        iconName: root.section === "series" ? "series" : "film"
        loading: root.loading
        message: root.narrowed ? "Nenhum título combina com os filtros escolhidos."
                               : "Sua lista não tem títulos nesta seção."
        title: "Nada para mostrar"
        visible: cards.count === 0

        onActivated: {
            root.status = "Todas";
            root.showCategory("Todos", false);
        }
    }
}
