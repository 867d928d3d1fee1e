#include "fakes/xtream_catalog.h"
#include "journeys/journey.h"

#include <fmt/format.h>

namespace vesko::test {
namespace {

class Focus : public Journey {
protected:
    /// Plays the film a moment and goes back, which leaves it in "Continuar assistindo".
    void leave_unfinished(const QString& film)
    {
        app.click("recentShelf/card:" + film);
        play("movieDetails/playButton");
        app.press(Qt::Key_Escape);
        app.await_focus("movieDetails/playButton");
        app.press(Qt::Key_Escape);
        app.await("resumeShelf/card:" + film);
    }
};

TEST_F(Focus, TabGoesFromACardToItsCornerButtonInSightAndEnterThereRemovesTheEntry)
{
    create_profile();
    leave_unfinished("Eu, Robô (2004)");
    // From a row below, wherever the page first stands: home keeps the focus on the film's other card.
    for (const auto& [section, page, below] :
         {std::tuple("nav:home", "homePage", "recentShelf"),
          {"nav:movies", "moviesPage", "titleGrid/card:Cidade Submersa (2021) [4K]"}}) {
        SCOPED_TRACE(page);
        app.click(section);
        const QString card = QString(page) + "/resumeShelf/card:Eu, Robô (2004)";
        app.press_until_focus(Qt::Key_Down, QString(page) + "/" + below);
        app.press_until_focus(Qt::Key_Up, card);
        app.await_focus_shown(card);
        app.press(Qt::Key_Tab);
        app.await_focus_shown(card + "/cardCornerButton");
    }
    app.press(Qt::Key_Return);
    app.await_gone("moviesPage/resumeShelf");
    EXPECT_FALSE(app.shows("player"));
}

TEST_F(Focus, AnEntryRemovedWithItsButtonLeavesTheFocusOnTheCardOrRowThatTakesItsPlace)
{
    create_profile();
    leave_unfinished("Eu, Robô (2004)");
    leave_unfinished("O Poderoso Chefão (1972)"); // put first
    app.press_until_focus(Qt::Key_Up, "resumeShelf");
    app.press_until_focus(Qt::Key_Left, "resumeShelf/card:O Poderoso Chefão (1972)");
    // Tab goes along the row as it shows, the card put in front included.
    app.press(Qt::Key_Tab);
    app.await_focus("resumeShelf/card:O Poderoso Chefão (1972)/cardCornerButton");
    app.press(Qt::Key_Tab);
    app.await_focus_shown("resumeShelf/card:Eu, Robô (2004)");
    app.press(Qt::Key_Backtab);
    app.await_focus_shown("resumeShelf/card:O Poderoso Chefão (1972)");
    app.press(Qt::Key_Tab);
    app.await_focus("resumeShelf/card:O Poderoso Chefão (1972)/cardCornerButton");
    app.press(Qt::Key_Return);
    app.await_gone("resumeShelf/card:O Poderoso Chefão (1972)");
    app.await_focus_shown("resumeShelf/card:Eu, Robô (2004)");

    app.press(Qt::Key_Tab);
    app.await_focus("resumeShelf/card:Eu, Robô (2004)/cardCornerButton");
    app.press(Qt::Key_Return);
    app.await_gone("resumeShelf");
    app.await_focus_shown("recentShelf");
}

TEST_F(Focus, SpacePausesWhereverTheFocusIsInThePlayerAndEnterPressesTheFocusedControl)
{
    create_profile();
    app.click("recentShelf/card:Eu, Robô (2004)");
    play("movieDetails/playButton");
    const auto paused = [this](bool expected) {
        app.await_that(expected ? "the pause" : "the play",
                       [&] { return app.playback("paused") == expected; });
    };
    app.press_until_focus(Qt::Key_Tab, "playerCast");
    app.await_focus_shown("playerCast");
    app.press(Qt::Key_Space);
    paused(true);
    EXPECT_FALSE(app.shows("castAction"));
    app.press(Qt::Key_K);
    paused(false);
    app.press(Qt::Key_Return);
    app.await("castAction");
}

TEST_F(Focus, LeftFromTheChannelsGoesBackToTheCategoryThatWasLeft)
{
    create_profile();
    app.click("nav:channels");
    app.click("option:Abertos");
    app.await_text("channelsPage/gridTotal", "2 canais");
    app.press_until_focus(Qt::Key_Right, "channelGrid/card:Canal Aurora");
    app.press(Qt::Key_Left);
    app.await_focus_shown("option:Abertos");
}

TEST_F(Focus, TheProfileFormLeadsThroughThePictureBeforeItsButtons)
{
    app.click("profile:profile-1");
    app.await_focus("profileNameField");
    const QStringList stops = app.press_until_focus(Qt::Key_Tab, "submitButton");
    const auto picture =
        std::ranges::find_if(stops, [](const QString& name) { return name.startsWith("mascot:"); });
    ASSERT_TRUE(picture != stops.end()) << stops.join(", ").toStdString();
    EXPECT_LT(picture - stops.begin(), stops.indexOf("backButton")) << stops.join(", ").toStdString();
}

TEST_F(Focus, TheFirstMoveOnThePickerShowsTheFocusOnTheFirstProfile)
{
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Right}) {
        SCOPED_TRACE(key);
        app.await_focus("profile:profile-1");
        app.press(key);
        app.await_focus_shown("profile:profile-1");
        app.press(key);
        app.await_focus_shown("profile:profile-2");
        app.restart();
    }
}

TEST_F(Focus, ARowThatTakesTheFocusComesIntoSightAfterARowAppearedAbove)
{
    create_profile();
    app.press_until_focus(Qt::Key_Down, "recommendedShelf");
    app.press(Qt::Key_Return);
    app.await_that("details", [&] { return app.shows("movieDetails") || app.shows("seriesDetails"); });
    std::cerr << "OPENED " << app.texts("", "summaryTitle").shown.join(" | ").toStdString() << "\n";
    app.press_until_focus(Qt::Key_Tab, "favoriteButton");
    app.press(Qt::Key_Return);
    app.press(Qt::Key_Escape);
    app.await("favoritesShelf");
    app.await_focus_shown("recommendedShelf");
    app.press(Qt::Key_Down);
    app.await_focus_shown("channelShelf");
}

TEST_F(Focus, EnterOnASectionOfTheRailShowsTheFocusOnItsFirstControlAndTabGoesOnFromThere)
{
    create_profile();
    // Each from the rail, where Esc leads from the section before.
    for (const auto& [section, way, first, second] :
         {std::tuple("nav:movies", Qt::Key_Down, "moviesPage/categoryDropdown",
                     "moviesPage/orderingDropdown"),
          {"nav:home", Qt::Key_Up, "homePage/hero/playButton", "homePage/hero/detailsButton"},
          {"nav:settings", Qt::Key_Down, "settingsPage/leaveProfileButton",
           "settingsPage/refreshListButton"}}) {
        SCOPED_TRACE(section);
        app.press(Qt::Key_Escape);
        app.press_until_focus(way, section);
        app.press(Qt::Key_Return);
        app.await_focus_shown(first);
        app.press(Qt::Key_Tab);
        app.await_focus_shown(second);
    }
    // Back where the focus was left on the page, not at the button nearest to the rail: they stand at the
    // right, and the widest reaches furthest to the left.
    app.press(Qt::Key_Escape);
    app.press_until_focus(Qt::Key_Up, "switchProfileButton");
    app.press(Qt::Key_Right);
    app.await_focus_shown("settingsPage/refreshListButton");
}

TEST_F(Focus, EachVisitFromTheRailStartsAtThePagesFirstControlWhereverItsFocusWasLeft)
{
    create_profile();
    // The focus left low on each page, which scrolls it, or on a category other than the first; then another
    // section visited in between, and the page opened again from the rail.
    for (const auto& [section, left, first, second] :
         {std::tuple("nav:settings", "settingsPage/updateButton", "settingsPage/leaveProfileButton",
                     "settingsPage/refreshListButton"),
          {"nav:channels", "option:Adultos +18", "option:Todos", "option:Abertos"},
          {"nav:settings", "settingsPage/resetDataButton", "settingsPage/leaveProfileButton",
           "settingsPage/refreshListButton"},
          {"nav:channels", "option:Esportes", "option:Todos", "option:Abertos"}}) {
        SCOPED_TRACE(left);
        app.press(Qt::Key_Escape);
        app.press_until_focus(Qt::Key_Up, "nav:home");
        app.press_until_focus(Qt::Key_Down, section);
        app.press(Qt::Key_Return);
        app.await_focus_shown(first);
        app.press_until_focus(Qt::Key_Down, left);
        app.press_until_focus(Qt::Key_Left, "navRail");
        app.press_until_focus(Qt::Key_Up, "nav:movies");
        app.press(Qt::Key_Return);
        app.await_focus_shown("moviesPage/categoryDropdown");
        app.press(Qt::Key_Escape);
        app.press_until_focus(Qt::Key_Down, section);
        app.press(Qt::Key_Return);
        app.await_focus_shown(first);
        app.press(Qt::Key_Tab);
        app.await_focus_shown(second);
    }
}

TEST_F(Focus, AControlThatHidesWhenPressedLeavesTheFocusOnTheOneThatTakesItsPlace)
{
    create_profile();
    for (const bool by_key : {true, false}) {
        SCOPED_TRACE(by_key ? "by key" : "by mouse");
        app.click("nav:channels");
        app.click("option:Adultos +18");
        app.fill("pinField", "0000");
        app.click("confirmButton");
        app.await("channelGrid/card:Canal Reservado");
        app.click("nav:settings");
        if (by_key) {
            app.press_until_focus(Qt::Key_Tab, "lockAdultButton");
            app.press(Qt::Key_Return);
        } else {
            app.click("lockAdultButton");
        }
        app.await_gone("lockAdultButton");
        app.await_focus("changePinButton");
        // After a click, the first key shows where the focus is.
        if (!by_key) {
            app.press(Qt::Key_Tab);
        }
        app.await_focus_shown("changePinButton");
        app.press(Qt::Key_Down);
        app.await_focus_shown("resetDataButton");
    }
}

TEST_F(Focus, TabFromTheLastControlOfAPageGoesToTheSectionOnShowInTheRail)
{
    create_profile();
    // The search field before any search, with no result, and with results after it.
    for (const auto& [words, shown, next] :
         {std::tuple("", "Procure por título", "nav:search"),
          {"zzqqxx", "Confira o nome", "nav:search"},
          {"chefao", "O Poderoso Chefão (1972)", "movieResults/card:O Poderoso Chefão (1972)"}}) {
        SCOPED_TRACE(words);
        app.press(Qt::Key_Escape);
        app.press_until_focus(Qt::Key_Up, "nav:home");
        app.press_until_focus(Qt::Key_Down, "nav:search");
        app.press(Qt::Key_Return);
        app.await_focus("searchField");
        app.type(words);
        app.await_text("searchPage", shown);
        app.press(Qt::Key_Tab);
        app.await_focus_shown(next);
    }
    // Each page's last button, and on into the page again.
    app.press(Qt::Key_Escape);
    app.press_until_focus(Qt::Key_Down, "nav:settings");
    app.press(Qt::Key_Return);
    app.press_until_focus(Qt::Key_Tab, "updateButton");
    app.press(Qt::Key_Tab);
    app.await_focus_shown("nav:settings");
    app.press(Qt::Key_Tab);
    app.await_focus_shown("settingsPage/leaveProfileButton");
}

TEST_F(Focus, LeftIntoTheRailLandsOnTheSectionOnShowWhateverIsLevelWithTheFocus)
{
    create_profile();
    app.press_until_focus(Qt::Key_Down, "channelShelf");
    app.press_until_focus(Qt::Key_Left, "navRail");
    app.await_focus_shown("nav:home");

    app.press_until_focus(Qt::Key_Down, "nav:channels");
    app.press(Qt::Key_Return);
    app.await_focus("channelCategories");
    app.press_until_focus(Qt::Key_Down, "option:Esportes");
    app.press_until_focus(Qt::Key_Left, "navRail");
    app.await_focus_shown("nav:channels");

    app.press(Qt::Key_F, Qt::ControlModifier);
    app.type("chefao");
    app.press(Qt::Key_Return);
    app.await_focus("movieResults/card:O Poderoso Chefão (1972)");
    app.press(Qt::Key_Return);
    app.await_focus("movieDetails/playButton");
    app.press_until_focus(Qt::Key_Left, "navRail");
    app.await_focus_shown("nav:search");
}

TEST_F(Focus, BackOnThePickerTheFocusIsOnTheProfileOrButtonThatWasLeft)
{
    app.press_until_focus(Qt::Key_Right, "profile:profile-3");
    app.press(Qt::Key_Return);
    app.await_focus("profileNameField");
    app.press(Qt::Key_Escape);
    app.await_focus_shown("profile:profile-3");
    for (const char* button : {"signInButton", "quickAccessButton"}) {
        SCOPED_TRACE(button);
        app.press_until_focus(Qt::Key_Tab, button);
        app.press(Qt::Key_Return);
        app.await_gone("profilePicker");
        app.press(Qt::Key_Escape);
        app.await_focus_shown(button);
    }

    create_profile(2, "Bia");
    app.press(Qt::Key_Escape);
    app.press_until_focus(Qt::Key_Up, "switchProfileButton");
    app.press(Qt::Key_Return);
    app.await_focus_shown("profile:profile-2");
}

/// Twelve dramas, each newer than twelve comedies: the recommendations of a profile without favourites are
/// the dramas, then the first six comedies. Once a comedy is a favourite, they are the other comedies, then
/// the first seven dramas.
XtreamCatalog dramas_and_comedies()
{
    XtreamCatalog catalog;
    for (int number = 1; number <= 12; ++number) {
        catalog.add_movie(400 - number, fmt::format("Drama {:02}", number), "Drama");
        catalog.add_movie(300 - number, fmt::format("Comédia {:02}", number), "Comédia");
    }
    return catalog;
}

TEST_F(Focus, AfterAFavouriteTheRebuiltRecommendationsHaveTheFocusOnTheTitleOpenedElseOnTheCardAtItsPlace)
{
    provider.serve(dramas_and_comedies());
    create_profile();
    // The comedy opened is the first card after the dramas, the last five of which leave the row with it.
    for (const auto& [toggles, focused] : {std::pair(2, "Comédia 01"), {1, "Drama 02"}}) {
        SCOPED_TRACE(focused);
        app.press_until_focus(Qt::Key_Down, "recommendedShelf");
        // The row makes its cards only as they come near.
        for (int moves = 0; moves < 20 && !app.shows("recommendedShelf/card:Comédia 01"); ++moves) {
            app.screenshot();
            app.press(Qt::Key_Right);
        }
        app.press_until_focus(Qt::Key_Right, "recommendedShelf/card:Comédia 01");
        app.press(Qt::Key_Return);
        app.press_until_focus(Qt::Key_Tab, "favoriteButton");
        for (int toggle = 0; toggle < toggles; ++toggle) {
            const QString now = toggle % 2 == 0 ? "Remover dos favoritos" : "Adicionar aos favoritos";
            app.press(Qt::Key_Return);
            app.await_text("favoriteButton", now);
        }
        app.press(Qt::Key_Escape);
        app.await_focus_shown(QString("recommendedShelf/card:") + focused);
    }
}

TEST_F(Focus, EscFromASeriesResumedFromItsContinueCardGoesBackToThePageItWasResumedOn)
{
    create_profile();
    app.click("recentShelf/card:Maré Alta");
    play("episode:2");
    app.press(Qt::Key_Escape);
    app.await_focus("seriesDetails");
    app.press(Qt::Key_Escape);
    // Home keeps the focus on the card that opened the series, below the row; the series open at their
    // filters.
    for (const auto& [section, page, focused, way] :
         {std::tuple("nav:home", "homePage", "recentShelf/card:Maré Alta", Qt::Key_Up),
          {"nav:series", "seriesPage", "categoryDropdown", Qt::Key_Down}}) {
        SCOPED_TRACE(page);
        app.click(section);
        app.await_focus(QString(page) + "/" + focused);
        const QString card = QString(page) + "/resumeShelf/card:Maré Alta";
        // The row is made again once the progress of the last play is stored: the way down leads to it only
        // once it is there.
        app.await(card);
        app.press_until_focus(way, card);
        app.press(Qt::Key_Return);
        watch_a_moment();
        app.await_text("player", "T1 E2");
        app.press(Qt::Key_Escape);
        app.await_focus_shown(card);
        EXPECT_FALSE(app.shows("seriesDetails"));
    }
}

} // namespace
} // namespace vesko::test
