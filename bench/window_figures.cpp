#include "bench/window_figures.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vesko::bench {
namespace {

using namespace std::chrono_literals;

/// For pictures to arrive and delegates to settle after a step has been drawn.
constexpr auto SETTLE = 1s;
constexpr int SCROLLED_CARDS = 5000;
/// How often a long sitting leaves the catalogue for the picker and opens the profile again, has its list
/// refreshed, and opens a film in the player and closes it.
constexpr int PROFILE_CYCLES = 10;
constexpr int LIST_CYCLES = 4;
constexpr int PLAYER_CYCLES = 20;

/// The window, seen through the names of its items, and the frames that it has shown.
class Window {
public:
    explicit Window(MeasuredProgram& program) : program_(program)
    {
        window_ = qobject_cast<QQuickWindow*>(&program.interface_root());
        if (window_ == nullptr) {
            throw std::runtime_error("The interface has no window.");
        }
        QObject::connect(window_, &QQuickWindow::frameSwapped, &counter_, [this] { ++frames_; });
        window_->requestActivate(); // there is no window manager to do it
        program.wait_until([this] { return window_->isExposed() && window_->isActive(); });
    }

    /// The item of that name on show. Pages and their parts have a QObject parent; delegates do not.
    QQuickItem* find(const char* name) const
    {
        const auto items = window_->findChildren<QQuickItem*>(name);
        const auto shown = std::ranges::find_if(items, &QQuickItem::isVisible);
        return shown != items.end() ? *shown : nullptr;
    }

    /// The item of that name, shown or not.
    QQuickItem& named(const char* name) const
    {
        auto* item = window_->findChild<QQuickItem*>(name);
        if (item == nullptr) {
            throw std::runtime_error(std::string("The window has no ") + name + ".");
        }
        return *item;
    }

    QQuickItem& await(const char* name) const
    {
        program_.wait_until([&] { return find(name) != nullptr; });
        return *find(name);
    }

    /// The view that scrolls the cards of a grid such as "titleGrid".
    QQuickItem& view_of(const char* grid) const
    {
        for (QQuickItem* child : await(grid).childItems()) {
            if (child->property("cellHeight").isValid()) {
                return *child;
            }
        }
        throw std::runtime_error(std::string(grid) + " has no view.");
    }

    void await_frames(int count)
    {
        const int target = frames_ + count;
        program_.wait_until([&] { return frames_ >= target; });
    }

    /// The longest turn from `action` until `drawn` holds, that state is on the screen and it has settled.
    double step(const std::function<void()>& action, const std::function<bool()>& drawn,
                std::chrono::milliseconds settling = SETTLE)
    {
        return program_.longest_turn_of([&] {
            program_.time_until(action, drawn);
            await_frames(2);
            MeasuredProgram::idle(settling);
        });
    }

    double visit(const QString& section, const char* page)
    {
        return step(
            [&] { QMetaObject::invokeMethod(&await("browseShell"), "showSection", Q_ARG(QString, section)); },
            [&] { return find(page) != nullptr; });
    }

    /// The card of a grid's view nearest its top, as it is on show.
    QQuickItem& top_card(const char* grid) const
    {
        QQuickItem* top = nullptr;
        for (QQuickItem* child : view_of(grid).property("contentItem").value<QQuickItem*>()->childItems()) {
            if (child->property("tile").isValid() && child->isVisible()
                && (top == nullptr || child->y() < top->y()
                    || (child->y() == top->y() && child->x() < top->x()))) {
                top = child;
            }
        }
        if (top == nullptr) {
            throw std::runtime_error(std::string(grid) + " shows no card.");
        }
        return *top;
    }

    /// The longest turn from a click on the top card of `grid` until the page `page` shows.
    double open_top_card(const char* grid, const char* page)
    {
        return step([&] { QMetaObject::invokeMethod(&top_card(grid), "clicked"); },
                    [&] { return find(page) != nullptr; });
    }

    void type(const QString& text) const
    {
        for (const QChar letter : text) {
            QTest::sendKeyEvent(QTest::Click, window_, static_cast<Qt::Key>(letter.toUpper().unicode()),
                                letter, {});
        }
    }

    /// A grid's view moved down a row each frame until it has passed `cards`, pages loading on the way.
    void scroll(QQuickItem& view, int cards)
    {
        const double row = view.property("cellHeight").toDouble();
        const auto columns = std::floor(view.width() / view.property("cellWidth").toDouble());
        const auto at = [&](const char* property) { return view.property(property).toDouble(); };
        while ((at("contentY") - at("originY")) / row * columns < cards) {
            const double end = at("originY") + at("contentHeight") - view.height();
            if (at("contentY") < end) {
                view.setProperty("contentY", std::min(end, at("contentY") + row));
                await_frames(1);
            } else {
                program_.wait_until(
                    [&, height = at("contentHeight")] { return at("contentHeight") > height; });
            }
        }
    }

private:
    MeasuredProgram& program_;
    QQuickWindow* window_ = nullptr;
    QObject counter_;
    int frames_ = 0;
};

int count_of(const QQuickItem& view)
{
    return view.property("count").toInt();
}

/// Repeats `cycle`, and names after `name` what the memory and the live heap grew by in each cycle after the
/// first, in KiB: from the end of the first to the end of the last, each read once the work that followed was
/// over.
void measure_growth(Figures& figures, const std::string& name, int cycles, const std::function<void()>& cycle)
{
    cycle();
    MeasuredProgram::await_quiet();
    const double memory = resident_memory();
    const double heap = heap_memory();
    for (int done = 1; done < cycles; ++done) {
        cycle();
    }
    MeasuredProgram::await_quiet();
    const double further = 1024.0 / (cycles - 1);
    figures[name + "_memory_growth"] = (resident_memory() - memory) * further;
    figures[name + "_heap_growth"] = (heap_memory() - heap) * further;
}

} // namespace

Figures measure_window(MeasuredProgram& program)
{
    Window window(program);
    program.count_work_only();
    CatalogController& catalog = program.catalog();
    Figures figures;

    QQuickItem& picker = window.await("profilePicker");
    const QVariant profile = program.login().carregar_perfis().constFirst();
    figures["open_stall"] =
        window.step([&] { QMetaObject::invokeMethod(&picker, "choose", Q_ARG(QVariant, profile)); },
                    [&] { return window.find("homePage") != nullptr; }, FOLLOW_UPS);
    figures["memory"] = resident_memory();

    figures["movies_stall"] = window.visit("movies", "moviesPage");
    figures["series_stall"] = window.visit("series", "seriesPage");
    figures["channels_stall"] = window.visit("channels", "channelsPage");

    const QString category = catalog.channel_categories().at(1).toMap()["value"].toString();
    figures["category_stall"] = window.step(
        [&] {
            QMetaObject::invokeMethod(&window.await("channelsPage"), "showCategory",
                                      Q_ARG(QString, category));
        },
        [&] { return count_of(window.view_of("channelGrid")) > 0; });

    const double search_page = window.visit("search", "searchPage");
    figures["search_stall"] =
        std::max(search_page, window.step([&] { window.type("aventura"); },
                                          [&] { return window.find("searchTotal") != nullptr; }));

    window.visit("movies", "moviesPage");
    QQuickItem& grid = window.view_of("titleGrid");
    figures["scroll_stall"] = program.longest_turn_of([&] { window.scroll(grid, SCROLLED_CARDS); });
    figures["memory_scrolled"] = resident_memory();

    QQuickItem& movies = window.await("moviesPage");
    figures["ordering_stall"] = window.step(
        [&] {
            movies.setProperty("ordering", "A–Z");
            QMetaObject::invokeMethod(&movies, "reload");
        },
        [&] { return !movies.property("replacing").toBool() && count_of(grid) > 0; });
    figures["movie_details_stall"] = window.open_top_card("titleGrid", "movieDetails");

    // The film plays until its first frame, and the player is left for the details again.
    QObject& player = window.named("player");
    QObject& playback = *player.findChild<QObject*>("playback");
    QMetaObject::invokeMethod(window.await("movieDetails").findChild<QQuickItem*>("playButton"), "clicked");
    program.wait_until([&] { return playback.property("started").toBool(); });
    window.await_frames(2);
    figures["player_back_stall"] = window.step([&] { QMetaObject::invokeMethod(&player, "close"); },
                                               [&] { return window.find("movieDetails") != nullptr; });

    window.visit("series", "seriesPage");
    figures["series_details_stall"] = window.open_top_card("titleGrid", "seriesDetails");

    // What a long sitting repeats should leave nothing behind.
    measure_growth(figures, "profile", PROFILE_CYCLES, [&] {
        QMetaObject::invokeMethod(&window.await("switchProfileButton"), "clicked");
        QMetaObject::invokeMethod(&window.await("profilePicker"), "choose", Q_ARG(QVariant, profile));
        window.await("homePage");
    });
    measure_growth(figures, "list", LIST_CYCLES,
                   [&] { program.time_login([&] { program.login().atualizar_lista_ativa(); }); });
    window.visit("movies", "moviesPage");
    window.open_top_card("titleGrid", "movieDetails");
    measure_growth(figures, "player", PLAYER_CYCLES, [&] {
        QMetaObject::invokeMethod(window.await("movieDetails").findChild<QQuickItem*>("playButton"),
                                  "clicked");
        program.wait_until([&] { return playback.property("started").toBool(); });
        window.await_frames(2);
        QMetaObject::invokeMethod(&player, "close");
        window.await("movieDetails");
    });
    figures["memory_cycled"] = resident_memory();
    return figures;
}

} // namespace vesko::bench
