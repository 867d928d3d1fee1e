/*
 * Checks which channels the model lists for a category and which row changes it reports when the
 * list or the category is replaced. Adult channels are recognised by category or by title, and are
 * hidden unless their own category is chosen and unlocked. Unlike a comparison of whole lists, the
 * expected changes show whether a view can keep its delegates.
 */
#include "testing/qt_testing.h"
#include "view/model_watch.h"

#include "vesko_play/view/channel_list_model.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

CatalogItem channel(const char* id, const char* category, const char* title = "Canal")
{
    CatalogItem item;
    item.id = id;
    item.category = category;
    item.title = title;
    return item;
}

TEST(ChannelListModel, ListsAdultChannelsOnlyInAnUnlockedAdultCategory)
{
    ChannelListModel model;
    const ModelWatch watch(model);
    // Channel b has spaces around its category and still belongs to "Esportes"; c has none and
    // falls under "Geral". Channel y is adult by its title alone and appears in no case below, not
    // even under "XXX".
    model.set_channels(ItemList({channel("a", "Esportes"), channel("b", " Esportes "), channel("c", ""),
                                 channel("x", "XXX"), channel("y", "Esportes", "Canal XXX")}));

    const struct {
        const char* category;
        bool unlocked;
        const char* ids;
    } cases[] = {
        {"Todos", false, "abc"}, {"Todos", true, "abc"}, {"Esportes", true, "ab"}, {"Geral", false, "c"},
        {"XXX", true, "x"},      {"XXX", false, ""},     {"esportes", false, ""},
    };
    // One model serves all cases, so each also checks that nothing lingers from the category and
    // lock before it.
    for (const auto& [category, unlocked, ids] : cases) {
        model.set_category(category);
        model.set_adult_unlocked(unlocked);
        EXPECT_EQ(watch.ids(), ids) << category << ' ' << unlocked;
    }
}

TEST(ChannelListModel, KeepsItsRowsThroughARefreshedList)
{
    ChannelListModel model;
    ModelWatch watch(model);
    model.set_channels(ItemList({channel("a", "TV"), channel("b", "TV"), channel("c", "TV")}));
    watch.take_changes();

    // The adult channel x never becomes a row, so "abc" turns into "anc": b leaves row 1 and n
    // takes its place. The change then spans every row, although only c has a new title.
    model.set_channels(ItemList(
        {channel("x", "XXX"), channel("a", "TV"), channel("n", "TV"), channel("c", "TV", "Novo nome")}));

    EXPECT_EQ(watch.take_changes(), "remove 1-1, insert 1-1, change 0-2");
    EXPECT_EQ(watch.ids(), "anc");
    EXPECT_EQ(watch.tile(2).title, "Novo nome");
}

// A view keeps the delegates of rows that stay, and gives them the channels of the new category.
TEST(ChannelListModel, ChangesItsRowsInPlaceForAnotherCategory)
{
    ChannelListModel model;
    ModelWatch watch(model);
    model.set_channels(ItemList({channel("a", "TV"), channel("b", "Filmes"), channel("c", "TV"),
                                 channel("d", "Filmes"), channel("e", "Filmes")}));
    watch.take_changes();

    // Each case starts from the rows the previous one left. From five rows to the two of "TV", the
    // last three are removed and the first two refilled; "Filmes" then needs one more row, at 2.
    const struct {
        const char* category;
        const char* changes;
        const char* ids;
    } cases[] = {
        {"TV", "remove 2-4, change 0-1", "ac"},
        {"Filmes", "insert 2-2, change 0-1", "bde"},
        {"Esportes", "remove 0-2", ""},
        {"Todos", "insert 0-4", "abcde"},
    };
    for (const auto& [category, changes, ids] : cases) {
        model.set_category(category);
        EXPECT_EQ(watch.take_changes(), changes) << category;
        EXPECT_EQ(watch.ids(), ids) << category;
    }
}

} // namespace
} // namespace vesko::test
