#include "vesko_play/services/rankings/weekly_top_ten_feed.h"

#include "vesko_play/support/number.h"
#include "vesko_play/support/sorting.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vesko {
namespace {

using Fields = std::vector<std::string>;

/// Takes a quoted stretch off the front of `rest`. A doubled quote stands for one.
std::string take_quoted(std::string_view& rest)
{
    std::string content;
    while (rest.starts_with('"')) {
        const std::size_t closing = std::min(rest.find('"', 1), rest.size());
        content += rest.substr(1, closing - 1);
        rest.remove_prefix(std::min(closing + 1, rest.size()));
        if (rest.starts_with('"')) {
            content += '"';
        }
    }
    return content;
}

/// Takes the next row off the front of `rest`, past any empty lines.
Fields take_row(std::string_view& rest)
{
    rest = text::trim_left(rest, "\r\n");
    Fields fields;
    while (true) {
        std::string& value = fields.emplace_back(take_quoted(rest));
        const std::size_t end = std::min(rest.find_first_of("\t\r\n"), rest.size());
        value += rest.substr(0, end);
        rest.remove_prefix(end);
        if (!rest.starts_with('\t')) {
            return fields;
        }
        rest.remove_prefix(1);
    }
}

double safe_number(std::string_view value)
{
    const double number = parse_double(value).value_or(0.0);
    return std::isfinite(number) && number > 0 ? number : 0.0;
}

struct FilmRow {
    std::string title;
    std::string week;
    double views;
    bool english;
};

std::vector<FilmRow> latest_film_rows(std::string_view rest)
{
    const Fields header = take_row(rest);
    std::vector<FilmRow> rows;
    while (!rest.empty()) {
        const Fields fields = take_row(rest);
        const auto column = [&](std::string_view name) -> std::string_view {
            const auto place = static_cast<std::size_t>(std::ranges::find(header, name) - header.begin());
            return place < std::min(header.size(), fields.size()) ? fields[place] : std::string_view();
        };
        const std::string_view category = column("category");
        const std::string_view week = column("week");
        if (!category.starts_with("Films") || week.empty() || (!rows.empty() && week < rows.front().week)) {
            continue;
        }
        if (!rows.empty() && week > rows.front().week) {
            rows.clear();
        }
        const std::string_view views = column("weekly_views");
        rows.push_back({
            .title = std::string(text::trim(column("show_title"))),
            .week = std::string(week),
            .views = safe_number(views.empty() ? column("weekly_hours_viewed") : views),
            .english = text::contains(category, "English") && !text::contains(category, "Non-English"),
        });
    }
    return rows;
}

} // namespace

WeeklyTopTen parse_tsv(std::string_view payload)
{
    WeeklyTopTen records;
    std::unordered_set<std::string> seen;
    for (FilmRow& row :
         sorted_by<Direction::Descending>(latest_film_rows(text::without_bom(payload)), &FilmRow::views)) {
        if (records.size() < TOP_TEN_RESERVE_SIZE && !row.title.empty()
            && seen.insert(text::casefold(row.title)).second) {
            records.push_back({
                .rank = std::ssize(records) + 1,
                .title = std::move(row.title),
                .week = std::move(row.week),
                .views = truncate_to_integer(row.views).value_or(0),
                .language = row.english ? "Inglês" : "Outros idiomas",
                .source = "Netflix",
            });
        }
    }
    return records;
}

} // namespace vesko
