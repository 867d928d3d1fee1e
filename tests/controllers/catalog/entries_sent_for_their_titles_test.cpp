#include "controllers/rig/account_rig.h"

#include "vesko_play/services/catalog/item_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesko::test {
namespace {

using testing::IsEmpty;

/// What the account learns of an entry is of the title that the entry was saved for, or nothing.
class EntriesSentForTheirTitles : public testing::Test {
protected:
    AccountServer server;
    AccountRig here{server};
    AccountRig there{server};

    // A film re-imported under a new stream id, the same in all else.
    static XtreamCatalog titanic_under(int stream_id)
    {
        const Json marks = {{"added", "1650000000"}, {"stream_icon", "http://img.test/titanic.jpg"}};
        return XtreamCatalog().add_movie(stream_id, "Titanic (Dublado)", "Drama", marks);
    }
    const XtreamCatalog titanic_before = titanic_under(47627);
    const XtreamCatalog titanic_after = titanic_under(70328);

    /// Waits until the computer holds one progress, at `percent` of the film.
    static bool holds_one_progress_at(AccountRig& computer, int percent)
    {
        return wait_until([&] {
            const auto held = computer.progress_store.load_source(computer.fingerprint);
            return held.size() == 1
                   && held.begin()->second.position_ms * 100 == held.begin()->second.duration_ms * percent;
        });
    }
};

// The short digests of stream ids 35097 and 40686 agree, so a film of the same name under the other id
// takes the key of the first one. Here the entry shows nowhere; the account must not learn it either.
TEST_F(EntriesSentForTheirTitles, AnEntryShownNowhereIsNotSentForTheTitleNowUnderItsKey)
{
    ASSERT_EQ(stable_identifier("movie", "35097", "Xis"), stable_identifier("movie", "40686", "Xis"));
    const auto listing = [](int id) { return XtreamCatalog().add_movie(id, "Xis", "Drama"); };
    here.open(listing(35097));
    here.watch(here.card("filmes", 35097), 40);
    here.like(35097);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 1; }));
    here.sync();

    here.provider.serve(listing(40686));
    here.refresh();
    here.settle();
    ASSERT_EQ(here.card("filmes", 40686)["progress"], 0.0) << "shown nowhere here";
    ASSERT_THAT(here.titles("favoritos"), IsEmpty());
    here.sync();
    there.open(listing(40686));
    there.sync();

    EXPECT_EQ(there.card("filmes", 40686)["progress"], 0.0);
    EXPECT_THAT(there.titles("favoritos"), IsEmpty());
}

// The other way: what the account holds for the film now under that key is not written over the entry kept
// there for the film that left.
TEST_F(EntriesSentForTheirTitles, WhatTheAccountHoldsForTheTitleUnderAWithheldKeyKeepsOffIt)
{
    const auto listing = [](int id) { return XtreamCatalog().add_movie(id, "Xis", "Drama"); };
    here.open(listing(35097));
    here.watch(here.card("filmes", 35097), 40);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 1; }));
    const std::string key = here.card("filmes", 35097)["progressKey"].toString().toStdString();
    here.sync();
    here.provider.serve(listing(40686));
    here.refresh();
    here.settle();
    ASSERT_EQ(here.card("filmes", 40686)["progress"], 0.0) << "shown nowhere here";

    there.open(listing(40686));
    there.watch(there.card("filmes", 40686), 70);
    ASSERT_TRUE(wait_until([&] { return there.progress_store.load_source(there.fingerprint).size() == 1; }));
    there.sync();
    here.sync();

    EXPECT_EQ(here.progress_store.load_source(here.fingerprint)[key].position_ms,
              here.progress_store.load_source(here.fingerprint)[key].duration_ms * 4 / 10)
        << "the first film's 40% stays";
    EXPECT_EQ(here.card("filmes", 40686)["progress"], 0.0);
}

// A save on the film now under the key of one that left sets the first film's entry aside, under a key of its
// own: it has not left its store, and the account keeps it for that film.
TEST_F(EntriesSentForTheirTitles, AnEntrySetAsideForASaveUnderItsKeyIsNotRemovedFromTheAccount)
{
    const auto listing = [](int id) { return XtreamCatalog().add_movie(id, "Xis", "Drama"); };
    here.open(listing(35097));
    here.watch(here.card("filmes", 35097), 40);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 1; }));
    here.sync();
    there.open(listing(35097));
    there.sync();
    ASSERT_GT(there.card("filmes", 35097)["progress"].toDouble(), 0.0);

    here.provider.serve(listing(40686));
    here.refresh();
    here.settle();
    ASSERT_EQ(here.card("filmes", 40686)["progress"], 0.0) << "shown nowhere here";
    here.watch(here.card("filmes", 40686), 70);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 2; }));
    here.sync();
    there.sync();

    EXPECT_GT(there.card("filmes", 35097)["progress"].toDouble(), 0.0) << "the first film's 40% stays";
}

// An entry that a new list moves to another key has not left its store, whether the account knows its title
// there by another identifier (a re-import) or by none (a film the list now numbers by place): the account's
// other computers, on the list before, keep what they hold for it.
TEST_F(EntriesSentForTheirTitles, AnEntryThatTheListMovesIsNotRemovedFromTheAccount)
{
    const Json added = {{"added", "1700000000"}};
    XtreamCatalog by_place;
    by_place.add_movie(3, "Xis", "Drama", {{"stream_id", nullptr}, {"added", "1700000000"}});
    const std::pair<const char*, XtreamCatalog> lists[] = {
        {"re-imported", XtreamCatalog().add_movie(9, "Xis", "Drama", added)},
        {"numbered by place", by_place}};
    for (const auto& [name, moved_list] : lists) {
        SCOPED_TRACE(name);
        AccountServer account;
        AccountRig sender{account};
        AccountRig keeper{account};
        const XtreamCatalog before = XtreamCatalog().add_movie(7, "Xis", "Drama", added);
        sender.open(before);
        sender.watch(sender.card("filmes", 7), 40);
        sender.like(7);
        ASSERT_TRUE(
            wait_until([&] { return sender.progress_store.load_source(sender.fingerprint).size() == 1; }));
        const std::string key = sender.card("filmes", 7)["progressKey"].toString().toStdString();
        sender.sync();
        keeper.open(before);
        keeper.sync();
        ASSERT_GT(keeper.card("filmes", 7)["progress"].toDouble(), 0.0);

        sender.provider.serve(moved_list);
        sender.refresh();
        sender.settle();
        ASSERT_TRUE(wait_until([&] {
            const auto held = sender.progress_store.load_source(sender.fingerprint);
            return held.size() == 1 && !held.contains(key);
        })) << "moved to the key of its title in the new list";
        sender.sync();
        keeper.sync();

        EXPECT_GT(keeper.card("filmes", 7)["progress"].toDouble(), 0.0) << "the 40% stays";
        EXPECT_THAT(keeper.titles("favoritos"), testing::ElementsAre("Xis"));
        EXPECT_EQ(keeper.progress_store.load_source(keeper.fingerprint).size(), 1U);
    }
}

// A film re-imported under a new stream id: the computer that moved its entry first went on watching it, and
// the account holds that under the new id. The other computer's entry, moved later and unchanged since its
// last sync, takes the later record, and is not sent over it.
TEST_F(EntriesSentForTheirTitles, AnEntryThatTheListMovesTakesTheLaterRecordThatTheAccountHoldsForItsTitle)
{
    here.open(titanic_before);
    here.watch(here.card("filmes", 47627), 14);
    ASSERT_TRUE(holds_one_progress_at(here, 14));
    here.sync();
    there.open(titanic_before);
    there.sync();
    ASSERT_TRUE(holds_one_progress_at(there, 14));

    here.provider.serve(titanic_after);
    here.refresh();
    here.settle();
    here.watch(here.card("filmes", 70328), 71);
    ASSERT_TRUE(holds_one_progress_at(here, 71));
    here.sync();
    there.sync(); // still on the list before: the record of the new id names no title there
    there.provider.serve(titanic_after);
    there.refresh();
    there.settle();
    there.sync();
    here.sync();

    EXPECT_TRUE(holds_one_progress_at(there, 71)) << "the later record";
    EXPECT_TRUE(holds_one_progress_at(here, 71)) << "not written over by the earlier one";
    EXPECT_DOUBLE_EQ(there.card("filmes", 70328)["progress"].toDouble(), 0.71);
}

// The same, but the other computer went on watching on the list before, after the first had moved the entry:
// its entry is the later one, and is sent over the account's record of the new id.
TEST_F(EntriesSentForTheirTitles, AnEntryThatTheListMovesKeepsItsLaterProgressOverTheAccountsRecordOfItsTitle)
{
    here.open(titanic_before);
    here.watch(here.card("filmes", 47627), 14);
    ASSERT_TRUE(holds_one_progress_at(here, 14));
    here.sync();
    there.open(titanic_before);
    there.sync();
    here.provider.serve(titanic_after);
    here.refresh();
    here.settle();
    here.sync(); // the moved entry, sent under the new id

    // The account stamps what it takes by its own clock, which the other computer's later save passes.
    there.clock.advance(std::chrono::system_clock::now().time_since_epoch()
                        - there.clock.now().time_since_epoch() + std::chrono::minutes(1));
    there.watch(there.card("filmes", 47627), 30);
    ASSERT_TRUE(holds_one_progress_at(there, 30));
    there.sync();
    there.provider.serve(titanic_after);
    there.refresh();
    there.settle();
    there.sync();
    here.sync();

    EXPECT_TRUE(holds_one_progress_at(there, 30)) << "its own, the later";
    EXPECT_TRUE(holds_one_progress_at(here, 30)) << "sent";
}

// A film renamed to its translation beside a copy of its name, and back: its entry showed nowhere meanwhile,
// and the save made on the translation takes its key back from it. The sync goes on with the film: the later
// save is sent, and what the other computer saves since comes back.
TEST_F(EntriesSentForTheirTitles, AFilmTranslatedBesideACopyAndBackGoesOnSyncing)
{
    const auto listing = [](const char* name) {
        return XtreamCatalog()
            .add_movie(
                100, name, "Drama",
                {{"added", "1655000000"}, {"stream_icon", "http://img.test/chihiro.jpg"}, {"year", "2001"}})
            .add_movie(
                101, "A Viagem de Chihiro", "Drama",
                {{"added", "1655000100"}, {"stream_icon", "http://img.test/chihiro.jpg"}, {"year", "2001"}});
    };
    const auto shows = [](AccountRig& computer, double progress) {
        return wait_until([&] {
            computer.sync();
            return computer.card("filmes", 100)["progress"].toDouble() == progress;
        });
    };
    here.open(listing("A Viagem de Chihiro"));
    here.watch(here.card("filmes", 100), 10);
    here.settle();
    here.sync();
    there.open(listing("A Viagem de Chihiro"));
    ASSERT_TRUE(shows(there, 0.1));

    here.provider.serve(listing("Spirited Away"));
    here.refresh();
    here.settle();
    here.watch(here.card("filmes", 100), 20);
    here.settle();
    here.provider.serve(listing("A Viagem de Chihiro"));
    here.refresh();
    here.settle();
    ASSERT_EQ(here.card("filmes", 100)["progress"].toDouble(), 0.2) << "the later save, on its film";

    here.watch(here.card("filmes", 100), 25);
    here.settle();
    EXPECT_TRUE(shows(there, 0.25)) << "sent";
    there.watch(there.card("filmes", 100), 40);
    there.settle();
    EXPECT_TRUE(shows(here, 0.4)) << "brought";
}

// A film known by its place, saved here, then later on the other computer: what the account brings over the
// entry saved here shows, also once the program starts again.
TEST_F(EntriesSentForTheirTitles, WhatTheOtherComputerSavesLaterOnAFilmByPlaceShowsAfterARestart)
{
    XtreamCatalog by_place;
    by_place.add_movie(3, "Xis", "Drama", {{"stream_id", nullptr}, {"added", "1700000000"}});
    const auto film = [](const AccountRig& computer) { return computer.list("filmes").front().toMap(); };
    here.open(by_place);
    here.watch(film(here), 40);
    ASSERT_TRUE(holds_one_progress_at(here, 40));
    here.sync();
    there.open(by_place);
    there.sync();
    ASSERT_TRUE(holds_one_progress_at(there, 40));
    here.watch(film(here), 50); // the evidence here is then of a save of this run
    ASSERT_TRUE(holds_one_progress_at(here, 50));
    here.settle();
    here.sync();
    there.sync();
    ASSERT_TRUE(holds_one_progress_at(there, 50));

    there.clock.advance(std::chrono::system_clock::now().time_since_epoch()
                        - there.clock.now().time_since_epoch() + std::chrono::minutes(1));
    there.watch(film(there), 70);
    ASSERT_TRUE(holds_one_progress_at(there, 70));
    there.sync();
    here.sync();
    ASSERT_TRUE(holds_one_progress_at(here, 70));
    ASSERT_DOUBLE_EQ(film(here)["progress"].toDouble(), 0.7);
    here.settle();

    here.restart();
    here.open();
    here.settle();
    EXPECT_DOUBLE_EQ(film(here)["progress"].toDouble(), 0.7);
}

// What the account brings is saved for the title that it names in the list of then: a film that takes its
// stream id in the next list, of another name, picture and time added, is another film.
TEST_F(EntriesSentForTheirTitles, WhatTheAccountBroughtStaysOffAFilmThatTakesItsStreamIdInTheNextList)
{
    const XtreamCatalog before =
        XtreamCatalog().add_movie(12, "Matrix", "Drama", {{"added", ""}}).add_movie(10, "Duna", "Drama");
    here.open(before);
    here.watch(here.card("filmes", 12), 40);
    here.like(12);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 1; }));
    here.sync();
    there.open(before);
    there.sync();
    there.settle();
    ASSERT_GT(there.card("filmes", 12)["progress"].toDouble(), 0.0);

    there.provider.serve(
        XtreamCatalog()
            .add_movie(10, "Duna", "Drama")
            .add_movie(12, "Coco 2", "Drama",
                       {{"stream_icon", "http://img.test/coco2.jpg"}, {"added", "1790000000"}}));
    there.refresh();
    there.settle();
    there.sync();
    ASSERT_EQ(there.card("filmes", 12)["progress"], 0.0);
    ASSERT_THAT(there.titles("favoritos"), testing::Not(testing::Contains("Coco 2")));

    // Nor does what is saved there for the other film reach the first one here.
    there.watch(there.card("filmes", 12), 70);
    ASSERT_TRUE(wait_until([&] { return there.progress_store.load_source(there.fingerprint).size() == 2; }));
    there.sync();
    here.sync();
    EXPECT_NEAR(here.card("filmes", 12)["progress"].toDouble(), 0.4, 0.05);
}

/// Two namesakes numbered by place, `one` first, told apart by their covers; the time added is each film's
/// own, and moves with it.
XtreamCatalog twins(const std::string& one, const std::string& other)
{
    const auto listed = [](const std::string& cover) {
        return Json{{"stream_id", nullptr},
                    {"stream_icon", cover},
                    {"added", cover.ends_with("1.jpg") ? "1700000001" : "1700000002"}};
    };
    XtreamCatalog catalog;
    catalog.add_movie(1, "Gama (2010)", "Drama", listed(one));
    catalog.add_movie(2, "Gama (2010)", "Drama", listed(other));
    return catalog;
}

/// The film of `cover` as the computer lists it.
QVariantMap with_cover(const AccountRig& computer, const std::string& cover)
{
    for (const QVariant& entry : computer.list("filmes")) {
        if (entry.toMap().value("logoUrl").toString().toStdString() == cover) {
            return entry.toMap();
        }
    }
    return {};
}

// An entry that the account brings is written under the key of the title that it names in the list of
// today, and is first shown there. Numbered by place, two namesakes then change places.
TEST_F(EntriesSentForTheirTitles, AnEntryFromTheAccountStaysWithItsTitleWhenTheListIsNumberedAnew)
{
    const std::string first = "http://img.test/gama-1.jpg";
    const std::string second = "http://img.test/gama-2.jpg";
    here.open(twins(first, second));
    there.open(twins(first, second));
    here.watch(with_cover(here, first), 40);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 1; }));
    here.sync();
    there.sync();
    ASSERT_EQ(with_cover(there, first)["progress"], 0.4);

    there.provider.serve(twins(second, first));
    there.refresh();
    there.settle();

    EXPECT_EQ(with_cover(there, second)["progress"], 0.0);
}

// The same for a favourite that the account brings.
TEST_F(EntriesSentForTheirTitles, AFavouriteFromTheAccountStaysWithItsTitleWhenTheListIsNumberedAnew)
{
    const auto favourite_ids = [](const AccountRig& computer) {
        std::vector<QString> ids;
        for (const QVariant& card : computer.list("favoritos")) {
            ids.push_back(card.toMap()["id"].toString());
        }
        return ids;
    };
    const std::string first = "http://img.test/gama-1.jpg";
    const std::string second = "http://img.test/gama-2.jpg";
    here.open(twins(first, second));
    there.open(twins(first, second));
    here.controller->salvar_favoritos({with_cover(here, first)});
    here.sync();
    there.sync();
    ASSERT_THAT(favourite_ids(there), testing::ElementsAre(with_cover(there, first)["id"].toString()));

    there.provider.serve(twins(second, first));
    there.refresh();
    there.settle();

    EXPECT_THAT(favourite_ids(there),
                testing::Not(testing::Contains(with_cover(there, second)["id"].toString())));
}

// The account stamps what it is sent with its own time, later than the save here, and the sync writes that
// copy into the store, should the program end before the sync's result is shown. Numbered by place, the
// progress is still that of the same title, and shows there when the list is opened again.
TEST_F(EntriesSentForTheirTitles, AProgressThatTheAccountStampsAnewStaysOnItsTitleNumberedByPlace)
{
    XtreamCatalog listing;
    listing.add_movie(1, "Alfa", "Drama", Json{{"stream_id", nullptr}});
    listing.add_movie(2, "Beta", "Drama", Json{{"stream_id", nullptr}});
    const auto alfa = [&] {
        for (const QVariant& entry : here.list("filmes")) {
            if (entry.toMap().value("title").toString() == "Alfa") {
                return entry.toMap();
            }
        }
        return QVariantMap();
    };
    here.open(listing);
    here.watch(alfa(), 40);
    ASSERT_TRUE(wait_until([&] { return here.progress_store.load_source(here.fingerprint).size() == 1; }));
    const auto [key, saved] = *here.progress_store.load_source(here.fingerprint).begin();

    ProgressRecord echoed = saved;
    echoed.updated_at = (saved.updated_at / 1'000'000 + 250) * 1'000'000;
    here.progress_store.save_synced(here.fingerprint, {{key, echoed}});
    here.restart();
    here.open(listing);
    here.settle();

    EXPECT_EQ(alfa()["progress"], 0.4);
}

} // namespace
} // namespace vesko::test
