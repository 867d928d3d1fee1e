#include "journeys/journey.h"

namespace vesko::test {
namespace {

class Watching : public Journey {
protected:
    /// `share` goes from 0 to 1.
    void seek_to(double share) { app.click("playerSeekBar", share); }
};

TEST_F(Watching, AFilmIsFoundFavouritedPlayedAndResumedAfterARestart)
{
    create_profile();
    app.click("nav:movies");
    app.click("categoryDropdown");
    app.click("option:Drama");
    app.await_text("moviesPage/gridTotal", "1 título");
    app.click("titleGrid/card:O Poderoso Chefão (1972)");
    app.await_text("movieDetails", "Um patriarca passa os negócios");

    app.click("nav:search");
    app.fill("searchField", "eu robo");
    app.click("movieResults/card:Eu, Robô (2004)");
    app.click("movieDetails/favoriteButton");
    play("movieDetails/playButton");
    seek_to(0.5);
    watch_a_moment();
    app.press(Qt::Key_Space);
    app.await_that("the pause", [this] { return app.playback("paused").toBool(); });
    const double stopped_at = position();
    EXPECT_GT(stopped_at, CLIP_LENGTH.count() * 0.45);
    app.click("playerBack");
    app.await_text("movieDetails/playButton", "Continuar");

    app.restart();
    open_profile();
    app.await("favoritesShelf/card:Eu, Robô (2004)");
    play("resumeShelf/card:Eu, Robô (2004)", stopped_at);
}

} // namespace
} // namespace vesko::test
