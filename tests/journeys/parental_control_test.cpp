#include "journeys/journey.h"

#include "vesko_play/services/profiles/access_store.h"

namespace vesko::test {
namespace {

class ParentalControl : public Journey {
protected:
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

    std::string stored_pin_hash() const
    {
        const auto vault = platform::open_credential_vault(folders.data);
        return AccessStore(*vault).load_profile("profile-1").fields.at("adultPinHash");
    }
};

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
    secrets.push_back(stored_pin_hash());

    app.click("nav:channels");
    app.await("channelGrid/card:Canal Aurora");
    EXPECT_FALSE(app.shows("card:Canal Reservado"));
    app.click("option:Adultos +18");
    enter_pin("0000");
    app.await_text("statusLine", "PIN incorreto");
    EXPECT_FALSE(app.shows("card:Canal Reservado"));
    enter_pin("4719");
    app.await("channelGrid/card:Canal Reservado");
    choose_adult_films();
    app.await("titleGrid/card:Noite Reservada (2020)");

    app.click("switchProfileButton");
    open_profile();
    choose_adult_films();
    app.await("pinField");
    EXPECT_FALSE(app.shows("card:Noite Reservada (2020)"));
}

} // namespace
} // namespace vesko::test
