/*
 * Holds the budgets and sets the measured figures beside them in a Markdown table. For each row,
 * the figures it names are looked up and the greatest is taken, divided by a base figure if the
 * row has one, then printed with its budget and a verdict. Rows whose figures were not measured
 * are left out, so a run of a few suites gives a short table. The verdict is text only: nothing
 * here fails a run that is over budget.
 */
#include "bench/report.h"

#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace vesko::bench {
namespace {

// One line of the table. `figures` holds one or more names separated by spaces, and the row
// appears as soon as one of them was measured.
struct Row {
    std::string_view work;
    std::string_view figures; ///< the greatest of these counts
    std::string_view unit;
    // Without a budget the row is for information and gets no verdict. Zero is a real budget: one
    // POST request in the idle sync is already over it.
    std::optional<double> budget = std::nullopt;
    // The figure to divide by, which makes the row a ratio. It must have been measured too, or the
    // row is left out.
    std::string_view relative_to = {};
};

// Printed in this order, and a row that starts with dots reads as a detail of one above it, so
// moving a row can change what it seems to say. The names must match the keys of the figures
// exactly: a misspelt or renamed one raises no error, its value just goes missing from the table.
constexpr Row ROWS[] = {
    {"First load: sign-in to published home", "first.open", "ms", 2000},
    {"... processor time, all threads", "first.open_cpu", "ms"},
    {"... floor: parsing the lists alone", "floor.parsing", "ms"},
    {"Open from the snapshot to published home", "snapshot.open", "ms", 1500},
    {"... processor time, all threads", "snapshot.open_cpu", "ms"},
    {"... floor: inflating and parsing it, one thread", "floor.snapshot", "ms"},
    {"... with 20,000 cached metadata matches", "metadata.open", "ms", 1500},
    {"Playlist of 500,000 entries to published home", "playlist.open", "ms", 3000},
    {"... processor time, all threads", "playlist.open_cpu", "ms"},
    {"Search index ready after publication", "first.index snapshot.index playlist.index", "ms", 1000},
    {"Search with typos, median", "snapshot.search", "ms", 15},
    {"Search with typos, 95th percentile", "snapshot.search_95", "ms", 50},
    {"Grid: new category or ordering, slowest", "snapshot.grid", "ms", 50},
    {"Grid: next page", "snapshot.next_page", "ms", 5},
    {"Favourite saved and recommendations rebuilt", "snapshot.recommendations", "ms", 16},
    {"Related titles", "snapshot.related", "ms", 16},
    {"One card replaced", "snapshot.card", "ms", 16},
    {"One progress save", "snapshot.progress", "ms", 16},
    {"... the first of a title after a second list", "places.progress", "ms", 16},
    {"... ... the slowest, 150,000 films known by place", "places.progress_slowest", "ms"},
    {"Refresh of 20,000 Cyrillic films known by place", "moved.refresh", "ms"},
    {"... processor time, all threads", "moved.refresh_cpu", "ms"},
    {"Refresh, 20,000 films of one dummy id and picture", "dummies.refresh", "ms"},
    {"... processor time, all threads", "dummies.refresh_cpu", "ms"},
    {"Longest stall of the GUI thread",
     "first.stall snapshot.stall playlist.stall metadata.stall places.stall moved.stall", "ms", 50},
    {"Sync of 2,000 entries with nothing to do: processor", "sync.cpu", "ms", 20},
    {"... POST requests", "sync.posts", "", 0},
    {"... signals", "sync.signals", "", 0},
    {"Memory with the catalogue open", "first.memory snapshot.memory", "MiB", 500},
    {"... after a refresh of the list", "snapshot.memory_refreshed", "MiB", 500},
    {"... with the playlist open", "playlist.memory", "MiB", 500},
    {"Memory at its peak", "first.peak snapshot.peak playlist.peak metadata.peak", "MiB", 900},
    {"Twice the catalogue: first load", "double_first.open", "x", 2.3, "first.open"},
    {"... open from the snapshot", "double_snapshot.open", "x", 2.3, "snapshot.open"},
    {"... memory", "double_snapshot.memory", "x", 2.3, "snapshot.memory"},
    {"... peak memory of the first load", "double_first.peak", "x", 2.3, "first.peak"},
    {"Real window, longest stall: profile opened to home", "window.open_stall", "ms", 50},
    {"... first visit of Filmes", "window.movies_stall", "ms", 50},
    {"... first visit of Séries", "window.series_stall", "ms", 50},
    {"... first visit of Canais", "window.channels_stall", "ms", 50},
    {"... a channel category", "window.category_stall", "ms", 50},
    {"... Buscar opened, and a search typed", "window.search_stall", "ms", 50},
    {"... 5,000 cards of a grid scrolled", "window.scroll_stall", "ms", 50},
    {"... a new ordering of Filmes", "window.ordering_stall", "ms", 50},
    {"... a film's details opened", "window.movie_details_stall", "ms", 50},
    {"... back from the player to them", "window.player_back_stall", "ms", 50},
    {"... a series' details opened", "window.series_details_stall", "ms", 50},
    {"... memory with the catalogue open", "window.memory", "MiB", 500},
    {"... memory after the scrolling", "window.memory_scrolled", "MiB", 500},
    {"... memory kept by each profile opened again", "window.profile_memory_growth", "KiB"},
    {"...... of it, live heap", "window.profile_heap_growth", "KiB"},
    {"... by each refresh of the list", "window.list_memory_growth", "KiB"},
    {"...... of it, live heap", "window.list_heap_growth", "KiB"},
    {"... by each film played and closed", "window.player_memory_growth", "KiB"},
    {"...... of it, live heap", "window.player_heap_growth", "KiB"},
    {"... memory after all of these", "window.memory_cycled", "MiB", 500},
};

// Gives nothing only when none of the names was measured. With "first.index" at 400 and
// "snapshot.index" at 650 the result is 650, whether or not "playlist.index" is there.
std::optional<double> greatest(const Figures& figures, std::string_view names)
{
    std::optional<double> value;
    for (const std::string_view name : text::split_words(names)) {
        if (const auto found = figures.find(std::string(name)); found != figures.end()) {
            value = value ? std::max(*value, found->second) : found->second;
        }
    }
    return value;
}

// One decimal for values below 20 that have a unit, none for larger ones or plain counts: 4.26 ms
// becomes "4.3 ms", 120.4 ms becomes "120 ms", and two requests become "2".
std::string quantity(double value, std::string_view unit)
{
    return fmt::format("{:.{}f} {}", value, std::abs(value) < 20 && !unit.empty() ? 1 : 0, unit);
}

// The widths only line the columns up when the table is read as plain text. They are minimums, so
// a longer text is not cut but pushes its line out.
std::string line(std::string_view work, std::string_view measured, std::string_view budget,
                 std::string_view verdict)
{
    return fmt::format("| {:<52} | {:>9} | {:>9} | {:<4} |\n", work, measured, budget, verdict);
}

} // namespace

std::string report(const Figures& figures)
{
    // The second line is Markdown's separator: colons align the texts to the left and the numbers
    // to the right.
    std::string table = line("Work", "Measured", "Budget", "") + line(":--", "--:", "--:", ":--");
    for (const Row& row : ROWS) {
        const auto measured = greatest(figures, row.figures);
        // A row without a base is divided by 1, which leaves its value in its own unit.
        const auto base = row.relative_to.empty() ? 1.0 : greatest(figures, row.relative_to);
        if (!measured || !base) {
            continue;
        }
        // For example, 4,400 ms for twice the catalogue against 2,000 ms for one gives 2.2, within
        // a budget of 2.3.
        const double value = *measured / *base;
        // The verdict compares the unrounded value, so a ratio of 2.34 prints as "2.3 x" beside a
        // budget of "2.3 x" and is still "OVER". A value equal to its budget is "ok".
        table += row.budget ? line(row.work, quantity(value, row.unit), quantity(*row.budget, row.unit),
                                   value <= *row.budget ? "ok" : "OVER")
                            : line(row.work, quantity(value, row.unit), "", "");
    }
    return table;
}

} // namespace vesko::bench
