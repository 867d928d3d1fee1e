#pragma once

/// What a stand-in provider offers, built title by title in the shapes that real panels send.

#include "vesko_play/support/value.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {

/// JSON texts by action. The reply about one title is under "get_vod_info/ID" or "get_series_info/ID"; one
/// under the bare action serves every other id.
using XtreamReplies = std::map<std::string, std::string>;

/// In any text of a catalogue or playlist, this stands for the address of the server that sends it.
inline constexpr std::string_view SERVER_PLACEHOLDER = "{server}";

/// Categories are made as they are named. `listed` adds or replaces keys of the record in the list, and
/// `detailed` those of the reply about the title.
class XtreamCatalog {
public:
    struct Episode {
        int season = 1;
        int number = 1;
        std::string title;
        Json info = Json::object();
        int id = 0;        ///< its own stream id; without one, that of `episode_id`
        std::string added; ///< its time added, where the server gives one
    };

    /// So many episodes in each season, titled "Episódio N".
    static std::vector<Episode> seasons(const std::vector<int>& episode_counts);
    /// An episode's stream id: 20102 for the second of the first season of series 2.
    static int episode_id(int series_id, int season, int number)
    {
        return series_id * 10'000 + season * 100 + number;
    }

    XtreamCatalog& add_movie(int id, std::string_view name, std::string_view category,
                             const Json& listed = {}, const Json& detailed = {});
    XtreamCatalog& add_series(int id, std::string_view name, std::string_view category,
                              const std::vector<Episode>& episodes, const Json& listed = {});
    XtreamCatalog& add_channel(int id, std::string_view name, std::string_view category,
                               const Json& listed = {});

    XtreamReplies replies() const;

private:
    struct Section {
        std::vector<std::string> categories;
        Json records = Json::array();

        const Json& add(std::string_view category, Json record, const Json& listed);
        Json category_list() const;
    };

    Section movies_;
    Section series_;
    Section channels_;
    XtreamReplies details_;
};

/// Films 101 "O Poderoso Chefão (1972)", 102 "Cidade Submersa (2021)", 103 its 4K version, 104 "Eu, Robô
/// (2004)" and the adult 105; series 201 "Maré Alta" (3 + 2 episodes) and 202 "Os Vizinhos" (2); channels 301
/// "Canal Aurora", 302 "Esporte Total" and the adult 303.
XtreamCatalog sample_catalog();

} // namespace vesko::test
