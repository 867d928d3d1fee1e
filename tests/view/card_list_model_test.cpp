/*
 * Feeds lists to the model through a property map and compares the row changes it reports, as
 * recorded by a watch. What matters is both the final rows and how little is touched on the way.
 * Fixed cases pin the exact changes, and random lists check only the result.
 */
#include "testing/qt_testing.h"
#include "view/model_watch.h"

#include "vesko_play/view/card_list_model.h"

#include <QQmlPropertyMap>

#include <gtest/gtest.h>

#include <random>

namespace vesko::test {
namespace {

/// One film for each letter, which is its id; a capital is the same film under another title.
QVariantList films(const QString& letters)
{
    QVariantList cards;
    for (const QChar letter : letters) {
        cards.append(
            QVariantMap{{"id", QString(letter.toLower())}, {"title", QString(letter)}, {"type", "Filme"}});
    }
    return cards;
}

class CardListModelTest : public testing::Test {
protected:
    CardListModelTest()
    {
        source.insert("cards", QVariantList());
        model.set_source(&source);
        model.set_source_property("cards");
    }

    void show(const QVariantList& cards) { source.insert("cards", cards); }

    // The order matters: the watch needs a finished model, and the model is destroyed before the
    // source it points to.
    QQmlPropertyMap source;
    CardListModel model;
    ModelWatch watch{model};
};

TEST_F(CardListModelTest, TouchesOnlyTheRowsThatDiffer)
{
    // In "Dabc" the id d is kept, so its row moves from 3 to 0 and is then changed for its new
    // title, not removed and inserted.
    const struct {
        const char* after;
        const char* changes;
    } cases[] = {
        {"abcd", ""},         {"abcdef", "insert 4-5"},         {"aBcd", "change 1-1"},
        {"ad", "remove 1-2"}, {"Dabc", "move 3-3, change 0-0"}, {"xy", "remove 0-3, insert 0-1"},
    };
    for (const auto& [after, changes] : cases) {
        show(films("abcd"));
        // Drops the changes made by going back to "abcd", so that only the step under test is
        // compared.
        watch.take_changes();
        show(films(after));
        EXPECT_EQ(watch.take_changes(), changes) << after;
    }
}

TEST_F(CardListModelTest, EndsEqualToAnyListEvenWithRepeatedIds)
{
    // The fixed seed repeats the same lists on every run. Up to 11 letters are drawn from 8, so
    // ids often repeat.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        QString letters;
        for (auto length = random() % 12; length > 0; --length) {
            letters += QChar(static_cast<char16_t>(u'a' + random() % 8));
        }
        show(films(letters));
        ASSERT_EQ(watch.ids(), letters);
    }
}

TEST_F(CardListModelTest, TellsAFilmFromAChannelWithTheSameId)
{
    // The added card names no type and still counts as a channel. Filtering removes the two films
    // above it, rows 0 and 1.
    show(films("ab") << QVariantMap{{"id", "a"}, {"title", "Canal A"}});
    watch.take_changes();

    model.set_content_type("Canal");

    EXPECT_EQ(watch.take_changes(), "remove 0-1");
    EXPECT_EQ(watch.tile(0).title, "Canal A");
}

} // namespace
} // namespace vesko::test
