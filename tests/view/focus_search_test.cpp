/*
 * Checks where an arrow key leads the focus in a tree of bare `QQuickItem`s, and which stop lies
 * nearest to a rectangle. Each test lays out an area with `add`, calls the search directly and
 * compares the object name of what it finds. No window is shown and no key is sent; positions,
 * visibility and focus are set by hand.
 */
#include "testing/qt_testing.h"

#include "vesko_play/view/focus_search.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

// A name makes the item a stop for the focus; without one it is a mere container. `place` is
// relative to the parent, which owns the item, so the area on the test's stack deletes the whole
// tree.
QQuickItem* add(QQuickItem* parent, const QRectF& place, const char* name = nullptr)
{
    auto* item = new QQuickItem(parent); // NOLINT(cppcoreguidelines-owning-memory)
    item->setPosition(place.topLeft());
    item->setSize(place.size());
    item->setObjectName(name);
    item->setActiveFocusOnTab(name != nullptr);
    return item;
}

//  home   | a b c
//  setup  | d (hidden)
//         | e f g
TEST(FocusSearch, ArrowsFollowTheLayout)
{
    QQuickItem area;
    area.setSize({500, 400});
    QQuickItem* rail = add(&area, {0, 0, 80, 400});
    add(rail, {0, 0, 80, 40}, "home");
    add(rail, {0, 350, 80, 40}, "setup");
    QQuickItem* page = add(&area, {80, 0, 420, 400});
    QQuickItem* first = add(page, {0, 50, 420, 80});
    add(first, {10, 0, 90, 80}, "a");
    add(first, {110, 0, 90, 80}, "b");
    add(first, {210, 0, 90, 80}, "c");
    QQuickItem* second = add(page, {0, 150, 420, 80});
    add(second, {10, 0, 90, 80}, "d");
    add(second, {110, 0, 90, 80}, "hidden")->setVisible(false);
    QQuickItem* third = add(page, {0, 250, 420, 80});
    add(third, {10, 0, 90, 80}, "e");
    add(third, {110, 0, 90, 80}, "f");
    add(third, {210, 0, 90, 80}, "g");

    // Sideways moves go by height: the middle of `a` is at y 90, nearer to `home` at 20 than to
    // `setup` at 370, while `e` at 290 is nearer to `setup`. Up from `a` finds nothing although
    // `home` lies higher, because it is in the other pane.
    const struct {
        const char* from;
        Qt::Key arrow;
        const char* to;
    } cases[] = {
        {"a", Qt::Key_Right, "b"},       {"b", Qt::Key_Left, "a"},     {"c", Qt::Key_Down, "d"},
        {"d", Qt::Key_Right, "nowhere"}, {"a", Qt::Key_Left, "home"},  {"e", Qt::Key_Left, "setup"},
        {"e", Qt::Key_Down, "nowhere"},  {"a", Qt::Key_Up, "nowhere"}, {"home", Qt::Key_Down, "setup"},
        {"setup", Qt::Key_Right, "e"},
    };
    for (const auto& [from, arrow, to] : cases) {
        const QQuickItem* found = find_focus_neighbour(area, area.findChild<QQuickItem*>(from), arrow);
        EXPECT_EQ(found != nullptr ? found->objectName() : "nowhere", to) << from << ' ' << arrow;
    }
    // A container that is no stop itself leads to the first stop inside it.
    EXPECT_EQ(find_focus_neighbour(area, page, Qt::Key_Down)->objectName(), "a");
}

TEST(FocusSearch, APaneBesideIsEnteredWhereTheFocusLeftIt)
{
    QQuickItem area;
    area.setSize({500, 400});
    QQuickItem* categories = add(&area, {0, 0, 80, 400});
    categories->setFlag(QQuickItem::ItemIsFocusScope);
    add(categories, {0, 0, 80, 40}, "all");
    QQuickItem* chosen = add(categories, {0, 200, 80, 40}, "chosen");
    QQuickItem* grid = add(&area, {80, 0, 420, 400});
    QQuickItem* card = add(grid, {10, 0, 90, 80}, "card");

    EXPECT_EQ(find_focus_neighbour(area, card, Qt::Key_Left)->objectName(), "all");
    // Makes `chosen` the item its focus scope remembers. It then wins over `all`, which is level
    // with the card, until it is hidden and position decides again.
    chosen->setFocus(true);
    EXPECT_EQ(find_focus_neighbour(area, card, Qt::Key_Left)->objectName(), "chosen");
    chosen->setVisible(false);
    EXPECT_EQ(find_focus_neighbour(area, card, Qt::Key_Left)->objectName(), "all");
}

//  a b c
//  d e
TEST(FocusSearch, TheStopNearestToAPlaceIsFirstInItsRowsThenSideways)
{
    QQuickItem area;
    area.setSize({400, 300});
    add(&area, {0, 0, 90, 80}, "a");
    add(&area, {100, 0, 90, 80}, "b");
    add(&area, {200, 0, 90, 80}, "c");
    add(&area, {0, 150, 90, 80}, "d");
    add(&area, {100, 150, 90, 80}, "e");

    // The last place covers 40 of each row, and its middle, y 115, is 75 from the middle of both.
    // The upper row wins that tie.
    const struct {
        QRectF place;
        const char* to;
    } cases[] = {
        {{100, 0, 90, 80}, "b"}, {{300, 0, 90, 80}, "c"}, {{200, 150, 90, 80}, "e"},
        {{0, 100, 90, 40}, "d"}, {{0, 250, 90, 80}, "d"}, {{190, 40, 90, 150}, "c"},
    };
    for (const auto& [place, to] : cases) {
        const QQuickItem* found = find_focus_near(area, place);
        EXPECT_EQ(found != nullptr ? found->objectName() : "nowhere", to) << place.x() << ' ' << place.y();
    }
    QQuickItem empty;
    empty.setSize({400, 300});
    EXPECT_EQ(find_focus_near(empty, {0, 0, 90, 80}), nullptr);
}

//  a (its top scrolled out)
//  ------------------------ the top of the area
//            b
TEST(FocusSearch, TheFirstStopIsTheFirstWhoseTopShows)
{
    QQuickItem area;
    area.setSize({400, 300});
    QQuickItem* page = add(&area, {0, -200, 400, 500});
    add(page, {0, 120, 90, 120}, "a");
    add(page, {200, 210, 90, 40}, "b");
    // Measured in the area, `a` starts at -80 and `b` at 10; measured in the page they start at
    // 120 and 210, so there `a` comes first.
    EXPECT_EQ(find_focus_neighbour(area, nullptr, Qt::Key_Down)->objectName(), "b");
    EXPECT_EQ(find_focus_neighbour(*page, nullptr, Qt::Key_Down)->objectName(), "a");
}

} // namespace
} // namespace vesko::test
