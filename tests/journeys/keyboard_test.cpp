/*
 * Drives the app mostly by keys and checks where the focus lands after each step, since typed text
 * and Enter go to whatever holds it. Each test therefore waits for the focus, or for an element to
 * come or go, before it presses on. The first test makes its profile by keys alone; the others
 * take create_profile and use clicks to reach the place from which the keys are tried. Playback is
 * checked with the steps of Journey.
 */
#include "journeys/journey.h"

namespace vesko::test {
namespace {

using Keyboard = Journey;

// No step here clicks. Each one starts from the focus that the step before left, so a focus that
// goes astray fails the test at the next wait.
TEST_F(Keyboard, AloneLeadsFromAnEmptyPickerToAFilmAndBack)
{
    app.await_focus("profile:profile-1");
    app.press(Qt::Key_Return);
    app.await_focus("profileNameField");
    app.type("Ana");
    app.press_until_focus(Qt::Key_Tab, "serverField");
    app.type(QString::fromStdString(provider.url()));
    app.press(Qt::Key_Tab);
    app.type(XtreamServer::USERNAME);
    app.press(Qt::Key_Tab);
    // A wrong password on purpose: the form must stay open, say so, and put the focus back into
    // the password field.
    app.type("errada");
    app.press(Qt::Key_Return);
    app.await_text("profileForm/statusLine", "senha");
    app.await_focus("passwordField");
    // Selects the wrong password so that the right one replaces it instead of being added to it.
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.type(XtreamServer::PASSWORD);
    app.press(Qt::Key_Return);

    // Repeats the key until the home page is there and its shelf has the focus, so no separate
    // wait for the page is needed.
    app.press_until_focus(Qt::Key_Down, "recentShelf");
    app.press(Qt::Key_Escape);
    app.await_focus("nav:home");
    app.press(Qt::Key_Down);
    app.press(Qt::Key_Return);
    app.await_focus("searchField");
    // Typed without the accent, yet it must find "Chefão".
    app.type("chefao");
    app.press_until_focus(Qt::Key_Down, "movieResults/card:O Poderoso Chefão (1972)");
    app.press(Qt::Key_Return);

    app.await_focus("movieDetails/playButton");
    app.press(Qt::Key_Return);
    watch_a_moment();
    app.press(Qt::Key_Space);
    // The button names what it would do next, so "Reproduzir" means that the video is paused.
    app.await_text("playerPause", "Reproduzir");
    app.press(Qt::Key_M);
    EXPECT_EQ(app.playback("volume").toDouble(), 0);

    // Each Escape goes back one level, from the player to the details and from there to the
    // results, and the focus returns to the element that opened the level.
    app.press(Qt::Key_Escape);
    app.await_focus("movieDetails/playButton");
    app.press(Qt::Key_Escape);
    app.await_focus("movieResults/card:O Poderoso Chefão (1972)");
}

TEST_F(Keyboard, FindLeavesTheCursorInTheSearchFieldWhereverItComesFrom)
{
    create_profile();
    // Typed at once: the new words replace the former ones, which Ctrl+F left selected.
    const auto find = [this](const QString& words, const QString& film) {
        app.press(Qt::Key_F, Qt::ControlModifier);
        app.await_focus("searchField");
        app.type(words);
        app.await("movieResults/card:" + film);
    };
    find("chefao", "O Poderoso Chefão (1972)");
    app.click("movieResults/card:O Poderoso Chefão (1972)");
    // Opened by a click, the details hold the focus themselves; opened with Enter, as in the first
    // test, their play button does.
    app.await_focus("movieDetails");
    find("robo", "Eu, Robô (2004)");
    // The new card alone would not prove that the words were replaced; the former result has to go
    // as well.
    app.await_gone("movieResults/card:O Poderoso Chefão (1972)");

    // Moves the focus from the field to a result, so that the next search starts from a card.
    app.press_until_focus(Qt::Key_Down, "movieResults/card:Eu, Robô (2004)");
    find("cidade", "Cidade Submersa (2021)");
    app.await_gone("movieResults/card:Eu, Robô (2004)");
    find("chefao", "O Poderoso Chefão (1972)");
    app.await_gone("movieResults/card:Cidade Submersa (2021)");

    app.click("nav:home");
    app.await_focus("homePage");
    find("robo", "Eu, Robô (2004)");
    app.await_gone("movieResults/card:O Poderoso Chefão (1972)");
}

TEST_F(Keyboard, EnterInTheSearchFieldLeadsToTheFirstResultAndASecondOneOpensIt)
{
    create_profile();
    app.press(Qt::Key_F, Qt::ControlModifier);
    app.await_focus("searchField");
    // Words that match nothing: Enter has no result to go to, and the focus must stay in the field
    // even after a second press.
    app.type("qwxz");
    app.press(Qt::Key_Return);
    app.await_text("searchPage", "Nada encontrado para");
    app.press(Qt::Key_Return);
    app.await_focus("searchField");

    // At once, before the words are searched for by themselves.
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.type("chefao");
    app.press(Qt::Key_Return);
    app.await_focus("movieResults/card:O Poderoso Chefão (1972)");
    app.press(Qt::Key_Return);
    app.await_focus("movieDetails/playButton");
}

TEST_F(Keyboard, FindLeavesThePlayerWithItsProgressWhereFAloneFillsTheScreen)
{
    create_profile();
    app.press(Qt::Key_F, Qt::ControlModifier);
    app.type("robo");
    app.click("movieResults/card:Eu, Robô (2004)");
    play("movieDetails/playButton");
    app.press(Qt::Key_F);
    app.await_that("full screen", [this] { return app.full_screen(); });
    app.press(Qt::Key_F);
    app.await_that("the window again", [this] { return !app.full_screen(); });
    app.press(Qt::Key_M, Qt::ControlModifier);
    // The sound must still be on, since M alone mutes, as the first test shows.
    EXPECT_GT(app.playback("volume").toDouble(), 0) << "Ctrl+M is not M";
    app.press(Qt::Key_Right);
    app.press(Qt::Key_Right);
    const double left_at = position();
    // Two steps forward must carry the film well past its beginning, or resuming could not be told
    // from starting again.
    ASSERT_GT(left_at, 20);

    app.press(Qt::Key_F);
    app.await_that("full screen", [this] { return app.full_screen(); });
    // Pressed in full screen: the one shortcut has to close the player, bring the window back and
    // focus the search field.
    app.press(Qt::Key_F, Qt::ControlModifier);
    app.await_focus("searchField");
    app.await_gone("player");
    app.await_that("the window again", [this] { return !app.full_screen(); });
    app.type("chefao"); // in place of the words left selected
    app.await("movieResults/card:O Poderoso Chefão (1972)");
    app.await_gone("movieResults/card:Eu, Robô (2004)");
    app.click("nav:home");
    // The video ran on after `left_at` was read, so play() accepts the resumed position only from
    // there onwards, which a start from 0 would fail.
    play("resumeShelf/card:Eu, Robô (2004)", left_at);
}

TEST_F(Keyboard, ChoosesASeasonFromTheListThatItOpens)
{
    create_profile();
    app.click("recentShelf/card:Maré Alta");
    app.press_until_focus(Qt::Key_Down, "seasonDropdown");
    app.press(Qt::Key_Return);
    // The list opens with the focus on the current season, so a single Down reaches the second.
    app.await_focus("option:Temporada 1");
    app.press(Qt::Key_Down);
    app.await_focus("option:Temporada 2");
    app.press(Qt::Key_Return);
    app.await_gone("option:Temporada 1");
    app.await_text("seasonDropdown", "Temporada 2");
    // Once the list has closed, the focus must be back on the dropdown for the keys to go on
    // working.
    app.await_focus("seasonDropdown");
}

} // namespace
} // namespace vesko::test
