#include "fakes/memory_vault.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/providers/m3u_catalog.h"
#include "vesko_play/services/providers/xtream_details.h"
#include "vesko_play/services/providers/xtream_items.h"
#include "vesko_play/support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

const XtreamSession ACCESS{"http://tv.test", "u", "p"};

/// A server's lists, each a JSON array of its records.
Catalog xtream_catalog(const std::string& movies, const std::string& series = "[]",
                       const std::string& channels = "[]")
{
    const auto root = [](const std::string& text) { return ProviderDocument::parse(text).value(); };
    const xtream::CategoryMap categories{
        {"1", SharedText("Ação")}, {"2", SharedText("Lançamentos")}, {"3", SharedText("Drama")}};
    return decorate_catalog(
        CatalogBundle{.source_type = "xtream",
                      .source_name = "Servidor",
                      .movies = xtream::movie_items(root(movies).root(), categories, ACCESS),
                      .series = xtream::series_items(root(series).root(), categories),
                      .channels = xtream::channel_items(root(channels).root(), categories, ACCESS)});
}

Catalog playlist_catalog(const std::string& content)
{
    return decorate_catalog(m3u::build_catalog("#EXTM3U\n" + content, "Lista", m3u::Origin::Download));
}

/// What the stores and the evidence hold for one source, placed as a publication places them.
class Library {
public:
    ProgressRecords progress;
    Favorites favorites;
    EntryEvidence evidence;
    RenamedEntries found;

    enum class Saved : std::uint8_t { Both, Progress, Favorite };

    /// `recorded` false for a save of a version that kept no evidence.
    void save(Position position, bool recorded = true, Saved saved = Saved::Both)
    {
        const CatalogItem& title = catalog().item(position);
        const std::string key = key_of(position);
        if (saved != Saved::Favorite) {
            progress[key] = {.position_ms = 1000, .duration_ms = 10'000, .updated_at = ++clock_};
        }
        const std::string_view type = type_word(position.kind);
        if (saved != Saved::Progress && !std::ranges::any_of(favorites, [&](const Favorite& held) {
                return held.id == title.id.view() && held.type == type;
            })) {
            favorites.push_back(
                {.id = std::string(title.id), .title = std::string(title.title), .type = std::string(type)});
        }
        if (recorded && saved != Saved::Favorite) {
            evidence.insert_or_assign(EvidenceKey::progress(key), evidence_of(*index_, position));
        }
        if (recorded && saved != Saved::Progress) {
            evidence.insert_or_assign(EvidenceKey::favorite(type, title.id),
                                      evidence_of(*index_, {position.kind, position.index}));
        }
    }

    /// As the catalogue controller does at each list: the stores and the evidence follow.
    void publish(const Catalog& next)
    {
        identities_ = IdentityMaps(next);
        index_ = std::make_unique<TitleIndex>(next);
        found = find_renamed_entries(identities_, *index_, progress, favorites, evidence);
        move_renamed_progress(progress, found.progress);
        favorites = FavoriteStore::renamed(std::move(favorites), found.favorites);
        for (const EvidenceKey& key : found.evidence.erased) {
            evidence.erase(key);
        }
        for (const auto& [key, recorded] : found.evidence.recorded) {
            evidence.insert_or_assign(key, recorded);
        }
    }

    const Catalog& catalog() const { return index_->catalog(); }

    /// The title, or the episode, that shows the progress stored under `key`, if any.
    std::optional<Position> progress_on(const std::string& key) const
    {
        if (!progress.contains(key) || std::ranges::count(found.withheld_progress, key) > 0) {
            return std::nullopt;
        }
        return position_of_progress_key(catalog(), identities_, key);
    }

    std::optional<Position> favorite_on(const Favorite& favorite) const
    {
        const auto kind = std::ranges::find(ITEM_KINDS, favorite.type, type_word);
        const bool withheld = std::ranges::any_of(found.withheld_favorites, [&](const FavoriteRename& entry) {
            return entry.id == favorite.id && entry.type == favorite.type;
        });
        return withheld ? std::nullopt : identities_.find(*kind, favorite.id);
    }

    /// A film's, or the first episode's of a series.
    std::string key_of(Position position) const
    {
        const CatalogItem& title = catalog().item(position);
        if (position.kind == ItemKind::Movie) {
            return movie_progress_key(title);
        }
        const EpisodeItem* episode = catalog().episode(position);
        return episode_progress_key(title,
                                    episode != nullptr ? *episode : EpisodeItem{.number = 1, .season = 1});
    }

private:
    IdentityMaps identities_;
    std::unique_ptr<TitleIndex> index_;
    std::int64_t clock_ = 0;
};

struct Row {
    const char* name;
    /// Each published in turn; the entries are saved on the first.
    std::vector<Catalog> lists;
    ItemKind kind = ItemKind::Movie;
    /// The titles saved on the first list, and where each shows on the last: its place, or -1 for nowhere.
    std::vector<std::pair<std::uint32_t, int>> shown;
    bool recorded = true; ///< false for saves of a version that kept no evidence
    /// The first title saved as a progress alone and the others as favourites alone, each store holding one
    /// entry of two titles that may trade keys.
    bool one_store_each = false;
};

Catalog films(std::initializer_list<nlohmann::json> records)
{
    return xtream_catalog(nlohmann::json(records).dump());
}

nlohmann::json placed(int num, const char* name)
{
    return {{"num", num}, {"name", name}};
}

nlohmann::json streamed(int stream_id, const char* name)
{
    return {{"num", stream_id}, {"stream_id", stream_id}, {"name", name}};
}

/// With a cover and a time added of its own.
nlohmann::json pictured(nlohmann::json record, const char* cover, const char* added)
{
    record["stream_icon"] = cover;
    record["added"] = added;
    return record;
}

/// Listed at place `num` in the server's category `category_id`.
nlohmann::json filed(nlohmann::json record, int num, const char* category_id)
{
    record["num"] = num;
    record["category_id"] = category_id;
    return record;
}

/// One film under one stream id listed in two categories, between films that stay.
Catalog lobo_in_categories(const char* first, const char* second)
{
    const auto lobo = [](int num, const char* category_id) {
        return filed(pictured(streamed(120, "Lobo"), "http://x/lobo.png", "1600000500"), num, category_id);
    };
    return films(
        {streamed(1, "Alfa"), streamed(2, "Beta"), lobo(3, first), lobo(4, second), streamed(5, "Gama")});
}

struct Line {
    const char* guide_id = "";
    const char* address = "";
    const char* title = "";
    const char* group = "";
    const char* type = "movie";
    const char* logo = "";
};

std::string playlist_text(std::initializer_list<Line> lines)
{
    std::string text;
    for (const Line& line : lines) {
        text += fmt::format("#EXTINF:-1 type=\"{}\"{}{}{},{}\nhttp://h/{}\n", line.type,
                            *line.guide_id == '\0' ? "" : fmt::format(" tvg-id=\"{}\"", line.guide_id),
                            *line.group == '\0' ? "" : fmt::format(" group-title=\"{}\"", line.group),
                            *line.logo == '\0' ? "" : fmt::format(" tvg-logo=\"{}\"", line.logo), line.title,
                            line.address);
    }
    return text;
}

Catalog playlist(std::initializer_list<Line> lines)
{
    return playlist_catalog(playlist_text(lines));
}

/// Two films of a playlist on `host`, their addresses ending in `query`, with covers on the same host.
Catalog hosted(const char* host, const char* query)
{
    return playlist_catalog(fmt::format("#EXTINF:-1 type=\"movie\" tvg-logo=\"http://{0}/i/14.jpg\",Vento\n"
                                        "http://{0}/movie/u/p/14.mp4{1}\n"
                                        "#EXTINF:-1 type=\"movie\" tvg-logo=\"http://{0}/i/12.jpg\",Onda\n"
                                        "http://{0}/movie/u/p/12.mp4{1}\n",
                                        host, query));
}

/// One film of a playlist on `host`, listed in two groups, and another.
Catalog grouped_on(const char* host)
{
    return playlist_catalog(fmt::format(
        "#EXTINF:-1 type=\"movie\" group-title=\"Filmes\",Farol do Sul\nhttp://{0}/movie/u/p/1.mp4\n"
        "#EXTINF:-1 type=\"movie\" group-title=\"Filmes Lançamentos\",Farol do "
        "Sul\nhttp://{0}/movie/u/p/1.mp4\n"
        "#EXTINF:-1 type=\"movie\" group-title=\"Filmes\",Onda\nhttp://{0}/movie/u/p/2.mp4\n",
        host));
}

void run_row(Row& row)
{
    SCOPED_TRACE(row.name);
    Library library;
    library.publish(row.lists.front());
    std::vector<std::string> keys;
    std::vector<std::optional<Favorite>> saved_favorites;
    for (const auto& [title, shown] : row.shown) {
        const Position position{row.kind, title};
        using enum Library::Saved;
        const Library::Saved saved = !row.one_store_each ? Both : keys.empty() ? Progress : Favorite;
        library.save(position, row.recorded, saved);
        keys.push_back(library.key_of(position));
        saved_favorites.push_back(saved != Progress ? std::optional(library.favorites.back()) : std::nullopt);
    }
    if (!row.recorded) {
        library.publish(row.lists.front()); // the first opening by this version
    }
    const std::size_t stored = library.progress.size();
    for (std::size_t list = 1; list < row.lists.size(); ++list) {
        library.publish(row.lists[list]);
        for (std::string& key : keys) {
            if (const auto moved = library.found.progress.find(key); moved != library.found.progress.end()) {
                key = moved->second;
            }
        }
        for (std::optional<Favorite>& favorite : saved_favorites) {
            for (const FavoriteRename& rename : library.found.favorites) {
                if (favorite && rename.type == favorite->type && rename.former_id == favorite->id) {
                    favorite->id = rename.id;
                    break;
                }
            }
        }
    }
    for (std::size_t entry = 0; entry < row.shown.size(); ++entry) {
        const int shown = row.shown[entry].second;
        const auto progress = library.progress_on(keys[entry]);
        if (row.kind != ItemKind::Channel && (!row.one_store_each || entry == 0)) {
            EXPECT_EQ(progress ? static_cast<int>(progress->index) : -1, shown) << "progress of " << entry;
        }
        if (!saved_favorites[entry]) {
            continue;
        }
        const auto held = std::ranges::find(library.favorites, *saved_favorites[entry]);
        ASSERT_NE(held, library.favorites.end()) << "nothing stored is deleted";
        const auto favorite = library.favorite_on(*held);
        EXPECT_EQ(favorite ? static_cast<int>(favorite->index) : -1, shown) << "favourite of " << entry;
    }
    EXPECT_EQ(library.progress.size(), stored) << "nothing stored is deleted";
    const auto favorites_saved =
        std::ranges::count_if(saved_favorites, [](const auto& saved) { return saved.has_value(); });
    EXPECT_EQ(library.favorites.size(), static_cast<std::size_t>(favorites_saved))
        << "nothing stored is deleted";
}

TEST(RenamedEntries, AnEntryShowsWhereItsEvidenceNamesOneTitleAndNowhereElse)
{
    const Catalog renamed_as_the_other =
        playlist({{"matrix.br", "1", "Matrix", "Filmes", "movie", "http://img/1.jpg"},
                  {"matrix.br", "2", "Matrix", "Filmes", "movie", "http://img/2.jpg"},
                  {"coco", "3", "Coco", "Filmes", "movie", "http://img/3.jpg"},
                  {"coco", "4", "Coco", "Infantil", "movie", "http://img/4.jpg"}});
    // A film at "/a" and its backup at "/b", under one guide id, name, picture and group.
    const auto beside_backup = [](const char* name) {
        return playlist(
            {{"chihiro.2001", "a", name, "Animação", "movie", "http://img/c.jpg"},
             {"chihiro.2001", "b", "A Viagem de Chihiro (2001)", "Animação", "movie", "http://img/c.jpg"},
             {"duna", "d", "Duna", "Filmes", "movie", "http://img/d.jpg"}});
    };
    Row rows[] = {
        {"a playlist entry renamed under a guide id of its own",
         {playlist({{"ev", "a", "Estrada Velha (2014)"}, {"ou", "b", "Outro"}}),
          playlist({{"ev", "a", "Estrada Velha (2014) [HD]"}, {"ou", "b", "Outro"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"namesakes numbered by place, a film put first",
         {films({placed(1, "Gama (2010)"), placed(2, "Gama (2010)")}),
          films({placed(1, "Novo"), placed(2, "Gama (2010)"), placed(3, "Gama (2010)")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        // Each takes the key that the other leaves: both move at once.
        {"two versions of one guide id and title, reordered",
         {playlist({{"g", "a", "Gama (2010)"}, {"g", "b", "Gama (2010)"}}),
          playlist({{"g", "b", "Gama (2010)"}, {"g", "a", "Gama (2010)"}})},
         ItemKind::Movie,
         {{0, 1}, {1, 0}}},
        {"three versions of one guide id and title, the last put first",
         {playlist({{"g", "a", "Gama (2010)"}, {"g", "b", "Gama (2010)"}, {"g", "c", "Gama (2010)"}}),
          playlist({{"g", "c", "Gama (2010)"}, {"g", "a", "Gama (2010)"}, {"g", "b", "Gama (2010)"}})},
         ItemKind::Movie,
         {{0, 1}, {1, 2}, {2, 0}}},
        // A chain: each takes the key of the one after it, and the last a key that holds nothing.
        {"three versions of one guide id and title, another title of the guide id put first",
         {playlist({{"g", "a", "Gama (2010)"}, {"g", "b", "Gama (2010)"}, {"g", "c", "Gama (2010)"}}),
          playlist({{"g", "x", "Outro"},
                    {"g", "a", "Gama (2010)"},
                    {"g", "b", "Gama (2010)"},
                    {"g", "c", "Gama (2010)"}})},
         ItemKind::Movie,
         {{0, 1}, {1, 2}, {2, 3}}},

        {"a list numbered by place reordered, a name of another script and a year",
         {films({placed(1, "Farol do Sul"), placed(2, "Матрица (1999)"), placed(3, "Amor")}),
          films({placed(1, "Farol do Sul"), placed(2, "Amor"), placed(3, "Матрица (1999)")})},
         ItemKind::Movie,
         {{0, 0}, {1, 2}, {2, 1}}},
        // The first renamed to a version, then another film of its former name put in: that one is not it.
        {"a name of another script renamed to a version, then a namesake added",
         {films({placed(1, "Матрица (1999)"), placed(2, "Amor")}),
          films({placed(1, "Матрица (1999) [HD]"), placed(2, "Amor")}),
          films({placed(1, "Матрица (1999) [HD]"), placed(2, "Amor"), placed(3, "Матрица (1999)")})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        // The stream id goes to a namesake of another cover: the cover that the other bears speaks against.
        {"namesakes of another script re-imported, the stream id given to the other",
         {films({pictured(placed(1, "東京物語 (1953)"), "http://i/5.jpg", "1700018000"),
                 pictured(streamed(40686, "東京物語 (1953)"), "http://i/7.jpg", "1700025200")}),
          films({pictured(streamed(40686, "東京物語 (1953)"), "http://i/5.jpg", "1700018000"),
                 pictured(streamed(123854, "東京物語 (1953)"), "http://i/7.jpg", "1700025200")})},
         ItemKind::Movie,
         {{1, -1}}},
        // A cover's token changes with every list: the picture it names is what speaks.
        {"namesakes swap stream ids as their covers' token changes",
         {films({pictured(streamed(104, "Noite Azul"), "http://i/noite-a.png?token=aaa", "1600000300"),
                 pictured(streamed(105, "Noite Azul"), "http://i/noite-b.png?token=aaa", "1600000300")}),
          films({pictured(streamed(105, "Noite Azul"), "http://i/noite-a.png?token=bbb", "1600000300"),
                 pictured(streamed(104, "Noite Azul"), "http://i/noite-b.png?token=bbb", "1600000300")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        {"a stream id left by a film and given to another of a shared word, cover and time added",
         {films({pictured(streamed(101, "Rocky"), "http://i/rocky.jpg", "1600000100")}),
          films({pictured(streamed(101, "Rocky IV"), "http://i/rocky-4.jpg", "1700000000")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a list numbered by place that starts giving stream ids in another order",
         {films({placed(1, "Farol do Norte"), placed(2, "Farol do Sul")}),
          films({streamed(1, "Farol do Sul"), streamed(2, "Farol do Norte")})},
         ItemKind::Movie,
         {{0, 1}, {1, 0}}},
        {"stream ids, a film put first",
         {films({streamed(1, "Alfa"), streamed(2, "Beta")}),
          films({streamed(3, "Novo"), streamed(1, "Alfa"), streamed(2, "Beta")})},
         ItemKind::Movie,
         {{0, 1}, {1, 2}}},
        {"a name that a title known by a shared guide id carries too",
         {playlist({{"a", "t", "Alfa"}, {"a", "z", "Zeta"}, {"", "y1", "Alfa"}}),
          playlist({{"a", "t", "Alfa"}, {"a", "z", "Zeta"}, {"", "y2", "Alfa"}})},
         ItemKind::Movie,
         {{2, -1}}},
        {"a dropped version beside a sibling of its guide id and name",
         {playlist({{"g", "a", "Alfa (2010)"}, {"g", "b", "Alfa (2010)"}}),
          playlist({{"g", "b", "Alfa (2010)"}})},
         ItemKind::Movie,
         // The sibling's title now has the key that the dropped one is stored under: that one goes under a
         // spare key, and the sibling's entry, found at its address, takes it.
         {{0, -1}, {1, 0}}},
        // A place that bears the number of a stream id is another identifier: the stream id names its film.
        {"a stream id that a place bears too, beside a namesake at a place, the list unchanged or a film put "
         "first",
         {films({placed(1, "Esporte ⚽ 24h"),
                 {{"num", 2}, {"stream_id", 1}, {"name", "Estrela ★ Cadente"}},
                 placed(3, "Estrela ★ Cadente")}),
          films({placed(1, "Esporte ⚽ 24h"),
                 {{"num", 2}, {"stream_id", 1}, {"name", "Estrela ★ Cadente"}},
                 placed(3, "Estrela ★ Cadente")}),
          films({placed(1, "Novo"),
                 placed(2, "Esporte ⚽ 24h"),
                 {{"num", 3}, {"stream_id", 1}, {"name", "Estrela ★ Cadente"}},
                 placed(4, "Estrela ★ Cadente")})},
         ItemKind::Movie,
         {{1, 2}}},
        // Of a name of another script, a version of another name does not hide what the cover singles out.
        {"namesakes of another script and a version of theirs numbered by place, reordered",
         {films({pictured(placed(1, "Матрица (1999) [HD]"), "http://i/1.jpg", "1700003600"),
                 pictured(placed(2, "Матрица (1999)"), "http://i/3.jpg", "1700010800"),
                 pictured(placed(3, "Матрица (1999)"), "http://i/8.jpg", "1700028800")}),
          films({pictured(placed(1, "Матрица (1999)"), "http://i/3.jpg", "1700010800"),
                 pictured(placed(2, "Матрица (1999) [HD]"), "http://i/1.jpg", "1700003600"),
                 pictured(placed(3, "Матрица (1999)"), "http://i/8.jpg", "1700028800")})},
         ItemKind::Movie,
         {{0, 1}, {1, 0}, {2, 2}}},
        // The second listing at its address holds its key by its place, beside a namesake of another query.
        {"namesakes in one group at one address of two queries, the list unchanged",
         {playlist({{"", "1", "Farol Gama (2012)", "Geral"},
                    {"g17", "1?token=t288", "Farol Gama", "Geral Todos"},
                    {"", "2", "Rio Vento", "Geral"},
                    {"", "1", "Farol Gama", "Geral Todos"}}),
          playlist({{"", "1", "Farol Gama (2012)", "Geral"},
                    {"g17", "1?token=t288", "Farol Gama", "Geral Todos"},
                    {"", "2", "Rio Vento", "Geral"},
                    {"", "1", "Farol Gama", "Geral Todos"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a slug that spells only part of the name",
         {films({placed(1, "Бета 2")}), films({placed(1, "Novo"), placed(2, "Гамма 2")})},
         ItemKind::Movie,
         {{0, -1}}},

        // Two stream ids whose short digests agree: the one title's entries never pass to the other.
        {"a film taken down beside one whose digest is the same",
         {films({streamed(35097, "Amor Eterno"), streamed(40686, "Amor Proibido")}),
          films({streamed(40686, "Amor Proibido")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a film taken down and brought back beside one whose digest is the same",
         {films({streamed(35097, "Amor Eterno"), streamed(40686, "Amor Proibido")}),
          films({streamed(40686, "Amor Proibido")}),
          films({streamed(40686, "Amor Proibido"), streamed(35097, "Amor Eterno")})},
         ItemKind::Movie,
         {{0, 1}}},
        {"an old identifier whose digest is that of another film's new one",
         {films({streamed(35097, "Amor de Verão")}),
          films({streamed(40686, "Amor Eterno"), streamed(7, "Amor de Verão")})},
         ItemKind::Movie,
         {{0, 1}}},
        {"a name that no title carried before, after a rename at a place",
         {films({placed(1, "Farol do Sul")}), films({placed(1, "Farol do Sul [HD]")}),
          films({placed(1, "Farol do Sul [HD]"), placed(2, "Farol do Sul")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a namesake that comes after the title left",
         {films({streamed(1, "Alfa")}), films({streamed(2, "Beta")}),
          films({streamed(2, "Beta"), streamed(9, "Alfa")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a renamed title of a year, under its stream id",
         {films({streamed(1, "1917 (2019)"), streamed(2, "2046"), streamed(3, "Матрица (1999)"),
                 streamed(4, "Cidade de Deus (2002)"), streamed(5, "Bacurau (2018)")}),
          films({streamed(1, "1917 (2019) [HD]"), streamed(2, "2046 [HD]"),
                 streamed(3, "Матрица (1999) [HD]"), streamed(4, "City of God (2002)"),
                 streamed(5, "Bacurau (2019)")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"one address in two groups, opened again",
         {playlist({{"", "f", "Filme Azul", "Filmes"}, {"", "f", "Filme Azul", "Filmes Lançamentos"}}),
          playlist({{"", "f", "Filme Azul", "Filmes"}, {"", "f", "Filme Azul", "Filmes Lançamentos"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"one address in two groups, renamed",
         {playlist(
              {{"", "t", "東京物語 (1953)", "Filmes"}, {"", "t", "東京物語 (1953)", "Filmes Lançamentos"}}),
          playlist({{"", "t", "東京物語 (1953) [HD]", "Filmes"},
                    {"", "t", "東京物語 (1953) [HD]", "Filmes Lançamentos"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        // Both listings bear one key, which names the later: what is saved on either is saved for it.
        {"one stream id in two categories, the two swapped",
         {lobo_in_categories("1", "2"), lobo_in_categories("2", "1")},
         ItemKind::Movie,
         {{3, 3}}},
        {"one stream id in two categories, the two swapped and back",
         {lobo_in_categories("1", "2"), lobo_in_categories("2", "1"), lobo_in_categories("1", "2")},
         ItemKind::Movie,
         {{3, 3}}},
        {"one channel in two groups, opened again",
         {playlist({{"", "c", "Canal Um", "Abertos", "live"}, {"", "c", "Canal Um", "Todos", "live"}}),
          playlist({{"", "c", "Canal Um", "Abertos", "live"}, {"", "c", "Canal Um", "Todos", "live"}})},
         ItemKind::Channel,
         {{0, 0}, {1, 1}}},
        {"one channel of a guide id in two groups, reordered",
         {playlist({{"id.5", "c", "Farol do Norte", "Esportes", "live"},
                    {"id.5", "c", "Farol do Norte", "Todos", "live"}}),
          playlist({{"id.5", "c", "Farol do Norte", "Todos", "live"},
                    {"id.5", "c", "Farol do Norte", "Esportes", "live"}})},
         ItemKind::Channel,
         {{0, 1}}},
        {"one channel of a guide id in two groups, its listing in the one group moved to another address",
         {playlist({{"id.2", "c", "Estrela ★ Cadente", "Abertos", "live", "http://img/2.jpg"}}),
          playlist({{"id.2", "c", "Estrela ★ Cadente", "Abertos", "live", "http://img/2.jpg"},
                    {"id.2", "c", "Estrela ★ Cadente", "Todos", "live", "http://img/2.jpg"}}),
          playlist({{"id.2", "c", "Estrela ★ Cadente", "Todos", "live", "http://img/2.jpg"},
                    {"id.2", "c2", "Estrela ★ Cadente", "Abertos", "live", "http://img/2.jpg"}})},
         ItemKind::Channel,
         {{0, 0}}},
        {"one film of a guide id and a cover in two groups, then a dummy guide id on every entry",
         {playlist({{"id.1", "n", "NHK ワールド"},
                    {"id.3", "g", "Globo ⭐", "Filmes", "movie", "http://img/3.jpg"},
                    {"id.3", "g", "Globo ⭐", "Filmes Lançamentos", "movie", "http://img/3.jpg"}}),
          playlist({{"0", "n", "NHK ワールド"},
                    {"0", "g", "Globo ⭐", "Filmes", "movie", "http://img/3.jpg"},
                    {"0", "g", "Globo ⭐", "Filmes Lançamentos", "movie", "http://img/3.jpg"}})},
         ItemKind::Movie,
         {{1, 1}, {2, 2}}},
        {"a series of one name in two groups, opened again",
         {playlist({{"", "us1", "The Office S01E01", "Series US", "series"},
                    {"", "uk1", "The Office S01E01", "Series UK", "series"}}),
          playlist({{"", "us1", "The Office S01E01", "Series US", "series"},
                    {"", "uk1", "The Office S01E01", "Series UK", "series"}})},
         ItemKind::Series,
         {{0, 0}, {1, 1}}},
        {"versions of one guide id named with a symbol or another script, opened again",
         {playlist({{"globo", "g1", "Globo HD ⭐", "", "live"},
                    {"globo", "g2", "Globo SD ⭐", "", "live"},
                    {"nhk", "n1", "NHK ワールド", "", "live"},
                    {"nhk", "n2", "NHK ワールド 2", "", "live"}}),
          playlist({{"globo", "g1", "Globo HD ⭐", "", "live"},
                    {"globo", "g2", "Globo SD ⭐", "", "live"},
                    {"nhk", "n1", "NHK ワールド", "", "live"},
                    {"nhk", "n2", "NHK ワールド 2", "", "live"}})},
         ItemKind::Channel,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a guide id given to entries at unchanged addresses",
         {playlist(
              {{"", "e", "Estrela ★ Cadente"}, {"", "t", "東京物語 (1953)"}, {"", "s", "Esporte ⚽ 24h"}}),
          playlist({{"e1", "e", "Estrela ★ Cadente"},
                    {"t1", "t", "東京物語 (1953)"},
                    {"s1", "s", "Esporte ⚽ 24h"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"a guide id taken from entries at unchanged addresses",
         {playlist({{"e1", "e", "Estrela ★ Cadente"}, {"t1", "t", "東京物語 (1953)"}}),
          playlist({{"", "e", "Estrela ★ Cadente"}, {"", "t", "東京物語 (1953)"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"a dummy guide id on every entry, one renamed at its address",
         {playlist({{"0", "a", "Alfa"}, {"0", "b", "Beta"}}),
          playlist({{"0", "a", "Alfa [HD]"}, {"0", "b", "Beta"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"a dummy guide id, the one entry that bore it gone and another come",
         {playlist({{"0", "a", "Alfa"}}), playlist({{"0", "z", "Zeta Alfa"}})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a backup stream with the guide id and name at another address",
         {playlist({{"x", "a", "Canal X", "", "live"}}),
          playlist({{"x", "a", "Canal X", "", "live"}, {"x", "a2", "Canal X", "", "live"}})},
         ItemKind::Channel,
         {{0, 0}}},
        {"a film renamed at its address beside a backup stream of it that keeps the name",
         {playlist({{"", "a", "Bacurau (2018)", "Filmes", "movie", "http://img/b.jpg"},
                    {"", "b", "Bacurau (2018)", "Filmes", "movie", "http://img/b.jpg"},
                    {"", "t", "東京物語 (1953)", "Filmes", "movie", "http://img/t.jpg"},
                    {"", "u", "東京物語 (1953)", "Filmes", "movie", "http://img/t.jpg"},
                    {"", "g", "Gama (2010)", "Filmes"},
                    {"", "h", "Gama (2010)", "Filmes"}}),
          playlist({{"", "a", "Bacurau (2019)", "Filmes", "movie", "http://img/b.jpg"},
                    {"", "b", "Bacurau (2018)", "Filmes", "movie", "http://img/b.jpg"},
                    {"", "t", "東京物語 (1953) [HD]", "Filmes", "movie", "http://img/t.jpg"},
                    {"", "u", "東京物語 (1953)", "Filmes", "movie", "http://img/t.jpg"},
                    {"", "g", "Gama (2010) [HD]", "Filmes"},
                    {"", "h", "Gama (2010)", "Filmes"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        // Withheld while a namesake bore the recorded name, each is renamed too: the picture that the one
        // saved on alone bears tells that no other came to its address meanwhile.
        {"a film withheld beside a namesake, renamed, then the namesake renamed too",
         {playlist({{"", "a", "Farol do Norte", "Filmes", "movie", "http://img/a.jpg"},
                    {"", "b", "Farol do Norte", "Filmes", "movie", "http://img/b.jpg"},
                    {"", "e", "Beta", "Filmes"},
                    {"", "f", "Beta", "Filmes", "movie", "http://img/f.jpg"},
                    {"", "g", "Gama", "Filmes", "movie", "http://img/g.jpg"},
                    {"", "h", "Gama", "Filmes", "movie", "http://img/h.jpg"}}),
          playlist({{"", "a", "Farol do Norte [HD]", "Filmes", "movie", "http://img/a.jpg"},
                    {"", "b", "Farol do Norte", "Filmes", "movie", "http://img/b.jpg"},
                    {"", "e", "Beta [HD]", "Filmes"},
                    {"", "f", "Beta", "Filmes", "movie", "http://img/f.jpg"},
                    {"", "g", "Gama [HD]", "Filmes", "movie", "http://img/g.jpg"},
                    {"", "h", "Gama", "Filmes", "movie", "http://img/h.jpg"}}),
          playlist({{"", "a", "Farol do Norte [HD]", "Filmes", "movie", "http://img/a.jpg"},
                    {"", "b", "Farol do Norte [HD]", "Filmes", "movie", "http://img/b.jpg"},
                    {"", "e", "Beta [HD]", "Filmes"},
                    {"", "f", "Beta [HD]", "Filmes", "movie", "http://img/f.jpg"},
                    {"", "g", "Gama [HD]", "Filmes", "movie", "http://img/x.jpg"},
                    {"", "h", "Gama [HD]", "Filmes", "movie", "http://img/h.jpg"}})},
         ItemKind::Movie,
         {{0, 0}, {2, -1}, {4, -1}}},
        // The same of a film of no picture, by a time added that no other bears; one that a batch of films
        // shares tells nothing.
        {"a film of no picture withheld beside a namesake, renamed, then the namesake taken down",
         {films({pictured(streamed(10, "2046"), "", "1700007200"),
                 pictured(streamed(11, "2046"), "http://img/5.jpg", "1700018000"),
                 pictured(streamed(20, "Gama"), "", "1700000000"),
                 pictured(streamed(21, "Beta"), "", "1700000000"),
                 pictured(streamed(22, "Gama"), "http://img/6.jpg", "1700021600")}),
          films({pictured(streamed(10, "2046 [HD]"), "", "1700007200"),
                 pictured(streamed(11, "2046"), "http://img/5.jpg", "1700018000"),
                 pictured(streamed(20, "Gama [HD]"), "", "1700000000"),
                 pictured(streamed(21, "Beta"), "", "1700000000"),
                 pictured(streamed(22, "Gama"), "http://img/6.jpg", "1700021600")}),
          films({pictured(streamed(10, "2046 [HD]"), "", "1700007200"),
                 pictured(streamed(20, "Gama [HD]"), "", "1700000000"),
                 pictured(streamed(21, "Beta"), "", "1700000000")})},
         ItemKind::Movie,
         {{0, 0}, {2, -1}}},
        // What keeps the recorded name and was not listed beside the title alike in all may be the film
        // saved on, moved to another address while another took this one.
        {"a film renamed at its address beside a namesake of another picture, or one come with the rename",
         {playlist({{"", "t", "Beta", "Filmes", "movie", "http://img/t.jpg"},
                    {"", "u", "Beta", "Filmes", "movie", "http://img/u.jpg"},
                    {"", "a", "Alfa", "Filmes", "movie", "http://img/a.jpg"}}),
          playlist({{"", "t", "Beta [HD]", "Filmes", "movie", "http://img/t.jpg"},
                    {"", "u", "Beta", "Filmes", "movie", "http://img/u.jpg"},
                    {"", "a", "Alfa [HD]", "Filmes", "movie", "http://img/a.jpg"},
                    {"", "b", "Alfa", "Filmes", "movie", "http://img/a.jpg"}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}, {2, -1}}},
        {"namesakes numbered by place told apart by cover and time added, reordered",
         {films({pictured(placed(1, "Gama (2010)"), "http://img/1.jpg", "1700003600"), placed(2, "Esporte"),
                 pictured(placed(3, "Gama (2010)"), "", "1700007200")}),
          films({placed(1, "Esporte"), pictured(placed(2, "Gama (2010)"), "http://img/1.jpg", "1700003600"),
                 pictured(placed(3, "Gama (2010)"), "", "1700007200")})},
         ItemKind::Movie,
         {{0, 1}, {2, 2}}},
        {"two films given each other's stream ids, their names sharing a word",
         {films({streamed(101, "Amor à Primeira Vista"), streamed(202, "O Amor Acontece")}),
          films({streamed(202, "Amor à Primeira Vista"), streamed(101, "O Amor Acontece")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        {"a version's tag is no word in common",
         {films({streamed(157663, "Gama (2010) [HD]"), streamed(113882, "Beta")}),
          films({streamed(113882, "Gama (2010) [HD]"), streamed(157663, "Beta [HD]")})},
         ItemKind::Movie,
         // Its stream id is another title's now: the name alone no longer says that this one is its own.
         {{0, -1}}},
        {"namesakes told apart by cover given each other's stream ids",
         {films({pictured(streamed(1, "Esporte ⚽ 24h [HD]"), "http://img/1.jpg", "1"),
                 pictured(streamed(3, "Esporte ⚽ 24h [HD]"), "http://img/3.jpg", "3")}),
          films({pictured(streamed(3, "Esporte ⚽ 24h [HD]"), "http://img/1.jpg", "1"),
                 pictured(streamed(1, "Esporte ⚽ 24h [HD]"), "http://img/3.jpg", "3")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        // The stream id is a version's now, which bears another cover, while the cover and time added of the
        // title saved on are another version's.
        {"versions of one work told apart by cover given each other's stream ids",
         {films({pictured(streamed(25400, "Farol do Sul"), "http://img/1.jpg", "1"),
                 pictured(streamed(31000, "2046"), "http://img/2.jpg", "2")}),
          films({pictured(streamed(104342, "Farol do Sul [HD]"), "http://img/1.jpg", "1"),
                 pictured(streamed(25400, "Farol do Sul"), "http://img/3.jpg", "3"),
                 pictured(streamed(104343, "2046 [HD]"), "http://img/2.jpg", "2"),
                 pictured(streamed(31000, "2046"), "http://img/4.jpg", "4")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        {"a stream id found again only in a place that bears its number",
         {films({streamed(7, "Amor de Mãe (2019)")}), films({placed(7, "Amor Bandido (1979)")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a film of another cover added at the same time as the one that left",
         {films({pictured(streamed(5, "Gama (2010)"), "http://img/1.jpg", "1700000000")}),
          films({pictured(streamed(6, "Gama (2010)"), "http://img/2.jpg", "1700000000")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a film known by its name alone, then another of that name",
         {films({{{"name", "Alfa"}, {"stream_icon", "http://img/a.jpg"}, {"added", "1700000000"}}}),
          films({{{"name", "Alfa"}, {"stream_icon", "http://img/b.jpg"}, {"added", "1800000000"}}})},
         ItemKind::Movie,
         {{0, -1}}},
        {"the recorded cover on a title of another name, the stream id on a namesake without it",
         {films({pictured(streamed(94040, "Rio"), "http://img/4.jpg", "")}),
          films({pictured(streamed(184980, "Rio Grande"), "http://img/4.jpg", ""), streamed(94040, "Rio")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"namesakes, one without a cover, given each other's stream ids",
         {films({streamed(1, "Gama"), pictured(streamed(2, "Gama"), "http://img/2.jpg", "")}),
          films({pictured(streamed(1, "Gama"), "http://img/2.jpg", ""), streamed(2, "Gama")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        // Shown nowhere after the translation: its former name and stream id on a film with a cover are
        // another's.
        {"a film translated, then its former name and stream id given to a film of a cover",
         {films({streamed(33177, "Rio Alfa")}), films({streamed(33177, "Tradução 79")}),
          films({streamed(35097, "Tradução 79"),
                 pictured(streamed(33177, "Rio Alfa"), "http://img/7.jpg", "")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a film taken down and brought back as it was",
         {films({pictured(streamed(33177, "Rio Alfa"), "http://img/7.jpg", "7")}),
          films({streamed(2, "Beta")}),
          films({streamed(2, "Beta"), pictured(streamed(33177, "Rio Alfa"), "http://img/7.jpg", "7")})},
         ItemKind::Movie,
         {{0, 1}}},
        {"a film known by its name alone, then another of that name and cover, of no time added",
         {films({{{"name", "Alfa"}, {"stream_icon", "http://img/a.jpg"}, {"added", "1700000000"}}}),
          films({{{"name", "Alfa"}, {"stream_icon", "http://img/b.jpg"}}})},
         ItemKind::Movie,
         {{0, -1}}},
        // The version that bears the recorded time added is the one saved, though its tag changed.
        {"two versions of one work swap stream ids, the one saved given another tag",
         {films({{{"stream_id", 10}, {"name", "Farol do Sul"}, {"added", "1700000100"}},
                 {{"stream_id", 11}, {"name", "Farol do Sul [HD]"}, {"added", "1700000200"}}}),
          films({{{"stream_id", 11}, {"name", "Farol do Sul"}, {"added", "1700000100"}},
                 {{"stream_id", 10}, {"name", "Farol do Sul [4K]"}, {"added", "1700000200"}}})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        // A name of symbols alone shares no word: only the recorded group tells the two listings apart.
        {"one film of a name of symbols in two groups, then a dummy guide id on every entry",
         {playlist({{"id.1", "n", "NHK ワールド"},
                    {"id.3", "g", "⭐⭐⭐", "Filmes", "movie", "http://img/3.jpg"},
                    {"id.3", "g", "⭐⭐⭐", "Filmes Lançamentos", "movie", "http://img/3.jpg"}}),
          playlist({{"0", "n", "NHK ワールド"},
                    {"0", "g", "⭐⭐⭐", "Filmes", "movie", "http://img/3.jpg"},
                    {"0", "g", "⭐⭐⭐", "Filmes Lançamentos", "movie", "http://img/3.jpg"}})},
         ItemKind::Movie,
         {{1, 1}, {2, 2}}},
        // Hidden since the first rename, it cannot tell whether its stream id passed to a namesake meanwhile.
        {"namesakes alike, one renamed, then the two swap stream ids",
         {films({streamed(1, "Gama"), streamed(2, "Gama")}),
          films({streamed(1, "Tradução 5"), streamed(2, "Gama")}),
          films({streamed(2, "Tradução 5"), streamed(1, "Gama")})},
         ItemKind::Movie,
         {{0, -1}}},
        // Its namesake leaving at last tells nothing: the film renamed back under its own stream id, and the
        // namesake then taken down, leave this same list and this same evidence.
        {"namesakes alike, one renamed, the two swap stream ids, then the one renamed taken down",
         {films({streamed(5, "Farol do Norte [HD]"), streamed(35097, "Farol do Norte [HD]")}),
          films({streamed(5, "Farol do Norte"), streamed(35097, "Farol do Norte [HD]")}),
          films({streamed(35097, "Farol do Norte"), streamed(5, "Farol do Norte [HD]")}),
          films({streamed(5, "Farol do Norte [HD]")})},
         ItemKind::Movie,
         {{0, -1}}},
        // Each stays at its own stream id while one shows nowhere, and what tells them apart is the id alone:
        // an id dealt anew to a namesake would look the same. A picture of its own tells the film.
        {"namesakes alike, one renamed, then back at its stream id",
         {films({streamed(1, "Gama"), streamed(2, "Gama")}),
          films({streamed(1, "Tradução 5"), streamed(2, "Gama")}),
          films({streamed(1, "Gama"), streamed(2, "Gama")})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        {"a film renamed, then back under another stream id as a namesake takes its own",
         {films({streamed(1, "Gama")}), films({streamed(1, "Tradução 5")}),
          films({streamed(2, "Gama"), streamed(1, "Gama")})},
         ItemKind::Movie,
         {{0, -1}}},
        // Two films that trade stream ids and trade them back ("Alfa" 1 and "Beta" 2) give the entry of
        // "Alfa" the same evidence: hidden while they are traded, it cannot tell the second trade from this
        // one.
        {"a film renamed as a namesake comes, then the two swap stream ids",
         {films({streamed(1, "Amor Alfa")}), films({streamed(1, "Tradução 93"), streamed(2, "Amor Alfa")}),
          films({streamed(2, "Tradução 93"), streamed(1, "Amor Alfa")})},
         ItemKind::Movie,
         {{0, -1}}},
        // The film at another stream id now, then taken down: what its entry recorded and the last list are
        // as they would be of the film renamed with a tag beside a namesake that then goes, and a list of no
        // pictures and no times added tells nothing more. Shown on the version, it would be on another film.
        {"a film and its version swap stream ids, then the film taken down",
         {films({streamed(1, "Farol do Sul"), streamed(2, "Farol do Sul [HD]")}),
          films({streamed(2, "Farol do Sul"), streamed(1, "Farol do Sul [HD]")}),
          films({streamed(1, "Farol do Sul [HD]")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a film without a cover taken down and brought back as it was",
         {films({streamed(1, "Gama"), streamed(3, "Beta")}), films({streamed(3, "Beta")}),
          films({streamed(3, "Beta"), streamed(1, "Gama")})},
         ItemKind::Movie,
         {{0, 1}}},
        // Names of two works that share only a year or a word: the cover, the time added and the year tell.
        {"two films swap stream ids as one is renamed, the other bearing a cover",
         {films({streamed(35838, "Norte (2014) [HD]"),
                 pictured(streamed(74222, "Alfa Farol (2014)"), "http://img/16.jpg", "")}),
          films({pictured(streamed(35838, "Alfa Farol (2014)"), "http://img/16.jpg", ""),
                 streamed(74222, "Norte (2015)")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"two films swap stream ids as one is renamed, the other of another year",
         {films({streamed(8522, "Vento (2012)"), streamed(9000, "Alfa Vento (2010) [Dublado]")}),
          films({streamed(8522, "Alfa Vento (2010) [Dublado]"), streamed(9000, "Tradução 3 (2012)")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"films translated into names of no shared word under their stream ids, covers and times added",
         {films({pictured(streamed(900, "Cars"), "http://img/cars.jpg", "1700000000"),
                 pictured(streamed(901, "Spirited Away"), "http://img/sa.jpg", "1700000000")}),
          films({pictured(streamed(900, "Carros"), "http://img/cars.jpg?t=2", "1700000000"),
                 pictured(streamed(901, "千と千尋の神隠し"), "http://img/sa.jpg", "1700000000")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"a film translated under its stream id beside a copy of its new name that bears its cover",
         {films({pictured(streamed(100, "Spirited Away"), "http://img/sa.jpg", "1655000000"),
                 pictured(streamed(101, "A Viagem de Chihiro"), "http://img/sa.jpg", "1655000100")}),
          films({pictured(streamed(100, "A Viagem de Chihiro"), "http://img/sa.jpg", "1655000000"),
                 pictured(streamed(101, "A Viagem de Chihiro"), "http://img/sa.jpg", "1655000100")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        // A batch's films share one time added, and a placeholder: none of them is a copy of another, and
        // where a film of another name bore the picture and time added of the one saved on, that picture was
        // a placeholder.
        {"a film's stream id dealt to another film and its copy of one time added, bearing the film's "
         "picture",
         {films({pictured(streamed(100, "Alfa"), "http://img/a.jpg", "1600000000")}),
          films({pictured(streamed(100, "Beta"), "http://img/a.jpg", "1600000000"),
                 pictured(streamed(101, "Beta"), "http://img/a.jpg", "1600000000")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a film's stream id dealt to another film alone, of a batch's placeholder and time added",
         {films({pictured(streamed(100, "Alfa"), "http://img/none.jpg", "1600000000"),
                 pictured(streamed(101, "Beta"), "http://img/none.jpg", "1600000000")}),
          films({pictured(streamed(100, "Gama"), "http://img/none.jpg", "1600000000")})},
         ItemKind::Movie,
         {{0, -1}}},
        // A placeholder that several films bear is no film's own picture.
        {"a placeholder cover replaced by the film's own, another film of another name keeping it",
         {films({pictured(streamed(10, "Alfa"), "http://img/none.jpg", "1700000000"),
                 pictured(streamed(20, "Beta"), "http://img/none.jpg", "1700000000")}),
          films({pictured(streamed(10, "Alfa"), "http://img/alfa.jpg", "1700000000"),
                 pictured(streamed(20, "Beta"), "http://img/none.jpg", "1700000000")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"a playlist film at its address replaced by another of no shared word, both bearing one placeholder",
         {playlist({{"", "a", "Alfa", "Filmes", "movie", "http://img/none.jpg"},
                    {"", "b", "Onda", "Filmes", "movie", "http://img/2.jpg"}}),
          playlist({{"", "a", "Beta", "Filmes", "movie", "http://img/none.jpg"},
                    {"", "b", "Onda", "Filmes", "movie", "http://img/2.jpg"}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        {"two films of one placeholder cover and time added swap stream ids",
         {films({pictured(streamed(10, "Alfa"), "http://img/none.jpg", "1700000000"),
                 pictured(streamed(20, "Beta"), "http://img/none.jpg", "1700000000")}),
          films({pictured(streamed(20, "Alfa"), "http://img/none.jpg", "1700000000"),
                 pictured(streamed(10, "Beta"), "http://img/none.jpg", "1700000000")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        {"a film taken down, its stream id given to another of a shared word and a year where it had none",
         {films({streamed(87210, "Norte (2010)"), streamed(67980, "Farol Norte")}),
          films({streamed(67980, "Norte (2010)")})},
         ItemKind::Movie,
         {{1, -1}}},
        {"a film translated, and another of its year set right, under their stream ids, covers and times "
         "added",
         {films({pictured(streamed(4, "Cidade de Deus (2002)"), "http://img/4.jpg", "1700000000"),
                 pictured(streamed(5, "Бета (2014)"), "http://img/5.jpg", "1700003600")}),
          films({pictured(streamed(4, "City of God (2002)"), "http://img/4.jpg", "1700000000"),
                 pictured(streamed(5, "Бета (2015)"), "http://img/5.jpg", "1700003600")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"an address whose host and query token changed, under its guide id",
         {playlist({{"ev", "a?token=1", "Estrada Velha"}}), playlist({{"ev", "a?token=2", "Estrada Velha"}})},
         ItemKind::Movie,
         {{0, 0}}},
        // Their digits alone are no work that the two share.
        {"names of another script of one number, and of numbers only, under new stream ids",
         {films({streamed(1, "Бета 2"), streamed(2, "Гамма 2"), streamed(3, "2046"),
                 streamed(4, "1917 (2019)")}),
          films({streamed(11, "Бета 2"), streamed(12, "Гамма 2"), streamed(13, "2046"),
                 streamed(14, "1917 (2019)")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a name of another script numbered by place, a film put first and another of its number added",
         {films({placed(1, "Бета 2")}),
          films({placed(1, "Novo"), placed(2, "Бета 2"), placed(3, "Гамма 2")})},
         ItemKind::Movie,
         {{0, 1}}},
        // Of one stream, a group that no listing bears any more tells nothing: the listing its key names is
        // it.
        {"one address in two groups, one group renamed",
         {playlist({{"", "f", "Filme Azul", "Filmes"}, {"", "f", "Filme Azul", "Filmes Lançamentos"}}),
          playlist({{"", "f", "Filme Azul", "Filmes"}, {"", "f", "Filme Azul", "Lançamentos"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"one address in two groups, both renamed",
         {playlist({{"", "f", "Filme Azul", "Filmes"}, {"", "f", "Filme Azul", "Filmes Lançamentos"}}),
          playlist({{"", "f", "Filme Azul", "Filmes 2026"}, {"", "f", "Filme Azul", "Lançamentos"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        // The two listings of one stream id are one film, not namesakes that nothing tells apart.
        {"one stream id listed twice in one category, re-imported under another",
         {films({streamed(1, "Alfa"), filed(streamed(120, "Lobo"), 2, "1"),
                 filed(streamed(120, "Lobo"), 3, "1"), streamed(5, "Gama")}),
          films({streamed(11, "Alfa"), filed(streamed(1200, "Lobo"), 2, "1"),
                 filed(streamed(1200, "Lobo"), 3, "1"), streamed(15, "Gama")})},
         ItemKind::Movie,
         {{2, 2}}},
        {"one stream id listed twice in one category with a cover, re-imported under another",
         {films({filed(pictured(streamed(120, "Lobo"), "http://x/lobo.png", "1600000500"), 1, "1"),
                 filed(pictured(streamed(120, "Lobo"), "http://x/lobo.png", "1600000500"), 2, "1")}),
          films({filed(pictured(streamed(1200, "Lobo"), "http://x/lobo.png", "1600000500"), 1, "1"),
                 filed(pictured(streamed(1200, "Lobo"), "http://x/lobo.png", "1600000500"), 2, "1")})},
         ItemKind::Movie,
         {{1, 1}}},
        {"series namesakes of two categories, the one saved on taken down",
         {xtream_catalog("[]", R"([{"series_id":70,"name":"Dark","category_id":"1"},)"
                               R"({"series_id":71,"name":"Dark","category_id":"3"}])"),
          xtream_catalog("[]", R"([{"series_id":71,"name":"Dark","category_id":"3"}])")},
         ItemKind::Series,
         {{0, -1}}},
        // At its address, a title of another work that shares a word with it, under another guide id, beside
        // a placeholder that other films bear too: a sequel put at the address, not the film renamed.
        {"a playlist film at its address given way to another work of a word in common and another guide id",
         {playlist({{"duna.br", "1", "Duna", "Filmes", "movie", "http://img/p.jpg"},
                    {"", "2", "Coco", "Filmes", "movie", "http://img/p.jpg"},
                    {"", "3", "Up", "Filmes", "movie", "http://img/p.jpg"}}),
          playlist({{"duna2.br", "1", "Duna: Parte Dois", "Filmes", "movie", "http://img/p.jpg"},
                    {"", "2", "Coco", "Filmes", "movie", "http://img/p.jpg"},
                    {"", "3", "Up", "Filmes", "movie", "http://img/p.jpg"}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        {"a playlist channel renamed at its address under another guide id, bearing its own logo",
         {playlist({{"globo.br", "1", "Globo HD", "Abertos", "live", "http://img/globo.png"},
                    {"sbt.br", "2", "SBT", "Abertos", "live", "http://img/sbt.png"}}),
          playlist({{"globo.hd", "1", "TV Globo", "Abertos", "live", "http://img/globo.png"},
                    {"sbt.br", "2", "SBT", "Abertos", "live", "http://img/sbt.png"}})},
         ItemKind::Channel,
         {{0, 0}, {1, 1}}},
        {"a playlist film renamed with a tag at its address under another guide id",
         {playlist({{"duna.br", "1", "Duna", "Filmes", "movie", "http://img/d.jpg"}}),
          playlist({{"duna.hd", "1", "Duna [HD]", "Filmes", "movie", "http://img/d.jpg"}})},
         ItemKind::Movie,
         {{0, 0}}},
        // Namesakes of two categories, side by side: the one left is not the other, though a placeholder
        // cover and a batch's time added are the same.
        {"namesakes of two categories, the one saved on taken down",
         {films({filed(streamed(1, "1917"), 1, "1"), filed(streamed(2, "1917"), 2, "3"), streamed(5, "Up")}),
          films({filed(streamed(2, "1917"), 2, "3"), streamed(5, "Up")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"namesakes of two categories of one placeholder and time added, the one saved on taken down",
         {films({filed(pictured(streamed(1, "1917"), "http://x/p.png", "1600000000"), 1, "1"),
                 filed(pictured(streamed(2, "1917"), "http://x/p.png", "1600000000"), 2, "3")}),
          films({filed(pictured(streamed(2, "1917"), "http://x/p.png", "1600000000"), 2, "3")})},
         ItemKind::Movie,
         {{0, -1}}},
        // Namesakes by place that only their category tells apart: where the key names the other, the
        // category speaks; where one alone of the name is in the recorded category, it is the one.
        {"namesakes numbered by place told apart by category, swapped",
         {films({filed(placed(0, "Alfa"), 1, "1"), filed(placed(0, "Alfa"), 2, "3"), placed(3, "Gama")}),
          films({filed(placed(0, "Alfa"), 1, "3"), filed(placed(0, "Alfa"), 2, "1"), placed(3, "Gama")})},
         ItemKind::Movie,
         {{0, 1}, {1, 0}},
         true,
         true},
        {"namesakes numbered by place told apart by category, a film put before them",
         {films({filed(placed(0, "Alfa"), 1, "1"), filed(placed(0, "Alfa"), 2, "3"), placed(3, "Gama")}),
          films({placed(1, "Gama"), filed(placed(0, "Alfa"), 2, "1"), filed(placed(0, "Alfa"), 3, "3")})},
         ItemKind::Movie,
         {{0, 1}, {1, 2}},
         true,
         true},
        {"namesakes numbered by place told apart by category, opened again",
         {films({filed(placed(0, "Alfa"), 1, "1"), filed(placed(0, "Alfa"), 2, "3"), placed(3, "Gama")}),
          films({filed(placed(0, "Alfa"), 1, "1"), filed(placed(0, "Alfa"), 2, "3"), placed(3, "Gama")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"channels numbered by place told apart by category, swapped",
         {xtream_catalog(
              "[]", "[]",
              nlohmann::json({filed(placed(0, "Globo"), 1, "1"), filed(placed(0, "Globo"), 2, "2")}).dump()),
          xtream_catalog(
              "[]", "[]",
              nlohmann::json({filed(placed(0, "Globo"), 1, "2"), filed(placed(0, "Globo"), 2, "1")}).dump())},
         ItemKind::Channel,
         {{0, 1}, {1, 0}},
         true,
         true},
        {"a series of one name in two groups whose blocks swap",
         {playlist({{"", "z1", "Serie Z S01E01", "Séries", "series"},
                    {"", "z2", "Serie Z S01E02", "Séries", "series"},
                    {"", "n1", "Serie Z S01E01", "Novelas", "series"},
                    {"", "n2", "Serie Z S01E02", "Novelas", "series"}}),
          playlist({{"", "n1", "Serie Z S01E01", "Novelas", "series"},
                    {"", "n2", "Serie Z S01E02", "Novelas", "series"},
                    {"", "z1", "Serie Z S01E01", "Séries", "series"},
                    {"", "z2", "Serie Z S01E02", "Séries", "series"}})},
         ItemKind::Series,
         {{0, 1}, {1, 0}},
         true,
         true},
        // A place whose title bears the same name, and no namesake: a new poster, or a time added set right,
        // is the same film; a poster and a time added both other than the recorded ones are another's.
        {"a title numbered by place gains a cover, another's cover changes, under the recorded time added",
         {films({pictured(placed(1, "Farol do Sul"), "", "1700000001"),
                 pictured(placed(2, "Beta"), "http://img/b1.jpg", "1700000002")}),
          films({pictured(placed(1, "Farol do Sul"), "http://img/farol.jpg", "1700000001"),
                 pictured(placed(2, "Beta"), "http://img/b2.jpg", "1700000002")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        // With no time added, nothing but the name vouches for a new cover: another film of the name put at
        // the place looks the same.
        {"a title numbered by place gains a cover, another's cover changes, of no time added",
         {films({placed(1, "Farol do Sul"), pictured(placed(2, "Beta"), "http://img/b1.jpg", "")}),
          films({pictured(placed(1, "Farol do Sul"), "http://img/farol.jpg", ""),
                 pictured(placed(2, "Beta"), "http://img/b2.jpg", "")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}}},
        {"a title numbered by place whose time added is set right",
         {films({placed(1, "Farol do Sul"), pictured(placed(2, "Beta"), "http://img/b1.jpg", "1700000001")}),
          films({placed(1, "Farol do Sul"), pictured(placed(2, "Beta"), "http://img/b1.jpg", "1700000500")})},
         ItemKind::Movie,
         {{1, 1}}},
        {"a title numbered by place of no cover whose time added changes",
         {films({pictured(placed(1, "Beta"), "", "1700000001")}),
          films({pictured(placed(1, "Beta"), "", "1700000500")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a title numbered by place given another cover and time added",
         {films({pictured(placed(1, "Alfa"), "http://img/a.jpg", "1700000001")}),
          films({pictured(placed(1, "Alfa"), "http://img/b.jpg", "1700000099")})},
         ItemKind::Movie,
         {{0, -1}}},
        {"a title numbered by place given another cover and time added, then listed again",
         {films({pictured(placed(1, "Alfa"), "http://img/a.jpg", "1700000001")}),
          films({pictured(placed(1, "Alfa"), "http://img/b.jpg", "1700000099")}),
          films({pictured(placed(1, "Alfa"), "http://img/b.jpg", "1700000099"), placed(2, "Beta"),
                 pictured(placed(3, "Alfa"), "http://img/a.jpg", "1700000001")})},
         ItemKind::Movie,
         {{0, 2}}},
        // The same path on another host, and another token, is the same stream where no other entry is there.
        {"a playlist whose host moves, and back",
         {hosted("127.0.0.1:18081", ""), hosted("localhost:18081", ""), hosted("127.0.0.1:18081", "")},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"a playlist whose host moves",
         {hosted("127.0.0.1:18081", ""), hosted("localhost:18081", "")},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"a playlist whose host and tokens move",
         {hosted("127.0.0.1:18081", "?token=1"), hosted("localhost:18081", "?token=2")},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"one address in two groups, its host moved",
         {grouped_on("cdn-a.test"), grouped_on("cdn-b.test:8080")},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"one address, its host moved as it is listed in a second group",
         {playlist_catalog("#EXTINF:-1 type=\"movie\" group-title=\"Filmes\",Farol do Sul\n"
                           "http://cdn-a.test/movie/u/p/1.mp4\n"
                           "#EXTINF:-1 type=\"movie\" group-title=\"Filmes\",Onda\n"
                           "http://cdn-a.test/movie/u/p/2.mp4\n"),
          grouped_on("cdn-b.test:8080")},
         ItemKind::Movie,
         {{0, 0}, {1, 2}}},
        {"one address of a dummy guide id in two groups beside a version, its listing in the one group put "
         "back elsewhere",
         {playlist({{"0", "t", "東京物語 (1953)", "Filmes Lançamentos", "movie", "http://img/1.jpg"},
                    {"0", "t", "東京物語 (1953)", "Filmes", "movie", "http://img/1.jpg"},
                    {"0", "v", "東京物語 (1953) 2", "Filmes", "movie", "http://img/8.jpg"}}),
          playlist({{"0", "c", "東京物語 (1953)", "Filmes Lançamentos", "movie", "http://img/1.jpg"},
                    {"0", "t", "東京物語 (1953)", "Filmes", "movie", "http://img/1.jpg"},
                    {"0", "v", "東京物語 (1953) 2", "Filmes", "movie", "http://img/8.jpg"}})},
         ItemKind::Movie,
         {{0, 1}}},
        {"a film renamed with a tag at its address beside a namesake of its cover in another group",
         {playlist({{"", "a", "O Amor Acontece", "Filmes Lançamentos", "movie", "http://img/2.jpg"},
                    {"", "b", "O Amor Acontece", "Filmes", "movie", "http://img/2.jpg"}}),
          playlist({{"", "a", "O Amor Acontece [HD]", "Filmes Lançamentos", "movie", "http://img/2.jpg"},
                    {"", "b", "O Amor Acontece", "Filmes", "movie", "http://img/2.jpg"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"a film translated at its address beside a copy of its former name in another group",
         {playlist({{"", "a", "Cidade de Deus (2002)", "Filmes Lançamentos", "movie", "http://img/3.jpg"},
                    {"", "b", "Cidade de Deus (2002)", "Filmes", "movie", "http://img/3.jpg"}}),
          playlist({{"", "a", "City of God (2002)", "Filmes Lançamentos", "movie", "http://img/3.jpg"},
                    {"", "b", "Cidade de Deus (2002)", "Filmes", "movie", "http://img/3.jpg"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}}},
        {"another film of its year at its address, of a placeholder, beside a copy of its name in another "
         "group",
         {playlist({{"", "a", "Cidade de Deus (2002)", "Filmes", "movie", "http://img/none.jpg"},
                    {"", "c", "Cidade de Deus (2002)", "Nacionais", "movie", "http://img/none.jpg"},
                    {"", "x", "Outro", "Filmes", "movie", "http://img/none.jpg"}}),
          playlist({{"", "a", "Tropa de Elite (2002)", "Filmes", "movie", "http://img/none.jpg"},
                    {"", "c", "Cidade de Deus (2002)", "Nacionais", "movie", "http://img/none.jpg"},
                    {"", "x", "Outro", "Filmes", "movie", "http://img/none.jpg"}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}, {2, 2}}},
        {"a film of no picture translated at its address beside a copy of its former name in another group",
         {playlist({{"", "a", "Cidade de Deus (2002)", "Filmes Lançamentos", "movie", ""},
                    {"", "b", "Cidade de Deus (2002)", "Filmes", "movie", ""}}),
          playlist({{"", "a", "City of God (2002)", "Filmes Lançamentos", "movie", ""},
                    {"", "b", "Cidade de Deus (2002)", "Filmes", "movie", ""}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        {"a film of two groups translated back at its address beside its backup under its guide id",
         {playlist({{"id.3", "a", "City of God (2002)", "Filmes", "movie", "http://img/3.jpg"},
                    {"id.3", "a", "City of God (2002)", "Filmes Lançamentos", "movie", "http://img/3.jpg"},
                    {"id.3", "c", "City of God (2002)", "Filmes", "movie", "http://img/3.jpg"}}),
          playlist({{"id.3", "a", "Cidade de Deus (2002)", "Filmes", "movie", "http://img/3.jpg"},
                    {"id.3", "a", "Cidade de Deus (2002)", "Filmes Lançamentos", "movie", "http://img/3.jpg"},
                    {"id.3", "c", "City of God (2002)", "Filmes", "movie", "http://img/3.jpg"}})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"two versions of one guide id, one renamed as the other, then opened again",
         {playlist({{"matrix.br", "1", "Matrix", "Filmes", "movie", "http://img/1.jpg"},
                    {"matrix.br", "2", "Matrix HD", "Filmes", "movie", "http://img/2.jpg"},
                    {"coco", "3", "Coco", "Filmes", "movie", "http://img/3.jpg"},
                    {"coco", "4", "Coco", "Infantil", "movie", "http://img/4.jpg"}}),
          renamed_as_the_other, renamed_as_the_other},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"a playlist whose host moves where two entries are at the path",
         {hosted("127.0.0.1:18081", ""),
          playlist_catalog("#EXTINF:-1 type=\"movie\",Vento\nhttp://localhost:18081/movie/u/p/14.mp4\n"
                           "#EXTINF:-1 type=\"movie\",Vento\nhttp://10.0.0.9:18081/movie/u/p/14.mp4\n"
                           "#EXTINF:-1 type=\"movie\",Onda\nhttp://localhost:18081/movie/u/p/12.mp4\n")},
         ItemKind::Movie,
         {{0, -1}, {1, 2}}},
        // Withheld beside a namesake, then listed in one of its groups alone: at its address, bearing the
        // picture that no other title bears, it is that stream whatever group lists it.
        {"a channel in two groups renamed beside a namesake, then left in its other group alone",
         {playlist({{"0", "m", "Матрица (1999)", "Abertos", "live", "http://img/m.jpg"},
                    {"0", "m", "Матрица (1999)", "Todos", "live", "http://img/m.jpg"},
                    {"0", "n", "Матрица (1999)", "Abertos", "live", "http://img/n.jpg"}}),
          playlist({{"0", "m", "Matrix (1999)", "Abertos", "live", "http://img/m.jpg"},
                    {"0", "m", "Matrix (1999)", "Todos", "live", "http://img/m.jpg"},
                    {"0", "n", "Матрица (1999)", "Abertos", "live", "http://img/n.jpg"}}),
          playlist({{"0", "m", "Matrix (1999)", "Todos", "live", "http://img/m.jpg"}})},
         ItemKind::Channel,
         {{0, 0}}},
        {"a channel in two groups renamed and left in its other group alone",
         {playlist({{"0", "m", "Матрица (1999)", "Abertos", "live", "http://img/m.jpg"},
                    {"0", "m", "Матрица (1999)", "Todos", "live", "http://img/m.jpg"},
                    {"0", "n", "Alfa", "Abertos", "live", "http://img/n.jpg"}}),
          playlist({{"0", "m", "Matrix (1999)", "Todos", "live", "http://img/m.jpg"},
                    {"0", "n", "Alfa", "Abertos", "live", "http://img/n.jpg"}})},
         ItemKind::Channel,
         {{0, 0}, {2, 1}}},
        // Withheld beside a namesake and shown nowhere since, a stream comes back at its address by what is
        // its own: the picture that only its backup under its guide id bears too, or, of no picture, the
        // guide id that no other title holds. A version of the channel under that guide id makes it no one's,
        // and a dummy guide id tells no backup: beside a namesake of its placeholder picture, the two may
        // have traded addresses meanwhile.
        {"a film renamed beside its backup and a namesake, then the namesake gone",
         {playlist({{"id.6", "a", "1917 (2019) [HD]", "Filmes", "movie", "http://img/6.jpg"},
                    {"id.6", "c", "1917 (2019) [HD]", "Filmes Lançamentos", "movie", "http://img/6.jpg"}}),
          playlist({{"id.6", "a", "1917 (2019) [HD]", "Filmes", "movie", "http://img/6.jpg"},
                    {"id.6", "c", "1917 (2019) [HD]", "Filmes Lançamentos", "movie", "http://img/6.jpg"},
                    {"", "n", "1917 (2019) [HD]", "Filmes", "movie", "http://img/13.jpg"}}),
          playlist({{"id.6", "a", "1917 (2019)", "Filmes", "movie", "http://img/6.jpg"},
                    {"id.6", "c", "1917 (2019) [HD]", "Filmes Lançamentos", "movie", "http://img/6.jpg"},
                    {"", "n", "1917 (2019) [HD]", "Filmes", "movie", "http://img/13.jpg"}}),
          playlist({{"id.6", "a", "1917 (2019)", "Filmes", "movie", "http://img/6.jpg"},
                    {"id.6", "c", "1917 (2019) [HD]", "Filmes Lançamentos", "movie", "http://img/6.jpg"}})},
         ItemKind::Movie,
         {{0, 0}}},
        {"a film in two groups of no picture renamed beside a namesake, then the namesake renamed so too",
         {playlist({{"id.3", "a", "Alfa", "Filmes"},
                    {"id.3", "a", "Alfa", "Filmes Lançamentos"},
                    {"id.4", "b", "Alfa", "Filmes", "movie", "http://img/4.jpg"}}),
          playlist({{"id.3", "a", "Alfa [HD]", "Filmes"},
                    {"id.3", "a", "Alfa [HD]", "Filmes Lançamentos"},
                    {"id.4", "b", "Alfa", "Filmes", "movie", "http://img/4.jpg"}}),
          playlist({{"id.3", "a", "Alfa [HD]", "Filmes"},
                    {"id.3", "a", "Alfa [HD]", "Filmes Lançamentos"},
                    {"id.4", "b", "Alfa [HD]", "Filmes", "movie", "http://img/4.jpg"}})},
         ItemKind::Movie,
         {{0, 0}, {2, 2}}},
        {"a film of a dummy guide id renamed beside a namesake of its placeholder, then beside a version of "
         "it",
         {playlist({{"0", "a", "Alfa", "Filmes", "movie", "http://img/p.jpg"},
                    {"0", "b", "Beta", "Filmes", "movie", "http://img/b.jpg"}}),
          playlist({{"0", "a", "Alfa [HD]", "Filmes", "movie", "http://img/p.jpg"},
                    {"0", "b", "Beta", "Filmes", "movie", "http://img/b.jpg"},
                    {"0", "n", "Alfa", "Filmes", "movie", "http://img/p.jpg"}}),
          playlist({{"0", "a", "Alfa [HD]", "Filmes", "movie", "http://img/p.jpg"},
                    {"0", "b", "Beta", "Filmes", "movie", "http://img/b.jpg"},
                    {"0", "n", "Alfa - Dublado", "Filmes", "movie", "http://img/p.jpg"}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        {"a film of no picture renamed beside a namesake, then the namesake renamed so too beside a version",
         {playlist({{"id.3", "a", "Alfa", "Filmes"},
                    {"id.4", "b", "Alfa", "Filmes", "movie", "http://img/4.jpg"}}),
          playlist({{"id.3", "a", "Alfa [HD]", "Filmes"},
                    {"id.4", "b", "Alfa", "Filmes", "movie", "http://img/4.jpg"}}),
          playlist({{"id.3", "a", "Alfa [HD]", "Filmes"},
                    {"id.4", "b", "Alfa [HD]", "Filmes", "movie", "http://img/4.jpg"},
                    {"id.3", "v", "Alfa [HD] 2", "Filmes"}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        // Beside a backup that stays at its own address, what stands at the film's own address is the film.
        {"a film translated into a name of no letter a to z beside its backup under its guide id, and back",
         {beside_backup("A Viagem de Chihiro (2001)"), beside_backup("千と千尋の神隠し"),
          beside_backup("A Viagem de Chihiro (2001)")},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}}},
        // A third backup came while the film showed nowhere, and may have traded addresses with it before the
        // film left: what stands at its address now is no longer told.
        {"a film translated beside its backup, a second backup come and gone while it showed nowhere",
         {beside_backup("A Viagem de Chihiro (2001)"),
          playlist(
              {{"chihiro.2001", "a", "千と千尋の神隠し", "Animação", "movie", "http://img/c.jpg"},
               {"chihiro.2001", "b", "A Viagem de Chihiro (2001)", "Animação", "movie", "http://img/c.jpg"},
               {"chihiro.2001", "c", "A Viagem de Chihiro (2001)", "Animação", "movie", "http://img/c.jpg"}}),
          playlist(
              {{"chihiro.2001", "a", "A Viagem de Chihiro (2001)", "Animação", "movie", "http://img/c.jpg"},
               {"chihiro.2001", "b", "A Viagem de Chihiro (2001)", "Animação", "movie", "http://img/c.jpg"},
               {"chihiro.2001", "c", "千と千尋の神隠し", "Animação", "movie", "http://img/c.jpg"}}),
          playlist(
              {{"chihiro.2001", "a", "A Viagem de Chihiro (2001)", "Animação", "movie", "http://img/c.jpg"},
               {"chihiro.2001", "b", "A Viagem de Chihiro (2001)", "Animação", "movie",
                "http://img/c.jpg"}})},
         ItemKind::Movie,
         {{0, -1}, {1, 1}}},
        {"a film translated beside its backup under its guide id, and back",
         {beside_backup("A Viagem de Chihiro (2001)"), beside_backup("Spirited Away (2001)"),
          beside_backup("A Viagem de Chihiro (2001)")},
         ItemKind::Movie,
         {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (Row& row : rows) {
        run_row(row);
    }
}

TEST(RenamedEntries, EntriesOfAnEarlierVersionTakeTheEvidenceOfTheTitleTheirKeyNames)
{
    Row rows[] = {
        {"a playlist film renamed under its own guide id and address",
         {playlist({{"ev", "a", "Estrada Velha (2014)"}}), playlist({{"ev", "a", "Estrada Nova (2014)"}})},
         ItemKind::Movie,
         {{0, 0}},
         false},
        {"namesakes numbered by place that nothing tells apart",
         {films({placed(1, "Gama (2010)"), placed(2, "Gama (2010)")}),
          films({placed(1, "Gama (2010)"), placed(2, "Gama (2010)")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}},
         false},
        // Shown nowhere at the first opening, they stay so: the one left at the first place may be either.
        {"namesakes numbered by place that nothing tells apart, then one of them taken down",
         {films({placed(1, "Gama (2010)"), placed(2, "Gama (2010)")}), films({placed(1, "Gama (2010)")})},
         ItemKind::Movie,
         {{0, -1}, {1, -1}},
         false},
        {"an unchanged list numbered by place",
         {films({placed(1, "Alfa"), placed(2, "Beta")}), films({placed(1, "Alfa"), placed(2, "Beta")})},
         ItemKind::Movie,
         {{0, 0}, {1, 1}},
         false},
    };
    for (Row& row : rows) {
        run_row(row);
    }
}

TEST(RenamedEntries, AnEpisodeShowsNowhereWhereItsAddressAndItsNameAndNumberNameTwoEpisodes)
{
    using Episodes = std::vector<std::pair<int, int>>; // number, address
    const auto series = [](const Episodes& episodes) {
        std::string text;
        for (const auto& [number, address] : episodes) {
            text += fmt::format("#EXTINF:-1 type=\"series\" series-id=\"costa\" group-title=\"Séries\",Costa "
                                "S01E{:02}\nhttp://h/{}\n",
                                number, address);
        }
        return playlist_catalog(text);
    };
    struct Case {
        Episodes saved_on;
        std::int32_t saved; ///< the episode saved, by its place in the series
        std::vector<Episodes> then;
        std::optional<std::int32_t> shown; ///< where it shows after the last list
    };
    const Case cases[] = {
        // Numbered anew at its address, where no other episode bears its former number.
        {{{1, 6201}, {2, 6202}}, 1, {{{1, 6201}, {3, 6202}}}, 1},
        // Its address and its name and number now name two episodes, as when the addresses are dealt anew:
        // either could be it.
        {{{1, 6201}, {2, 6202}}, 1, {{{1, 6200}, {2, 6201}, {3, 6202}}}, std::nullopt},
        {{{1, 6201}, {2, 6202}, {3, 6203}}, 0, {{{1, 6203}, {2, 6202}, {3, 6201}}}, std::nullopt},
        // Its episode taken down, then another renamed to its name and number: that one is not it.
        {{{1, 6201}, {2, 6202}, {3, 6203}},
         2,
         {{{1, 6201}, {2, 6202}}, {{1, 6200}, {2, 6201}, {3, 6202}}},
         std::nullopt},
        // Its episode taken down, then its address given to another.
        {{{1, 6201}, {2, 6202}, {3, 6203}},
         2,
         {{{1, 6201}, {2, 6202}}, {{1, 6203}, {2, 6202}}},
         std::nullopt},
        // An episode of its name and number listed before it at another stream is the one kept of the two.
        {{{1, 6212}, {2, 6208}}, 0, {{{1, 6207}, {1, 6212}, {2, 6208}}}, std::nullopt},
        // Its address renamed beside another of its name and number, as when one is put in before it, or as
        // when the addresses are dealt anew and it moved; then that other taken down. The list after is the
        // same in both stories, and in the second its episode is the one that left.
        {{{1, 6201}, {2, 6202}},
         1,
         {{{1, 6201}, {3, 6202}, {2, 6203}}, {{1, 6201}, {3, 6202}}},
         std::nullopt},
    };
    for (const Case& row : cases) {
        Library library;
        library.publish(series(row.saved_on));
        library.save({ItemKind::Series, 0, row.saved});
        const std::string key = library.key_of({ItemKind::Series, 0, row.saved});
        for (const Episodes& episodes : row.then) {
            library.publish(series(episodes));
        }
        const auto placed = library.found.progress.find(key);
        const auto shown = placed != library.found.progress.end() ? library.progress_on(placed->second)
                                                                  : library.progress_on(key);
        EXPECT_EQ(shown ? std::optional(shown->episode) : std::nullopt, row.shown)
            << "saved on episode " << row.saved << "; the episode at its own address, or none";
        EXPECT_THAT(library.progress, testing::SizeIs(1));
    }
}

TEST(RenamedEntries, AnXtreamEpisodeIsToldFromAnotherByItsTimeAddedAndPicture)
{
    // Each episode as the server lists it: its id, its number, and what it gives beside them.
    struct Episode {
        int id;
        int number;
        const char* added = "";
        const char* picture = "";
        const char* title = nullptr; ///< else "Costa S01E" and its number
    };
    using Episodes = std::vector<Episode>;
    const auto series = [](const Episodes& episodes) {
        nlohmann::ordered_json listed = nlohmann::ordered_json::array();
        for (const Episode& episode : episodes) {
            nlohmann::ordered_json record{{"id", std::to_string(episode.id)},
                                          {"episode_num", episode.number},
                                          {"title", episode.title != nullptr
                                                        ? std::string(episode.title)
                                                        : fmt::format("Costa S01E{:02}", episode.number)},
                                          {"info", {{"movie_image", episode.picture}}}};
            if (*episode.added != '\0') {
                record["added"] = episode.added;
            }
            listed.push_back(record);
        }
        const std::string reply = nlohmann::ordered_json{{"episodes", {{"1", listed}}}}.dump();
        const Catalog listing = xtream_catalog("[]", R"([{"series_id":7,"name":"Costa","category_id":"1"}])");
        SeriesItem costa = listing.item({ItemKind::Series, 0});
        costa.episode_items =
            xtream::series_details(ProviderDocument::parse(reply).value().root(), "7", ACCESS).episode_items;
        return decorate_catalog(
            CatalogBundle{.source_type = "xtream", .source_name = "Servidor", .series = {costa}});
    };
    struct Case {
        const char* name;
        Episodes saved_on;
        std::int32_t saved; ///< the episode saved, by its place in the series
        Episodes then;
        std::optional<int> shown; ///< the id of the episode that shows it after, if any
        bool recorded = true;     ///< false for evidence written before the time added and picture were kept
        std::optional<Episodes> next = std::nullopt; ///< a list after `then`, where `shown` holds
    };
    const Episodes two{{11, 1, "1700000100", "http://img.test/e11.jpg?t=1"},
                       {12, 2, "1700000200", "http://img.test/e12.jpg?t=1"}};
    const Episodes bare{{11, 1}, {12, 2}};
    const Case cases[] = {
        {"ids dealt anew, one put first: its id names the episode that was before it",
         two,
         1,
         {{11, 1, "1700000050", "http://img.test/e10.jpg"},
          {12, 2, "1700000100", "http://img.test/e11.jpg"},
          {13, 3, "1700000200", "http://img.test/e12.jpg"}},
         std::nullopt},
        {"the same, the server giving the time added alone",
         {{11, 1, "1700000100"}, {12, 2, "1700000200"}},
         1,
         {{11, 1, "1700000050"}, {12, 2, "1700000100"}, {13, 3, "1700000200"}},
         std::nullopt},
        {"the same, the server giving the picture alone",
         {{11, 1, "", "http://img.test/e11.jpg"}, {12, 2, "", "http://img.test/e12.jpg"}},
         1,
         {{11, 1, "", "http://img.test/e10.jpg"},
          {12, 2, "", "http://img.test/e11.jpg"},
          {13, 3, "", "http://img.test/e12.jpg"}},
         std::nullopt},
        {"ids kept, one put first: it follows its id, its picture under another token",
         two,
         1,
         {{10, 1, "1700000050", "http://img.test/e10.jpg?t=2"},
          {11, 2, "1700000100", "http://img.test/e11.jpg?t=2"},
          {12, 3, "1700000200", "http://img.test/e12.jpg?t=2"}},
         12},
        {"ids kept, one put first, the server giving the picture alone",
         {{11, 1, "", "http://img.test/e11.jpg"}, {12, 2, "", "http://img.test/e12.jpg"}},
         0,
         {{10, 1, "", "http://img.test/e10.jpg"},
          {11, 2, "", "http://img.test/e11.jpg"},
          {12, 3, "", "http://img.test/e12.jpg"}},
         11},
        {"ids kept, one put first, nothing given: it cannot be told from ids dealt anew",
         bare,
         1,
         {{10, 1}, {11, 2}, {12, 3}},
         std::nullopt},
        // Ids dealt anew one up, the episode saved then taken down, give the same lists: the id that it
        // was saved under names another episode in them.
        {"ids kept, one put first, nothing given, then the one at its former number taken down",
         bare,
         1,
         {{10, 1}, {11, 2}, {12, 3}},
         std::nullopt,
         true,
         Episodes{{10, 1}, {12, 3}}},
        {"ids kept, one put first, a time added shared by the season tells nothing",
         {{11, 1, "1700000100"}, {12, 2, "1700000100"}},
         1,
         {{10, 1, "1700000100"}, {11, 2, "1700000100"}, {12, 3, "1700000100"}},
         std::nullopt},
        {"ids kept, one put first, the evidence written before they were kept",
         two,
         1,
         {{10, 1, "1700000050", "http://img.test/e10.jpg"},
          {11, 2, "1700000100", "http://img.test/e11.jpg"},
          {12, 3, "1700000200", "http://img.test/e12.jpg"}},
         std::nullopt,
         false},
        {"unchanged but for the picture's token",
         two,
         1,
         {{11, 1, "1700000100", "http://img.test/e11.jpg?t=9"},
          {12, 2, "1700000200", "http://img.test/e12.jpg?t=9"}},
         12},
        {"a time added given where none was", bare, 1, {{11, 1, "1700000100"}, {12, 2, "1700000200"}}, 12},
        {"its title given a name of no shared word, its id and number kept",
         {{11, 1, "", "", "Ep Um"}, {12, 2, "", "", "Ep Dois"}},
         1,
         {{11, 1, "", "", "Ep Um"}, {12, 2, "", "", "Episódio 2"}},
         12},
        {"its id given to the episode after it, of another title",
         {{11, 1, "", "", "Ep Um"}, {12, 2, "", "", "Ep Dois"}},
         1,
         {{11, 1, "", "", "Ep Um"}, {13, 2, "", "", "Ep Dois"}, {12, 3, "", "", "Episódio 3"}},
         std::nullopt},
        // Shown nowhere once they swap, it stays so through the next list, whose details come later, and
        // does not come onto the episode of its id once the one at its number is taken down.
        {"two swap their ids, then the one now at its number is taken down",
         bare,
         1,
         {{12, 1}, {11, 2}},
         std::nullopt,
         true,
         Episodes{{12, 1}}},
    };
    for (const Case& row : cases) {
        const Catalog before = series(row.saved_on);
        const Position saved{ItemKind::Series, 0, row.saved};
        const std::string key = episode_progress_key(before.item(saved), *before.episode(saved));
        ProgressRecords progress{{key, {.position_ms = 1000, .duration_ms = 10'000, .updated_at = 1}}};
        TitleEvidence recorded = evidence_of(before, saved);
        if (!row.recorded) {
            recorded.episode->added.reset();
            recorded.episode->picture.reset();
        }
        EntryEvidence evidence{{EvidenceKey::progress(key), recorded}};
        // Each list is placed as it comes, before the series' details, then again once they come.
        RenamedEntries renamed;
        const auto follow = [&](const RenamedEntries& found) {
            move_renamed_progress(progress, found.progress);
            for (const EvidenceKey& erased : found.evidence.erased) {
                evidence.erase(erased);
            }
            for (const auto& [at, written] : found.evidence.recorded) {
                evidence.insert_or_assign(at, written);
            }
        };
        Catalog after;
        std::vector<Episodes> lists{row.then};
        if (row.next) {
            lists.push_back(*row.next);
        }
        for (const Episodes& episodes : lists) {
            const Catalog listed = series({});
            follow(find_renamed_entries(IdentityMaps(listed), TitleIndex(listed), progress, {}, evidence));
            after = series(episodes);
            renamed = renamed_episodes(after, {ItemKind::Series, 0}, progress, evidence);
            follow(renamed);
        }
        std::optional<int> shown;
        for (const auto& [stored, record] : progress) {
            if (std::ranges::count(renamed.withheld_progress, stored) > 0) {
                continue;
            }
            if (const auto at = position_of_progress_key(after, IdentityMaps(after), stored)) {
                shown = std::stoi(std::string(after.episode(*at)->provider_id));
            }
        }
        EXPECT_EQ(shown, row.shown) << row.name;
        EXPECT_THAT(progress, testing::SizeIs(1)) << row.name;
    }
}

// A playlist series takes its key from the guide id of its first episode. While an episode is away, guide
// ids given to the others give the series another key: the series found by its evidence is its own, and no
// look-alike of it, so the episode shows again when it comes back at its address and under its own key.
TEST(RenamedEntries, AnEpisodeBackAtItsAddressShowsThoughItsSeriesTookAnotherKeyWhileItWasAway)
{
    struct Episode {
        int number;
        const char* guide_id = "";
    };
    const auto series = [](const std::vector<Episode>& episodes) {
        std::string text;
        for (const Episode& episode : episodes) {
            text += fmt::format("#EXTINF:-1 tvg-id=\"{}\" group-title=\"Séries\" series-id=\"mar-aberto\","
                                "Mar Aberto S01E{:02}\nhttp://h/series/u/p/{}.mp4\n",
                                episode.guide_id, episode.number, 6205 + episode.number);
        }
        return playlist_catalog(text);
    };
    Library library;
    library.publish(series({{1}, {2}, {3}}));
    library.save({ItemKind::Series, 0, 2});
    const std::string key = library.key_of({ItemKind::Series, 0, 2});
    const std::string series_id(library.catalog().list(ItemKind::Series)[0].id);

    library.publish(series({{1}, {2}}));
    library.publish(series({{1, "id.6"}, {2, "id.7"}}));
    ASSERT_NE(library.catalog().list(ItemKind::Series)[0].id.view(), series_id);
    EXPECT_EQ(library.progress_on(key), std::nullopt) << "its episode is away";
    library.publish(series({{3}, {1, "id.6"}, {2, "id.7"}}));

    ASSERT_EQ(library.catalog().list(ItemKind::Series)[0].id.view(), series_id);
    const auto shown = library.progress_on(key);
    ASSERT_TRUE(shown);
    EXPECT_EQ(library.catalog().episode(*shown)->stream_url.view(), "http://h/series/u/p/6208.mp4");
    EXPECT_THAT(library.progress, testing::SizeIs(1));
}

// Where the recorded address is still listed, its episode is there under another name, here either of two:
// an episode of the recorded name and number on another host is not taken for it.
TEST(RenamedEntries, AnEpisodeWhoseAddressIsListedIsNotFoundByItsNameAndNumberElsewhere)
{
    const auto series = [](const std::vector<std::pair<const char*, const char*>>& episodes) {
        std::string text;
        for (const auto& [name, address] : episodes) {
            text +=
                fmt::format("#EXTINF:-1 type=\"series\" series-id=\"costa\" group-title=\"Séries\",{}\n{}\n",
                            name, address);
        }
        return playlist_catalog(text);
    };
    Library library;
    library.publish(series({{"Costa S01E01", "http://h/6201"}, {"Costa S01E02", "http://h/6202"}}));
    library.save({ItemKind::Series, 0, 1});
    const std::string key = library.key_of({ItemKind::Series, 0, 1});

    library.publish(series({{"Costa S01E01", "http://h/6201"},
                            {"Costa S01E03", "http://h/6202"},
                            {"Costa S01E04", "http://h/6202?t=2"},
                            {"Costa S01E02", "http://espelho/6202"}}));

    const auto placed = library.found.progress.find(key);
    const auto shown = placed != library.found.progress.end() ? library.progress_on(placed->second)
                                                              : library.progress_on(key);
    EXPECT_EQ(shown, std::nullopt) << "shown on the episode at the other host";
    EXPECT_THAT(library.progress, testing::SizeIs(1));
}

// A player opened on an earlier list holds its episode's key there, which for a playlist is its season and
// number: the key goes on to the episode's present one, or to none where its episode is placed nowhere, and
// then what it was saved for is kept as shown nowhere.
TEST(RenamedEntries, AnEpisodeKeyOfAnEarlierListGoesOnToItsEpisodeOrToNone)
{
    using Episodes = std::vector<std::pair<int, int>>; // number, address
    const auto series = [](const Episodes& episodes) {
        std::string text;
        for (const auto& [number, address] : episodes) {
            text += fmt::format("#EXTINF:-1 type=\"series\" group-title=\"Séries\",Mar Aberto S01E{:02}\n"
                                "http://tv.test/{}.mp4\n",
                                number, address);
        }
        return playlist_catalog(text);
    };
    struct Case {
        const char* what;
        Episodes now;
        std::optional<const char*> present; ///< the key's part now; none for nowhere
    };
    const Case cases[] = {
        {"the same list", {{1, 6201}, {2, 6202}}, "s1:e2"},
        {"numbered anew at its address, no other of its number", {{1, 6201}, {3, 6202}}, "s1:e3"},
        {"an episode put in first: another bears its name and number", {{1, 6200}, {2, 6201}, {3, 6202}}, {}},
        {"taken down, another at its number", {{1, 6201}, {2, 6203}}, {}},
    };
    const Catalog former = series({{1, 6201}, {2, 6202}});
    const std::string key = episode_progress_key(former.list(ItemKind::Series)[0],
                                                 former.list(ItemKind::Series)[0].episode_items[1]);
    for (const Case& row : cases) {
        const Catalog present = series(row.now);
        const IdentityMaps identities(present);
        const TitleIndex index(present);
        const FormerListKeys keys(former, identities, index);
        const CatalogItem& title = present.list(ItemKind::Series)[0];
        const std::optional<std::string> expected =
            row.present
                ? std::optional(fmt::format("{}{}:{}", EPISODE_KEY_PREFIX, title.id.view(), *row.present))
                : std::nullopt;
        EXPECT_EQ(keys.present(key), expected) << row.what;
        const std::optional<TitleEvidence> unplaced = keys.evidence_of_unplaced(key);
        EXPECT_EQ(unplaced.has_value(), !row.present) << row.what;
        if (unplaced) {
            ASSERT_TRUE(unplaced->episode) << row.what;
            EXPECT_EQ(unplaced->episode->address, "http://tv.test/6202.mp4") << row.what;
            EXPECT_EQ(unplaced->episode->number, 2) << row.what;
            EXPECT_FALSE(unplaced->shown) << row.what;
        }
    }
}

// The store refuses a move onto a key that holds a record which the placing did not see, such as one withheld
// from the records in memory: both records stay, and so does what each was saved for.
TEST(RenamedEntries, AMoveThatTheStoreRefusesLeavesTheEvidenceOfBothKeys)
{
    const TempDir folder;
    MemoryVault vault;
    const std::unique_ptr<platform::DataProtection> protection = platform::open_data_protection(vault);
    const FakeClock clock;
    const WatchProgressStore progress(folder.path() / WatchProgressStore::FILE_NAME, clock);
    const FavoriteStore favorites(folder.path() / "favorites.sqlite3");
    const EntryEvidenceStore evidence(folder.path() / EntryEvidenceStore::FILE_NAME, *protection);
    const auto of = [](const char* name) { return TitleEvidence{.identifier = name, .name = name}; };
    for (const char* key : {"movie:alfa", "movie:beta", "movie:gama"}) {
        static_cast<void>(progress.save("f", key, 1000, 10'000, false, false));
        evidence.write("f", {.recorded = {{EvidenceKey::progress(key), of(key)}}});
    }
    RenamedEntries renamed{.progress = {{"movie:alfa", "movie:beta"}, {"movie:gama", "movie:delta"}}};
    for (const auto& [former, present] : renamed.progress) {
        renamed.evidence.erased.push_back(EvidenceKey::progress(former));
        renamed.evidence.record(EvidenceKey::progress(present), of(former.c_str()));
    }

    const MovedEntries moved = move_renamed_entries("f", renamed, progress, favorites, evidence);

    EXPECT_FALSE(moved.failure);
    EXPECT_EQ(moved.written.progress, (std::map<std::string, std::string>{{"movie:gama", "movie:delta"}}));
    EXPECT_THAT(progress.load_source("f"), testing::SizeIs(3));
    const EntryEvidence held = evidence.load_source("f");
    EXPECT_EQ(held, (EntryEvidence{{EvidenceKey::progress("movie:alfa"), of("movie:alfa")},
                                   {EvidenceKey::progress("movie:beta"), of("movie:beta")},
                                   {EvidenceKey::progress("movie:delta"), of("movie:gama")}}));
}

TEST(RenamedEntries, AMoveOntoAKeyThatHoldsAnEntryLeavesBoth)
{
    ProgressRecords records{{"movie:a", {.position_ms = 1, .updated_at = 1}},
                            {"movie:b", {.position_ms = 2, .updated_at = 2}}};
    move_renamed_progress(records, {{"movie:a", "movie:b"}});
    EXPECT_EQ(records.at("movie:a").position_ms, 1);
    EXPECT_EQ(records.at("movie:b").position_ms, 2);

    const Favorites favorites{{.id = "a", .title = "A", .type = "Filme"},
                              {.id = "b", .title = "B", .type = "Filme"}};
    const Favorites renamed =
        FavoriteStore::renamed(favorites, {{.type = "Filme", .former_id = "a", .id = "b"}});
    EXPECT_EQ(renamed, favorites);
}

/// A title that showed an entry, renamed as its address took a token: the entry saved for it before, shown
/// nowhere since, is placed there as well. The one that showed takes the title's key, the other stays
/// where it is, and neither record is lost.
TEST(RenamedEntries, OfTwoEntriesPlacedOnOneTitleTheOneThatShowedMovesThere)
{
    const auto listed = [](const char* name, const char* address) {
        return playlist({{"", address, name, "Filmes"}, {"", "z", "Zeta"}});
    };
    Library library;
    library.publish(listed("Alfa", "a"));
    library.save({ItemKind::Movie, 0});
    const std::string first = library.key_of({ItemKind::Movie, 0});
    library.publish(playlist({{"", "z", "Zeta"}}));
    library.publish(listed("Alfa (2010)", "a"));
    ASSERT_EQ(library.progress_on(first), std::nullopt) << "back under another name, it is not told apart";
    library.save({ItemKind::Movie, 0});
    const std::string second = library.key_of({ItemKind::Movie, 0});
    library.progress.at(second).position_ms = 2000;

    library.publish(listed("Alfa", "a?token=7"));
    const std::string present = library.key_of({ItemKind::Movie, 0});
    ASSERT_EQ(library.progress.size(), 2U);
    ASSERT_EQ(library.favorites.size(), 2U);
    EXPECT_EQ(library.found.progress, (std::map<std::string, std::string>{{second, present}}));
    ASSERT_TRUE(library.progress.contains(present));
    EXPECT_EQ(library.progress.at(present).position_ms, 2000);
    EXPECT_EQ(library.progress_on(present), (Position{ItemKind::Movie, 0}));
    EXPECT_EQ(library.progress.at(first).position_ms, 1000);
    EXPECT_EQ(library.progress_on(first), std::nullopt);
    const auto shown = std::ranges::count_if(library.favorites, [&](const Favorite& favorite) {
        return library.favorite_on(favorite) == Position{ItemKind::Movie, 0};
    });
    EXPECT_EQ(shown, 1);
}

TEST(RenamedEntries, EntriesThatTradeKeysOrFollowOneAnotherAllMoveUnlessOneStays)
{
    using Moves = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Moves moves;
        /// Where each of the entries a, b, c and d is then.
        std::map<std::string, std::string> placed;
    };
    const Case cases[] = {
        {"a swap", {{"a", "b"}, {"b", "a"}}, {{"a", "b"}, {"b", "a"}, {"c", "c"}, {"d", "d"}}},
        {"a cycle of three",
         {{"a", "b"}, {"b", "c"}, {"c", "a"}},
         {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"d", "d"}}},
        {"a chain onto a free key",
         {{"a", "b"}, {"b", "c"}, {"c", "e"}},
         {{"a", "b"}, {"b", "c"}, {"c", "e"}, {"d", "d"}}},
        {"a chain onto a key whose entry stays",
         {{"a", "b"}, {"b", "c"}, {"c", "d"}},
         {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}}},
        {"two onto the key that one leaves",
         {{"a", "c"}, {"b", "c"}, {"c", "e"}},
         {{"a", "a"}, {"b", "b"}, {"c", "e"}, {"d", "d"}}},
        {"a swap beside a move refused",
         {{"a", "b"}, {"b", "a"}, {"c", "d"}},
         {{"a", "b"}, {"b", "a"}, {"c", "c"}, {"d", "d"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ProgressRecords records;
        Favorites favorites;
        std::vector<FavoriteRename> renames;
        for (const char* key : {"a", "b", "c", "d"}) {
            records.emplace(fmt::format("movie:{}", key),
                            ProgressRecord{.position_ms = key[0], .updated_at = 1});
            favorites.push_back({.id = key, .title = key, .type = "Filme"});
        }
        Moves keyed;
        for (const auto& [former, present] : test.moves) {
            keyed.emplace(fmt::format("movie:{}", former), fmt::format("movie:{}", present));
            renames.push_back({.type = "Filme", .former_id = former, .id = present});
        }
        move_renamed_progress(records, keyed);
        const Favorites renamed = FavoriteStore::renamed(favorites, renames);

        ASSERT_EQ(records.size(), 4U);
        ASSERT_EQ(renamed.size(), 4U);
        for (const auto& [entry, key] : test.placed) {
            const auto held = records.find(fmt::format("movie:{}", key));
            ASSERT_NE(held, records.end()) << entry;
            EXPECT_EQ(held->second.position_ms, entry[0]) << entry;
            const auto favorite = std::ranges::find(renamed, entry, &Favorite::title);
            EXPECT_EQ(favorite->id, key) << entry;
        }
    }
}

TEST(RenamedEntries, AMoveThatFailsAtAnyStepLeavesEveryRecordUnderAKeyWithItsEvidence)
{
    struct Case {
        const char* name;
        const char* file;    ///< whose writes fail
        const char* trigger; ///< when
    };
    const Case cases[] = {
        {"nothing fails", nullptr, nullptr},
        {"the evidence ahead of the entries", EntryEvidenceStore::FILE_NAME.data(),
         "BEFORE INSERT ON entry_evidence"},
        {"the progress store", WatchProgressStore::FILE_NAME.data(), "BEFORE UPDATE ON watch_progress"},
        {"the favourites", FavoriteStore::FILE_NAME.data(), "BEFORE INSERT ON favorites"},
        {"the erasing of the keys left", EntryEvidenceStore::FILE_NAME.data(),
         "BEFORE DELETE ON entry_evidence"},
        {"the progress store, from the spare keys", WatchProgressStore::FILE_NAME.data(),
         "BEFORE UPDATE ON watch_progress WHEN OLD.content_key LIKE 'movie:%:aside'"},
        {"the favourites, from the spare keys", FavoriteStore::FILE_NAME.data(),
         "BEFORE INSERT ON favorites WHEN NEW.items_json NOT LIKE '%:aside%'"},
        {"the erasing of the spare keys", EntryEvidenceStore::FILE_NAME.data(),
         "BEFORE DELETE ON entry_evidence WHEN OLD.entry_key LIKE '%:aside'"},
    };
    const std::string source = "s";
    const auto evidence_of_entry = [](const std::string& entry) {
        return TitleEvidence{.kind = ItemKind::Movie, .identifier = entry, .name = entry};
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir folder;
        FakeClock clock;
        MemoryVault vault;
        const auto protection = platform::open_data_protection(vault);
        const WatchProgressStore progress(folder / WatchProgressStore::FILE_NAME, clock);
        const FavoriteStore favorites(folder / FavoriteStore::FILE_NAME);
        const EntryEvidenceStore evidence(folder / EntryEvidenceStore::FILE_NAME, *protection);
        // Entries a and b trade keys; c and d follow one another onto a free key, e.
        RenamedEntries plan;
        EvidenceWrites saved;
        Favorites items;
        for (const std::string entry : {"a", "b", "c", "d"}) {
            progress.save(source, "movie:" + entry, 1000 * (entry[0] - 'a' + 1), 10'000, false);
            items.push_back({.id = entry, .title = entry, .type = "Filme"});
            saved.record(EvidenceKey::progress("movie:" + entry), evidence_of_entry(entry));
            saved.record(EvidenceKey::favorite("Filme", entry), evidence_of_entry(entry));
        }
        favorites.save_source(source, items);
        evidence.write(source, saved);
        for (const auto& [former, present] :
             std::map<std::string, std::string>{{"a", "b"}, {"b", "a"}, {"c", "d"}, {"d", "e"}}) {
            plan.progress.emplace("movie:" + former, "movie:" + present);
            plan.favorites.push_back({.type = "Filme", .former_id = former, .id = present});
            plan.evidence.record(EvidenceKey::progress("movie:" + present), evidence_of_entry(former));
            plan.evidence.record(EvidenceKey::favorite("Filme", present), evidence_of_entry(former));
            plan.evidence.erased.push_back(EvidenceKey::progress("movie:" + former));
            plan.evidence.erased.push_back(EvidenceKey::favorite("Filme", former));
        }
        if (test.file != nullptr) {
            sqlite::Database(folder / test.file)
                .execute(fmt::format("CREATE TRIGGER refused {} BEGIN SELECT RAISE(ABORT, 'x'); END",
                                     test.trigger));
        }

        const MovedEntries moved = move_renamed_entries(source, plan, progress, favorites, evidence);

        EXPECT_EQ(moved.failure != nullptr, test.file != nullptr) << "no failure reads as success";
        const EntryEvidence held = evidence.load_source(source);
        const ProgressRecords records = progress.load_source(source);
        const Favorites stored = favorites.load_source(source);
        ASSERT_EQ(records.size(), 4U) << "no record is lost or merged";
        ASSERT_EQ(stored.size(), 4U) << "no favourite is lost or merged";
        std::set<std::string> entries;
        for (const auto& [key, record] : records) {
            // Its position tells its entry.
            const std::string entry(1, static_cast<char>('a' + record.position_ms / 1000 - 1));
            entries.insert(entry);
            const auto recorded = held.find(EvidenceKey::progress(key));
            ASSERT_NE(recorded, held.end()) << key << " holds no evidence";
            EXPECT_EQ(recorded->second.name, entry) << key << " holds the evidence of another";
            if (test.file == nullptr) {
                EXPECT_EQ("movie:" + plan.favorites[static_cast<std::size_t>(entry[0] - 'a')].id, key);
            }
        }
        EXPECT_EQ(entries.size(), 4U);
        for (const Favorite& favorite : stored) {
            const auto recorded = held.find(EvidenceKey::favorite(favorite.type, favorite.id));
            ASSERT_NE(recorded, held.end()) << favorite.id << " holds no evidence";
            EXPECT_EQ(recorded->second.name, favorite.title)
                << favorite.id << " holds the evidence of another";
        }
        // What the move says it made is what the stores hold.
        for (const auto& [former, present] : moved.written.progress) {
            EXPECT_TRUE(records.contains(present)) << present;
        }
    }
}

/// A provider as the test knows it: entries, each one stream of one title or, in a playlist, of an episode of
/// its one series, and the list that the server or the playlist makes of them, changed at random from a seed.
/// Each entry has a serial of its own, the truth by which the placements are judged.
class World {
public:
    explicit World(std::uint32_t seed) : random_(seed)
    {
        playlist_ = chance(0.5);
        numbered_ = !playlist_ && chance(0.3);
        for (const ItemKind kind : {ItemKind::Movie, ItemKind::Channel}) {
            for (int count = 2 + pick(6); count > 0; --count) {
                entries_[slot(kind)].push_back(new_entry(kind));
            }
        }
        for (int number = 1; playlist_ && number <= 3; ++number) {
            entries_[slot(ItemKind::Series)].push_back(new_episode(number));
        }
    }

    bool playlist() const { return playlist_; }

    Catalog catalog() const { return playlist_ ? playlist_catalog(text()) : server_catalog(); }

    std::string text() const
    {
        if (!playlist_) {
            return fmt::format("{}\n{}", server_list(ItemKind::Movie), server_list(ItemKind::Channel));
        }
        std::string lines;
        for (const ItemKind kind : {ItemKind::Movie, ItemKind::Channel}) {
            for (const Entry& entry : entries_[slot(kind)]) {
                lines +=
                    fmt::format("#EXTINF:-1 type=\"{}\"{} group-title=\"{}\",{}\nhttp://{}/{}{}\n",
                                kind == ItemKind::Movie ? "movie" : "live",
                                entry.guide_id.empty() ? "" : fmt::format(" tvg-id=\"{}\"", entry.guide_id),
                                entry.group, entry.name, entry.host, entry.address,
                                entry.token.empty() ? "" : "?token=" + entry.token);
            }
        }
        for (const Entry& entry : entries_[slot(ItemKind::Series)]) {
            lines += fmt::format(
                "#EXTINF:-1 type=\"series\" series-id=\"mar\" group-title=\"Séries\",{}\nhttp://{}/{}{}\n",
                entry.name, entry.host, entry.address, entry.token.empty() ? "" : "?token=" + entry.token);
        }
        return lines;
    }

    /// The serial of the entry at `position` of `catalog()`.
    int serial_at(const Catalog& catalog, Position position) const
    {
        if (position.kind != ItemKind::Series) {
            return entries_[slot(position.kind)].at(position.index).serial;
        }
        // An episode, by its address; none for the series itself.
        const EpisodeItem* episode = catalog.episode(position);
        if (episode == nullptr) {
            return 0;
        }
        std::string_view url = episode->stream_url.view();
        url = url.substr(0, url.find('?'));
        const std::string_view address = url.substr(url.rfind('/') + 1);
        const auto& episodes = entries_[slot(ItemKind::Series)];
        const auto found = std::ranges::find(
            episodes, address, [](const Entry& entry) { return std::to_string(entry.address); });
        return found != episodes.end() ? found->serial : 0;
    }
    bool holds(ItemKind kind, int serial) const
    {
        return std::ranges::count(entries_[slot(kind)], serial, &Entry::serial) > 0;
    }
    /// Nothing that a list gives tells the two apart: on a server the same name and cover, in a playlist the
    /// same name and stream.
    bool alike(ItemKind kind, int one, int other, const World& before) const
    {
        const Entry* first = before.find(kind, one);
        const Entry* second = find(kind, other);
        return first != nullptr && second != nullptr && first->name == second->name
               && (playlist_ ? first->address == second->address : first->cover == second->cover);
    }
    /// The entries of this list that look as `serial` looked in `before`.
    std::size_t looking_as(ItemKind kind, int serial, const World& before) const
    {
        const Entry* looked = before.find(kind, serial);
        return looked == nullptr ? 0
                                 : static_cast<std::size_t>(
                                     std::ranges::count_if(entries_[slot(kind)], [&](const Entry& entry) {
                                         return entry.name == looked->name
                                                && (playlist_ ? entry.address == looked->address
                                                              : entry.cover == looked->cover);
                                     }));
    }
    /// Whether an entry of `before` other than `owner` looked as `serial` looks now: its look did not come
    /// with this list.
    bool looked_before(ItemKind kind, int serial, int owner, const World& before) const
    {
        const Entry* now = find(kind, serial);
        return now != nullptr && std::ranges::any_of(before.entries_[slot(kind)], [&](const Entry& entry) {
                   return entry.serial != owner && entry.name == now->name
                          && (playlist_ ? entry.address == now->address : entry.cover == now->cover);
               });
    }
    /// One stream listed twice, in two groups, or a backup stream of a title under its guide id and name:
    /// what was watched on one was watched on the other.
    bool same_stream(ItemKind kind, int one, int other, const World& before) const
    {
        const Entry* first = before.find(kind, one);
        const Entry* second = find(kind, other);
        return first != nullptr && second != nullptr && first->stream == second->stream;
    }
    /// An entry for the message of a breach: its serial, name and what the list knows it by.
    std::string described(ItemKind kind, int serial) const
    {
        const Entry* entry = find(kind, serial);
        if (entry == nullptr) {
            return fmt::format("entry {}", serial);
        }
        return fmt::format("entry {} \"{}\" ({})", serial, entry->name,
                           playlist_   ? fmt::format("/{}", entry->address)
                           : numbered_ ? std::string("its place")
                                       : fmt::format("stream id {}", entry->stream_id));
    }
    /// A list like the one before, in which every entry still shows where it showed.
    bool unchanged() const { return unchanged_; }
    /// Another entry of the list looks the same in all that a list gives, so neither can be told.
    bool indistinct(ItemKind kind, int serial) const
    {
        const Entry* entry = find(kind, serial);
        return entry != nullptr && std::ranges::any_of(entries_[slot(kind)], [&](const Entry& other) {
                   const bool same_stream = playlist_
                                                ? other.address == entry->address && other.host == entry->host
                                                      && other.token == entry->token
                                                : numbered_;
                   return other.serial != serial && other.name == entry->name && other.group == entry->group
                          && (playlist_ || other.cover == entry->cover) && same_stream;
               });
    }

    void change()
    {
        unchanged_ = true;
        const std::array<std::vector<Entry>, 3> start = entries_;
        // A title given another's stream id is not renamed or taken down in the same list, nor the other:
        // to any evidence, that one would be the first renamed.
        std::set<int> given_ids;
        std::set<int> renamed_or_gone;
        for (int count = 1 + pick(3); count > 0; --count) {
            if (playlist_ && chance(0.2)) {
                change_episodes();
                unchanged_ = false;
                continue;
            }
            const ItemKind kind = chance(0.7) ? ItemKind::Movie : ItemKind::Channel;
            auto& entries = entries_[slot(kind)];
            const auto some = [&] { return static_cast<std::size_t>(pick(entries.size())); };
            if (entries.empty()) {
                entries.push_back(new_entry(kind));
                continue;
            }
            Entry& any = entries[some()];
            int change = pick(15);
            if (change <= 1 || change == 4) {
                if (given_ids.contains(any.serial)) {
                    continue;
                }
                renamed_or_gone.insert(any.serial);
            }
            unchanged_ = unchanged_ && change > 11;
            switch (change) {
            case 0: // a tag more or less
                any.name = tagged(any.base, pick(3));
                break;
            case 1: // a translation that keeps the year, or a corrected year
                any.base = chance(0.5) ? translated(any.base) : corrected_year(any.base);
                any.name = tagged(any.base, 0);
                break;
            case 2:
                std::ranges::shuffle(entries, random_);
                break;
            case 3:
                entries.insert(entries.begin(), new_entry(kind));
                break;
            case 4:
                removed_[slot(kind)].push_back(any);
                entries.erase(std::ranges::find(entries, any.serial, &Entry::serial));
                break;
            case 5: // brought back
                if (auto& gone = removed_[slot(kind)]; !gone.empty()) {
                    entries.insert(entries.begin() + pick(entries.size() + 1), gone.back());
                    gone.pop_back();
                }
                break;
            case 6: { // a namesake: another title of the same name, or the same stream in another group
                Entry namesake = new_entry(kind);
                namesake.name = any.name;
                namesake.base = any.base;
                if (playlist_ && chance(0.5)) {
                    namesake.stream = any.stream;
                    namesake.address = any.address;
                    namesake.host = any.host;
                    namesake.group = any.group + " Todos";
                }
                entries.insert(entries.begin() + pick(entries.size() + 1), namesake);
                break;
            }
            case 7: // numbered by place no more
                if (numbered_ && chance(0.3)) {
                    numbered_ = false;
                }
                break;
            case 8: // a guide id given, taken, shared or a dummy one
                if (playlist_) {
                    switch (pick(4)) {
                    case 0:
                        any.guide_id = fmt::format("g{}", any.serial);
                        break;
                    case 1:
                        any.guide_id.clear();
                        break;
                    case 2:
                        any.guide_id = entries[some()].guide_id;
                        break;
                    default:
                        for (Entry& entry : entries) {
                            entry.guide_id = "0";
                        }
                        break;
                    }
                }
                break;
            case 9: // another host or token
                if (playlist_) {
                    (chance(0.5) ? any.host : any.token) = fmt::format("t{}", pick(1000));
                }
                break;
            case 10: { // a backup stream of the same guide id and name
                Entry backup = new_entry(kind);
                backup.stream = any.stream;
                backup.name = any.name;
                backup.base = any.base;
                backup.guide_id = any.guide_id;
                entries.insert(std::ranges::find(entries, any.serial, &Entry::serial) + 1, backup);
                break;
            }
            case 11: { // a re-import that gives two entries each other's stream ids
                Entry& other = entries[some()];
                if (&other == &any || playlist_) {
                    break;
                }
                // Between entries alike in all but their ids, nothing tells which has which: to the test each
                // keeps its id, and the two trade places. So too between namesakes of one whole name: once
                // one has left, a stream id under the same name with another cover is, to any evidence, the
                // same film with a new poster.
                if (any.name == other.name && (any.cover == other.cover || any.base == other.base)
                    && any.group == other.group) {
                    std::swap(any, other);
                } else if (!renamed_or_gone.contains(any.serial) && !renamed_or_gone.contains(other.serial)) {
                    std::swap(any.stream_id, other.stream_id);
                    given_ids.insert({any.serial, other.serial});
                }
                break;
            }
            default: // nothing: the same list again
                break;
            }
        }
        keep_ids_among_look_alikes(start);
    }

    /// Where stream ids passed between namesakes alike in all through a third title, to the test each keeps
    /// its id, as in a swap between the two: the one that holds an id now is the one that held it, if it
    /// looks as that one did.
    void keep_ids_among_look_alikes(const auto& start)
    {
        if (playlist_ || numbered_) {
            return;
        }
        const auto alike = [](const Entry& one, const Entry& other) {
            return one.name == other.name && one.cover == other.cover && one.group == other.group;
        };
        for (const ItemKind kind : {ItemKind::Movie, ItemKind::Channel}) {
            auto& now = entries_[slot(kind)];
            const auto& then = start[slot(kind)];
            const auto at_start = [&](int serial) {
                const auto found = std::ranges::find(then, serial, &Entry::serial);
                return found != then.end() ? &*found : nullptr;
            };
            for (std::size_t round = 0; round < now.size(); ++round) {
                bool traded = false;
                for (Entry& holder : now) {
                    const auto former = std::ranges::find_if(then, [&](const Entry& entry) {
                        return entry.stream_id == holder.stream_id && entry.serial != holder.serial;
                    });
                    const Entry* holder_then = at_start(holder.serial);
                    const auto other = former != then.end()
                                           ? std::ranges::find(now, former->serial, &Entry::serial)
                                           : now.end();
                    if (other != now.end() && holder_then != nullptr && alike(*former, *holder_then)
                        && alike(holder, *former)) {
                        std::swap(holder.serial, other->serial);
                        std::swap(holder.stream, other->stream);
                        traded = true;
                        break;
                    }
                }
                if (!traded) {
                    break;
                }
            }
        }
    }

    int pick(std::size_t count)
    {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random_));
    }
    bool chance(double share) { return std::bernoulli_distribution(share)(random_); }

private:
    /// An episode put in before others, whose numbers and names move up by one; one taken down, one back
    /// as it was, the episodes reordered, or one moved to another host or token.
    void change_episodes()
    {
        auto& episodes = entries_[slot(ItemKind::Series)];
        auto& gone = removed_[slot(ItemKind::Series)];
        switch (episodes.empty() ? 0 : pick(5)) {
        case 0: {
            int last = 0;
            for (const Entry& episode : episodes) {
                last = std::max(last, episode.episode);
            }
            const int number = 1 + pick(static_cast<std::size_t>(last + 1));
            for (Entry& episode : episodes) {
                if (episode.episode >= number) {
                    episode.name = episode_name(++episode.episode);
                }
            }
            episodes.insert(episodes.begin() + pick(episodes.size() + 1), new_episode(number));
            break;
        }
        case 1: {
            const auto taken = episodes.begin() + pick(episodes.size());
            gone.push_back(*taken);
            episodes.erase(taken);
            break;
        }
        case 2:
            if (!gone.empty()) {
                episodes.insert(episodes.begin() + pick(episodes.size() + 1), gone.back());
                gone.pop_back();
            }
            break;
        case 3:
            std::ranges::shuffle(episodes, random_);
            break;
        default: {
            Entry& moved = episodes[static_cast<std::size_t>(pick(episodes.size()))];
            (chance(0.5) ? moved.host : moved.token) = fmt::format("t{}", pick(1000));
            break;
        }
        }
    }

    struct Entry {
        int serial = 0;
        int stream = 0;   ///< the serial of the first entry of its stream, or of the title it backs up
        std::string base; ///< the name without its tag
        std::string name;
        int stream_id = 0;
        std::string guide_id;
        std::string host = "h";
        int address = 0;
        std::string token;
        std::string group = "Geral";
        std::string cover;
        int episode = 0; ///< an episode's number in the only season
    };

    static std::size_t slot(ItemKind kind)
    {
        return kind == ItemKind::Movie ? 0 : kind == ItemKind::Channel ? 1 : 2;
    }

    static std::string episode_name(int number) { return fmt::format("Mar S01E{:02}", number); }

    Entry new_episode(int number)
    {
        ++serials_;
        return {.serial = serials_,
                .stream = serials_,
                .base = episode_name(number),
                .name = episode_name(number),
                .address = ++addresses_,
                .group = "Séries",
                .episode = number};
    }

    /// Also among those taken off, as they were last listed.
    const Entry* find(ItemKind kind, int serial) const
    {
        for (const auto* entries : {&entries_[slot(kind)], &removed_[slot(kind)]}) {
            const auto found = std::ranges::find(*entries, serial, &Entry::serial);
            if (found != entries->end()) {
                return &*found;
            }
        }
        return nullptr;
    }

    static std::string tagged(const std::string& base, int tag)
    {
        return base + std::array{"", " [HD]", " [Dublado]"}[static_cast<std::size_t>(tag)];
    }

    std::string translated(const std::string& base)
    {
        const std::size_t year = base.find(" (");
        return fmt::format("Tradução {}{}", pick(100), year == std::string::npos ? "" : base.substr(year));
    }

    static std::string corrected_year(const std::string& base)
    {
        const std::size_t year = base.find(" (20");
        if (year == std::string::npos) {
            return base + " (2012)";
        }
        return fmt::format("{} ({})", base.substr(0, year), std::stoi(base.substr(year + 2, 4)) + 1);
    }

    Entry new_entry(ItemKind kind)
    {
        static constexpr std::array WORDS{"Alfa", "Beta", "Gama", "Farol", "Norte", "Rio", "Amor", "Vento"};
        static constexpr std::array OTHERS{"Бета", "東京物語", "2046", "Estrela ★ Cadente", "Esporte ⚽"};
        Entry entry{.serial = ++serials_, .stream = serials_, .address = ++addresses_};
        if (chance(0.15)) {
            entry.base = OTHERS[static_cast<std::size_t>(pick(OTHERS.size()))];
        } else {
            entry.base = WORDS[static_cast<std::size_t>(pick(WORDS.size()))];
            if (chance(0.5)) {
                entry.base += fmt::format(" {}", WORDS[static_cast<std::size_t>(pick(WORDS.size()))]);
            }
        }
        if (kind == ItemKind::Movie && chance(0.4)) {
            entry.base += chance(0.5) ? " (2010)" : " (2014)";
        }
        entry.name = tagged(entry.base, 0);
        // Drawn from a wide range, and now and then one of two whose short digests agree; never given twice.
        do {
            entry.stream_id =
                chance(0.1) ? std::array{35097, 40686}[static_cast<std::size_t>(pick(2))] : 1 + pick(200'000);
        } while (!used_ids_.insert(entry.stream_id).second);
        if (playlist_ && chance(0.4)) {
            entry.guide_id = fmt::format("g{}", entry.serial);
        }
        if (chance(0.5)) {
            entry.cover = fmt::format("http://img/{}.jpg", entry.serial);
        }
        return entry;
    }

    Catalog server_catalog() const
    {
        return xtream_catalog(server_list(ItemKind::Movie), "[]", server_list(ItemKind::Channel));
    }

    std::string server_list(ItemKind kind) const
    {
        nlohmann::json records = nlohmann::json::array();
        int place = 0;
        for (const Entry& entry : entries_[slot(kind)]) {
            nlohmann::json record{{"num", ++place}, {"name", entry.name}};
            if (!numbered_) {
                record["stream_id"] = entry.stream_id;
            }
            if (!entry.cover.empty()) {
                record["stream_icon"] = entry.cover;
            }
            records.push_back(record);
        }
        return records.dump();
    }

    std::mt19937 random_;
    bool playlist_ = false;
    bool numbered_ = false;
    bool unchanged_ = false;
    std::array<std::vector<Entry>, 3> entries_;
    std::array<std::vector<Entry>, 3> removed_;
    std::set<int> used_ids_;
    int serials_ = 0;
    int addresses_ = 0;
};

/// Runs `transitions` lists of one seed, and returns the first breach of the promise, if any: an entry shows
/// on the entry it was saved for or nowhere, an unchanged list shows every entry where it showed, and
/// nothing stored is lost.
std::optional<std::string> first_breach(std::uint32_t seed, int transitions)
{
    World world(seed);
    Library library;
    Catalog shown = world.catalog();
    std::string shown_text = world.text();
    library.publish(shown);
    // The serial that each stored entry was saved for, and where it showed in the list before.
    struct Owner {
        ItemKind kind;
        int serial;
        std::optional<int> shown_on;
    };
    std::map<std::string, Owner> progress_of;
    std::map<std::pair<std::string, std::string>, Owner> favorite_of;
    for (int transition = 0; transition < transitions; ++transition) {
        for (int saves = world.pick(3); saves > 0; --saves) {
            // A film, a channel, or in a playlist now and then an episode, which has a progress alone.
            const ItemKind kind = world.playlist() && world.chance(0.2) ? ItemKind::Series
                                  : world.chance(0.7)                   ? ItemKind::Movie
                                                                        : ItemKind::Channel;
            if (shown.list(kind).size() == 0) {
                continue;
            }
            Position position{kind, static_cast<ItemIndex>(world.pick(shown.list(kind).size()))};
            if (kind == ItemKind::Series) {
                std::int32_t episodes = 0;
                while (shown.episode({kind, position.index, episodes}) != nullptr) {
                    ++episodes;
                }
                if (episodes == 0) {
                    continue;
                }
                position.episode = world.pick(static_cast<std::size_t>(episodes));
            }
            library.save(position);
            const Owner owner{kind, world.serial_at(shown, position), world.serial_at(shown, position)};
            if (kind != ItemKind::Channel) {
                progress_of.insert_or_assign(library.key_of(position), owner);
            }
            if (kind != ItemKind::Series) {
                favorite_of.insert_or_assign(
                    std::pair(std::string(type_word(kind)), std::string(shown.item(position).id)), owner);
            }
        }
        const World before = world;
        world.change();
        Catalog next = world.catalog();
        library.publish(next);
        // All leave their keys before any arrives: entries that trade keys, or a chain of them, all move.
        std::vector<decltype(progress_of)::node_type> moving_progress;
        for (const auto& [former, present] : library.found.progress) {
            if (auto moved = progress_of.extract(former)) {
                moved.key() = present;
                moving_progress.push_back(std::move(moved));
            }
        }
        for (auto& moved : moving_progress) {
            if (!progress_of.insert(std::move(moved)).inserted) {
                return fmt::format("seed {}, list {}: two progress entries moved onto one key", seed,
                                   transition);
            }
        }
        std::vector<decltype(favorite_of)::node_type> moving_favorites;
        for (const FavoriteRename& rename : library.found.favorites) {
            if (auto moved = favorite_of.extract({rename.type, rename.former_id})) {
                moved.key().second = rename.id;
                moving_favorites.push_back(std::move(moved));
            }
        }
        for (auto& moved : moving_favorites) {
            if (!favorite_of.insert(std::move(moved)).inserted) {
                return fmt::format("seed {}, list {}: two favourites moved onto one id", seed, transition);
            }
        }
        std::optional<std::string> breach;
        const auto judge = [&](std::optional<Position> on, Owner& owner, std::string_view what) {
            const std::optional<int> serial = on ? std::optional(world.serial_at(next, *on)) : std::nullopt;
            if (serial && *serial != owner.serial) {
                // One leaving as the other comes, with nothing to tell them apart: one work to the list.
                // The look of the one leaves, whether the entry goes or is renamed, as the other comes with
                // it.
                const bool one_work = world.same_stream(owner.kind, owner.serial, *serial, before)
                                      || (!world.looked_before(owner.kind, *serial, owner.serial, before)
                                          && world.alike(owner.kind, owner.serial, *serial, before)
                                          && world.looking_as(owner.kind, owner.serial, before) == 1);
                if (!one_work && !breach) {
                    breach =
                        fmt::format("{} of {} shows on {}", what, before.described(owner.kind, owner.serial),
                                    world.described(owner.kind, *serial));
                }
                owner.serial = *serial;
            }
            if (world.unchanged() && owner.shown_on && serial != owner.shown_on
                && !world.indistinct(owner.kind, *owner.shown_on) && !breach) {
                breach = fmt::format("{} of entry {} left its title in a list unchanged", what, owner.serial);
            }
            owner.shown_on = serial;
        };
        for (auto& [key, owner] : progress_of) {
            if (!library.progress.contains(key) && !breach) {
                breach = fmt::format("the progress of entry {} is lost", owner.serial);
            }
            judge(library.progress_on(key), owner, "the progress");
        }
        for (auto& [favorite, owner] : favorite_of) {
            const Favorite entry{.id = favorite.second, .type = favorite.first};
            const auto held = std::ranges::find_if(library.favorites, [&](const Favorite& stored) {
                return stored.id == entry.id && stored.type == entry.type;
            });
            if (held == library.favorites.end()) {
                breach = breach ? breach : fmt::format("the favourite of entry {} is lost", owner.serial);
                continue;
            }
            judge(library.favorite_on(entry), owner, "the favourite");
        }
        if (breach) {
            return fmt::format("seed {}, list {}: {}\nbefore:\n{}\nafter:\n{}", seed, transition, *breach,
                               shown_text, world.text());
        }
        shown = std::move(next);
        shown_text = world.text();
    }
    return std::nullopt;
}

TEST(RenamedEntries, NoEntryShowsOnAnotherTitleThroughAnyChangeOfTheList)
{
    constexpr int SEEDS = 400;
    constexpr int TRANSITIONS = 20;
    // Other seeds than those of every run: ENTRY_SEEDS="FIRST COUNT".
    std::uint32_t first = 1;
    std::uint32_t count = SEEDS;
    if (const char* chosen = std::getenv("ENTRY_SEEDS")) {
        std::sscanf(chosen, "%u %u", &first, &count);
    }
    const std::size_t SHOWN_BREACHES = std::getenv("ENTRY_SEEDS") != nullptr ? 1000 : 5;
    std::vector<std::uint32_t> failed;
    for (std::uint32_t seed = first; seed < first + count; ++seed) {
        if (const std::optional<std::string> breach = first_breach(seed, TRANSITIONS)) {
            failed.push_back(seed);
            if (failed.size() <= SHOWN_BREACHES) {
                ADD_FAILURE() << *breach;
            }
        }
    }
    EXPECT_THAT(failed, testing::IsEmpty())
        << failed.size() << " of " << count << " seeds from " << first << " failed";
}

} // namespace
} // namespace vesko::test
