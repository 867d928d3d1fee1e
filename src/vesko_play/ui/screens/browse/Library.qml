import QtQuick
import Vesko.View

// The open list, and what any page can do with one of its titles. Rows hold only partial copies of cards, so
// everything starts from a tile and looks the current card up.
QtObject {
    id: root

    required property var catalog
    required property var login
    required property var playerScreen
    // Empty for a list opened without a profile.
    required property var profile
    readonly property bool hasProfile: !!profile.id
    readonly property bool adultLocked: !login.conteudoAdultoDesbloqueado
    readonly property var favoriteKeys: new Set(catalog.favoritos.map(entry => `${entry.type}:${entry.id}`))

    signal detailsRequested(var tile, bool autoPlay)
    signal unlockRequested(var proceed)
    signal noticed(string message)
    signal leaveRequested

    function cardOf(tile) {
        return catalog.resolver_conteudo_atual(tile.contentId, tile.contentType);
    }

    function withCard(tile, use) {
        const card = cardOf(tile);
        if (card.id) {
            use(card);
        } else {
            noticed("Este título não está mais disponível na sua lista.");
        }
    }

    function open(tile) {
        if (tile.contentType === "Canal") {
            play(tile);
        } else {
            withCard(tile, card => detailsRequested(Cards.tile(card), false));
        }
    }

    function play(tile) {
        withCard(tile, card => {
            if (tile.contentType === "Canal") {
                playerScreen.playChannel(card);
            } else if (tile.contentType === "Filme") {
                playerScreen.playMovie(card, card.watched === true);
            } else {
                // Its episodes may have to be loaded first, which its page does.
                detailsRequested(Cards.tile(card), true);
            }
        });
    }

    function isFavorite(tile): bool {
        return favoriteKeys.has(`${tile.contentType}:${tile.contentId}`);
    }

    function toggleFavorite(tile) {
        // A favourite whose title has left the list can still be removed.
        const card = Object.assign(cardOf(tile), { id: tile.contentId, type: tile.contentType });
        catalog.salvar_favoritos(Cards.with_favorite_toggled(catalog.favoritos, card));
    }

    // Calls `proceed` at once, or after the PIN when the category is an adult one.
    function enterCategory(option, proceed) {
        if (!option.adult || !adultLocked) {
            proceed();
        } else if (hasProfile) {
            unlockRequested(proceed);
        } else {
            noticed("O conteúdo adulto só pode ser liberado com o PIN de um perfil.");
        }
    }
}
