#pragma once

// The lists that a lived-in data folder of a former version is made against, by the former program through
// the stand-ins of tools/former_folder, and that the upgrade test opens again.

#include "fakes/xtream_catalog.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace vesko::test::former_lists {

/// Films known only by their place: two namesakes that their covers tell apart, and two that nothing does;
/// beside them a series and a channel; the last film renamed `renamed` where one is given.
inline XtreamCatalog films_by_place(const char* renamed = nullptr)
{
    const std::vector<std::pair<const char*, const char*>> films{
        {"Alfa", "a"},       {"Farol do Sul", "b"}, {"Farol do Sul", "c"},
        {"Gama (2010)", ""}, {"Gama (2010)", ""},   {renamed != nullptr ? renamed : "Матрица (1999)", "d"}};
    XtreamCatalog catalog;
    int place = 0;
    for (const auto& [name, cover] : films) {
        ++place;
        const bool bare = *cover == '\0';
        catalog.add_movie(
            place, name, "Drama",
            {{"stream_id", nullptr},
             {"stream_icon", bare ? "" : fmt::format("http://img.example.invalid/{}.jpg", cover)},
             {"added", bare ? "" : std::to_string(1'700'000'000 + place)}});
    }
    catalog.add_series(201, "Maré Alta", "Drama", XtreamCatalog::seasons({3}));
    catalog.add_channel(301, "Rede Litoral", "Abertos");
    return catalog;
}

/// A film under its own tvg-id, a channel in two groups, two versions under one tvg-id, and a series.
inline std::string playlist(const char* film = "Cidade Baixa (2005)")
{
    return fmt::format("#EXTM3U\n"
                       "#EXTINF:-1 tvg-id=\"cidade.baixa\" group-title=\"Filmes\",{}\n"
                       "http://cdn.example.invalid/movie/u/p/7001.mp4\n"
                       "#EXTINF:-1 group-title=\"Abertos\",Canal Aurora\n"
                       "http://cdn.example.invalid/live/u/p/7002.ts\n"
                       "#EXTINF:-1 group-title=\"Todos\",Canal Aurora\n"
                       "http://cdn.example.invalid/live/u/p/7002.ts\n"
                       "#EXTINF:-1 tvg-id=\"globo\" group-title=\"Abertos\",Globo HD ⭐\n"
                       "http://cdn.example.invalid/live/u/p/7003.ts\n"
                       "#EXTINF:-1 tvg-id=\"globo\" group-title=\"Abertos\",Globo SD ⭐\n"
                       "http://cdn.example.invalid/live/u/p/7004.ts\n"
                       "#EXTINF:-1 group-title=\"Séries\" series-id=\"mar\",Mar Aberto S01E01\n"
                       "http://cdn.example.invalid/series/u/p/7005.mp4\n"
                       "#EXTINF:-1 group-title=\"Séries\" series-id=\"mar\",Mar Aberto S01E02\n"
                       "http://cdn.example.invalid/series/u/p/7006.mp4\n",
                       film);
}

} // namespace vesko::test::former_lists
