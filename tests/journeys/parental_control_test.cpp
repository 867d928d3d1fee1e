/*
 * Checks that adult channels and films stay hidden until the PIN is entered, and what locks them
 * again or leaves them open. Each test makes a profile, goes to the adult category and looks both
 * for the PIN field and for a title that must not show before it is filled in. Some also read or
 * change the stored profile through the credential vault in the data folder, which the app uses
 * too. Profiles start with the default PIN 0000.
 */
#include "demo_provider/demo_catalog.h"
#include "fakes/metadata_sources.h"
#include "journeys/journey.h"

#include "vesko_play/services/profiles/access_store.h"

#include <QRegularExpression>

namespace vesko::test {
namespace {

class ParentalControl : public Journey {
protected:
    // Does not wait for an outcome, because that depends on the lock: the caller expects either
    // the titles or the PIN field.
    void choose_adult_films()
    {
        app.click("nav:movies");
        app.click("categoryDropdown");
        app.click("option:Adultos +18");
    }

    void enter_pin(const QString& pin)
    {
        app.fill("pinField", pin);
        app.click("confirmButton");
    }

    // Opens the vault anew on each call, so it can be polled for what the app has stored in the
    // meantime.
    ProfileRecord stored_profile() const
    {
        const auto vault = platform::open_credential_vault(folders.data);
        return AccessStore(*vault).load_profile("profile-1");
    }

    // The field is taken with at(), so it has to exist: ask only after a PIN has been set.
    std::string stored_pin_hash() const { return stored_profile().fields.at("adultPinHash"); }
};

TEST_F(ParentalControl, TheDialogThatReplacesTheDefaultPinBreaksNoWordAtItsHyphen)
{
    create_profile();
    app.click("nav:settings");
    // Where the lines break depends on the width, so the message is laid out in a wide and in a
    // narrow window.
    for (const QSize size : {QSize(1280, 760), QSize(900, 560)}) {
        SCOPED_TRACE(size.width());
        app.resize(size);
        app.click("changePinButton");
        app.await_text("dialogMessage", "0000");
        // A line that ends in a hyphen between two letters.
        static const QRegularExpression CUT_AT_HYPHEN(R"(\w[-\x{2010}\x{2011}]\s*$)",
                                                      QRegularExpression::UseUnicodePropertiesOption);
        // A line such as "guarda-" matches, with or without spaces after it, but "PIN -" does not,
        // since a letter must stand right before the hyphen. The Unicode option lets accented
        // letters count as letters.
        for (const QString& line : app.lines("dialogMessage")) {
            EXPECT_FALSE(CUT_AT_HYPHEN.match(line).hasMatch()) << line.toStdString();
        }
        EXPECT_TRUE(app.has_every_glyph("dialogMessage"));
        // Closed before the next size, so that the button can be clicked again and the dialog
        // opens afresh.
        app.press(Qt::Key_Escape);
        app.await_gone("dialogMessage");
    }
}

TEST_F(ParentalControl, AdultTitlesNeedTheProfilesOwnPinOnEachVisit)
{
    create_profile();
    app.click("nav:settings");
    app.click("changePinButton");
    app.fill("currentPinField", "0000");
    app.fill("newPinField", "4719");
    app.fill("confirmPinField", "4719");
    app.click("confirmButton");
    app.await_text("changePinButton", "Alterar PIN");
    // TearDown then searches the files for the hash too, so the vault must not hold it in the
    // clear either.
    secrets.push_back(stored_pin_hash());

    app.click("nav:channels");
    app.await("channelGrid/card:Canal Aurora");
    EXPECT_FALSE(app.shows("card:Canal Reservado"));
    app.click("option:Adultos +18");
    // The default PIN must stop working once the profile has its own.
    enter_pin("0000");
    app.await_text("statusLine", "PIN incorreto");
    EXPECT_FALSE(app.shows("card:Canal Reservado"));
    enter_pin("4719");
    app.await("channelGrid/card:Canal Reservado");
    choose_adult_films();
    app.await("titleGrid/card:Noite Reservada (2020)");

    // Leaving the profile ends the unlocking, so coming back to the same one has to ask for the
    // PIN again.
    app.click("switchProfileButton");
    open_profile();
    choose_adult_films();
    app.await("pinField");
    EXPECT_FALSE(app.shows("card:Noite Reservada (2020)"));
}

TEST_F(ParentalControl, AjustesSaysThatARefreshOfTheListLocksAdultTitlesAgain)
{
    create_profile();
    choose_adult_films();
    // No PIN was set in this test, so the default one opens the titles, and the later message
    // speaks of "PIN padrão".
    enter_pin("0000");
    app.await("titleGrid/card:Noite Reservada (2020)");
    app.click("nav:settings");
    app.await_text("settingsPage",
                   "O conteúdo adulto está liberado até você sair do perfil ou atualizar a lista.");

    // The refresh is asked for by hand here and locks the titles; the last test covers a renewal
    // that runs by itself and must not.
    app.click("refreshListButton");
    app.await_text("settingsPage", "O conteúdo adulto está protegido pelo PIN padrão.");
    choose_adult_films();
    app.await("pinField");
    EXPECT_FALSE(app.shows("card:Noite Reservada (2020)"));
}

TEST_F(ParentalControl, TheDemoPlaylistKeepsItsAdultTitlesBehindThePin)
{
    MetadataSources sources;
    // Served before the profile is made, so that the playlist it loads is the demo's.
    demo::serve_demo(provider, sources, demo::CatalogSize::Small);
    create_playlist_profile();

    app.click("nav:channels");
    app.await("channelGrid/card:Canal Aurora");
    EXPECT_FALSE(app.shows("card:Canal Reservado"));
    // Another category still opens without a PIN: only the adult one is held back.
    app.click("option:Filmes e Séries");
    app.await("channelGrid/card:Cine Lumiar");
    app.click("nav:movies");
    app.await_text("gridTotal", "42 títulos"); // of the 44 films, all but the two adult ones
    app.click("categoryDropdown");
    app.click("option:Drama");
    app.await("titleGrid/card:O Farol de Dentro");
    app.click("categoryDropdown");
    app.click("option:Adultos +18");
    app.await("pinField");
    EXPECT_FALSE(app.shows("card:Noite Reservada"));
    enter_pin("0000");
    app.await("titleGrid/card:Noite Reservada");
    app.await("titleGrid/card:Depois das Onze");
    // The PIN was entered among the films, and the channels must open without being asked for it
    // again.
    app.click("nav:channels");
    app.click("option:Adultos +18");
    app.await("channelGrid/card:Canal Reservado");
}

TEST_F(ParentalControl, AdultTitlesStayUnlockedWhileTheListIsRenewedBehindThem)
{
    create_profile();
    // is_empty() returns false on an error as well, so a folder that does not exist yet would pass
    // for a filled one without the check of `missing`, which the call on the left has set by then.
    app.await_that("the snapshot", [this] {
        std::error_code missing;
        return !std::filesystem::is_empty(folders.cache / "snapshots", missing) && !missing;
    });
    // The app is stopped while its stored profile is changed from outside, and the block below
    // closes the vault again before the next start.
    app.quit();
    {
        const auto vault = platform::open_credential_vault(folders.data);
        ASSERT_TRUE(AccessStore(*vault).save_profile_list_update("profile-1", 0)) << "due for renewal";
    }
    // Held back before the start, so that the renewal cannot finish until the titles have been
    // unlocked.
    provider.stall("get_vod_streams");
    app.start();
    open_profile();
    choose_adult_films();
    enter_pin("0000");
    app.await("titleGrid/card:Noite Reservada (2020)");

    provider.http().release();
    // The time was set to 0 above, so any later value shows that the renewal has gone through.
    app.await_that("the renewed list", [this] { return stored_profile().last_list_update_at() > 0; });
    // Checked at once, without waiting: the title must still be there when the renewed list is in,
    // and no PIN field may have taken its place.
    EXPECT_TRUE(app.shows("titleGrid/card:Noite Reservada (2020)"));
    EXPECT_FALSE(app.shows("pinField"));
}

} // namespace
} // namespace vesko::test
