/*
 * Checks the store of favourites, which keeps one JSON list for each source in SQLite. Lists are
 * cleaned on the way in, and an edit is merged with what is stored by comparing it with the list
 * the user was shown. Loading forgives a damaged list, whereas reading reports it.
 */
#include "testing/temp_dir.h"

#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/support/sqlite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vesko::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Favorite film(const std::string& id)
{
    return {.id = id, .title = "Filme " + id, .type = "Filme"};
}

class FavoriteStoreTest : public testing::Test {
protected:
    TempDir folder;
    // The folder "data" is not made here, so the store has to create it with its first write.
    std::filesystem::path file = folder / "data" / FavoriteStore::FILE_NAME;
    FavoriteStore store{file};
};

TEST_F(FavoriteStoreTest, OnlyTheSevenFieldsOfWholeDistinctFavouritesAreStored)
{
    Favorites cards;
    // The number 42 becomes the text "42", the second card repeats its id and type, the third has
    // a blank title and the fourth is no object. The last card shares the id but not the type, so
    // it stays.
    for (const Json& card : Json::parse(R"([
             {"id": 42, "title": " Ação ", "type": "Filme", "streamUrl": "http://secret", "badge": "4K"},
             {"id": "42", "title": "Repetido", "type": "Filme"},
             {"id": "43", "title": " ", "type": "Filme"},
             "not a card",
             {"id": "42", "title": "TV", "type": "Canal"}])")) {
        cards.push_back(favorite_from_json(card));
    }

    const Favorites saved = store.save_source("a", cards);

    EXPECT_EQ(FavoriteStore(file).load_source("a"), saved);
    EXPECT_EQ(sqlite::Database(file).query_text("SELECT items_json FROM favorites"),
              R"([{"id":"42","title":"Ação","type":"Filme","meta":"","badge":"4K","accent":"","shade":""},)"
              R"({"id":"42","title":"TV","type":"Canal","meta":"","badge":"","accent":"","shade":""}])");
}

TEST_F(FavoriteStoreTest, SourcesAreKeptApartAndABlankOneIsNotStored)
{
    // A blank source still gets the cleaned list back, here one film for two equal ones, but no
    // file comes into being.
    EXPECT_THAT(store.save_source(" ", {film("1"), film("1")}), ElementsAre(film("1")));
    EXPECT_THAT(store.save_edit("", {film("1")}, {film("1")}), ElementsAre(film("1")));
    EXPECT_FALSE(std::filesystem::exists(file));

    store.save_source("a", {film("1")});
    store.save_source("b", {film("2")});
    store.clear_source("a");

    EXPECT_THAT(store.read_source("a"), IsEmpty());
    EXPECT_THAT(store.read_source("b"), ElementsAre(film("2")));
}

TEST_F(FavoriteStoreTest, AnEditOfAnOutdatedListKeepsWhatASyncChangedMeanwhile)
{
    const Favorites shown{film("kept"), film("removed here"), film("removed there")};
    store.save_source("a", {film("kept"), film("removed here"), film("added there")});

    // Compared with what was shown, the user added one film and removed another. "removed there"
    // is in both of the user's lists but no longer stored, so it stays away, and "added there"
    // survives at the end.
    store.save_edit("a", shown, {film("added here"), film("kept"), film("removed there")});

    EXPECT_THAT(store.load_source("a"), ElementsAre(film("added here"), film("kept"), film("added there")));
}

TEST_F(FavoriteStoreTest, ConcurrentEditsLoseNothing)
{
    std::vector<std::jthread> writers;
    for (int writer = 0; writer < 8; ++writer) {
        // Each writer starts from an empty list and adds its own film. If the read and the write
        // of an edit could be interleaved with those of another, one film would overwrite the
        // other.
        writers.emplace_back([&, writer] { store.save_edit("a", {}, {film(std::to_string(writer))}); });
    }
    // Destroying the threads joins them, so the count below comes after the last edit.
    writers.clear();

    EXPECT_EQ(store.load_source("a").size(), 8U);
}

TEST_F(FavoriteStoreTest, ADamagedListLoadsAsEmptyFailsAReadAndIsReplacedByTheNextEdit)
{
    // The first text is not JSON at all; the second is valid JSON but an object where a list
    // belongs.
    for (const char* damaged : {"[{", R"({"id": "1"})"}) {
        store.save_source("a", {film("1")});
        sqlite::Database(file).execute("UPDATE favorites SET items_json = ?", damaged);

        EXPECT_THAT(store.load_source("a"), IsEmpty());
        EXPECT_THROW(store.read_source("a"), sqlite::DatabaseError);
        // Merging with an empty list would drop film 1 as removed elsewhere. Over a damaged list
        // the edited one is stored whole.
        store.save_edit("a", {film("1")}, {film("1"), film("2")});
        EXPECT_THAT(store.read_source("a"), ElementsAre(film("1"), film("2")));
    }
}

} // namespace
} // namespace vesko::test
