/*
 * Checks which episode the model offers next and which season it lists. The helper turns a short
 * string of marks into a full episode list, so each case reads as a viewing history. Until a
 * season is chosen, the listed season follows the next episode; after that it stays put.
 */
#include "testing/qt_testing.h"
#include "view/model_watch.h"

#include "vesko_play/view/episode_list_model.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

/// A special and two seasons of two episodes. A mark is '.' unseen, 'h' half watched or 'w' watched.
QVariantList episodes(std::string_view marks)
{
    // The position of a mark picks its episode, so a string needs five marks, the first for the
    // special in season 0.
    constexpr std::pair<int, int> PLACES[] = {{0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    QVariantList list;
    for (const auto& [season, number] : PLACES) {
        const char mark = marks[static_cast<std::size_t>(list.size())];
        list.append(QVariantMap{{"season", season},
                                {"number", number},
                                {"progressKey", QString("%1x%2").arg(season).arg(number)},
                                {"progress", mark == '.' ? 0.0 : 0.5},
                                {"watched", mark == 'w'}});
    }
    return list;
}

TEST(EpisodeListModel, OffersTheEpisodeToWatchNext)
{
    // The special is never offered here. In ".hww." the resume key wins when it names an episode;
    // an unknown key is ignored, and the episode after the last watched one, T2 E2, is offered.
    // With all seasons watched it starts again at T1 E1.
    const struct {
        const char* marks;
        const char* resume_key;
        const char* next_up;
    } cases[] = {
        {".....", "", "T1 E1"},    {".wh..", "", "T1 E2"},     {".ww..", "", "T2 E1"},
        {".hww.", "1x1", "T1 E1"}, {".hww.", "gone", "T2 E2"}, {".wwww", "", "T1 E1"},
    };
    for (const auto& [marks, resume_key, next_up] : cases) {
        EpisodeListModel model;
        model.set_episodes(episodes(marks));
        model.set_resume_key(resume_key);
        EXPECT_EQ(model.next_up_label(), next_up) << marks;
    }
    EXPECT_TRUE(EpisodeListModel().next_up().isEmpty());
}

TEST(EpisodeListModel, FollowsTheNextEpisodeUntilASeasonIsChosen)
{
    EpisodeListModel model;
    ModelWatch watch(model);
    // Season 1 is fully watched, so season 2 is listed without being asked for.
    model.set_episodes(episodes(".ww.."));
    EXPECT_EQ(watch.ids(), "T2 E1T2 E2");
    EXPECT_EQ(model.seasons().front().toMap().value("label"), "Especiais");

    model.set_season(1);
    watch.take_changes();
    // T1 E2 goes from watched to half watched, which changes row 1. T2 E1 changes too, but its
    // season is not listed.
    model.set_episodes(episodes(".whh."));

    EXPECT_EQ(watch.take_changes(), "change 1-1");
    EXPECT_EQ(model.episode_at(1).value("progressKey"), "1x2");
}

} // namespace
} // namespace vesko::test
