#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/providers/m3u_catalog.h"
#include "vesko_play/services/providers/xtream_items.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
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

/// The records as the adapters made them. The matching reads no derived fact, and leaving them out keeps
/// thousands of lists quick.
Catalog catalog_of(CatalogBundle bundle)
{
    const auto list = [](auto& items) {
        return ItemList(std::vector<CatalogItem>(std::make_move_iterator(items.begin()),
                                                 std::make_move_iterator(items.end())),
                        [](CatalogItem&) { return ItemFacts(); });
    };
    Catalog catalog;
    catalog.movies = list(bundle.movies);
    catalog.series = list(bundle.series);
    catalog.channels = list(bundle.channels);
    return catalog;
}

/// A server's lists, each a JSON array of its records.
Catalog xtream_catalog(const std::string& movies, const std::string& series = "[]",
                       const std::string& channels = "[]")
{
    const auto root = [](const std::string& text) { return ProviderDocument::parse(text).value(); };
    const xtream::CategoryMap categories;
    return catalog_of(
        CatalogBundle{.source_type = "xtream",
                      .source_name = "Servidor",
                      .movies = xtream::movie_items(root(movies).root(), categories, ACCESS),
                      .series = xtream::series_items(root(series).root(), categories),
                      .channels = xtream::channel_items(root(channels).root(), categories, ACCESS)});
}

Catalog playlist_catalog(const std::string& content)
{
    return catalog_of(m3u::build_catalog("#EXTM3U\n" + content, "Lista", m3u::Origin::Download));
}

/// What the stores hold for one source, moved as a publication moves them.
class Library {
public:
    ProgressRecords progress;
    Favorites favorites;
    RenamedEntries found;

    void save(ItemKind kind, const CatalogItem& title)
    {
        progress[key_of(kind, title)] = {.position_ms = 1000, .duration_ms = 10'000, .updated_at = ++clock_};
        if (!std::ranges::any_of(favorites, [&](const Favorite& held) {
                return held.id == title.id.view() && held.type == type_word(kind);
            })) {
            favorites.push_back({.id = std::string(title.id),
                                 .title = std::string(title.title),
                                 .type = std::string(type_word(kind))});
        }
    }

    /// As the catalogue controller does: first with no list before, then with the one on show. The list
    /// keeps what its snapshot keeps.
    void publish(Catalog& next)
    {
        catalog_ = &next;
        identities_ = IdentityMaps(next);
        found = find_renamed_entries(next, identities_, progress, favorites, former_.get());
        move_renamed_progress(progress, found.progress);
        favorites = FavoriteStore::renamed(std::move(favorites), found.favorites);
        former_ = ListIdentities::of(next, identities_, former_.get(), progress, favorites);
        next.former_places = former_->former_places();
        next.former_namesakes = former_->former_namesakes();
    }

    /// Forgets the list on show, as a restart does: the next list comes from its snapshot.
    void restart() { former_.reset(); }

    /// The title that shows what is stored under the key of `title` in the list before, if any.
    std::optional<Position> progress_on(const std::string& key) const
    {
        if (!progress.contains(key)
            || std::ranges::find(found.withheld_progress, key) != found.withheld_progress.end()) {
            return std::nullopt;
        }
        if (const auto movie = movie_of_progress_key(key)) {
            return identities_.find(ItemKind::Movie, *movie);
        }
        const auto series = series_of_progress_key(key);
        return series ? identities_.find(ItemKind::Series, *series) : std::nullopt;
    }

    std::optional<Position> favorite_on(const Favorite& favorite) const
    {
        const auto kind = std::ranges::find(ITEM_KINDS, favorite.type, type_word);
        const bool withheld = std::ranges::any_of(found.withheld_favorites, [&](const FavoriteRename& entry) {
            return entry.id == favorite.id && entry.type == favorite.type;
        });
        return withheld ? std::nullopt : identities_.find(*kind, favorite.id);
    }

    static std::string key_of(ItemKind kind, const CatalogItem& title)
    {
        return kind == ItemKind::Movie ? movie_progress_key(title)
                                       : episode_progress_key(title, {.number = 1, .season = 1});
    }

private:
    const Catalog* catalog_ = nullptr;
    IdentityMaps identities_;
    std::shared_ptr<const ListIdentities> former_;
    std::int64_t clock_ = 0;
};

struct Row {
    const char* name;
    Catalog before;
    Catalog after;
    /// Where the entries of each film before show after: its place, or -1 for nowhere.
    std::vector<std::pair<std::uint32_t, int>> shown;
};

Catalog films(std::initializer_list<nlohmann::json> records)
{
    return xtream_catalog(nlohmann::json(records).dump());
}

std::string film_line(const char* guide_id, const char* address, const char* title)
{
    return fmt::format("#EXTINF:-1 type=\"movie\"{},{}\nhttp://h/{}.mp4\n",
                       *guide_id == '\0' ? "" : fmt::format(" tvg-id=\"{}\"", guide_id), title, address);
}

TEST(RenamedEntries, AnEntryFollowsItsTitleOnlyOnEvidenceThatNamesItInBothLists)
{
    const auto placed = [](int num, const char* name) {
        return nlohmann::json{{"num", num}, {"name", name}};
    };
    const auto streamed = [](int num, int stream_id, const char* name) {
        return nlohmann::json{{"num", num}, {"stream_id", stream_id}, {"name", name}};
    };
    Row rows[] = {
        {"a playlist entry renamed under a guide id of its own",
         playlist_catalog(film_line("ev", "a", "Estrada Velha (2014)") + film_line("ou", "b", "Outro")),
         playlist_catalog(film_line("ev", "a", "Estrada Velha (2014) [HD]") + film_line("ou", "b", "Outro")),
         {{0, 0}, {1, 1}}},
        {"namesakes numbered by place, a film put first",
         films({placed(1, "Gama (2010)"), placed(2, "Gama (2010)")}),
         films({placed(1, "Novo"), placed(2, "Gama (2010)"), placed(3, "Gama (2010)")}),
         {{0, -1}, {1, -1}}},
        {"two versions of one guide id and title, reordered",
         playlist_catalog(film_line("g", "a", "Gama (2010)") + film_line("g", "b", "Gama (2010)")),
         playlist_catalog(film_line("g", "b", "Gama (2010)") + film_line("g", "a", "Gama (2010)")),
         {{0, -1}, {1, -1}}},
        {"a list numbered by place that starts giving stream ids",
         films({placed(1, "Farol do Norte"), placed(2, "Farol do Sul")}),
         films({streamed(1, 1, "Farol do Sul"), streamed(2, 2, "Farol do Norte")}),
         {{0, 1}, {1, 0}}},
        {"stream ids that are places, a film put first",
         films({streamed(1, 1, "Alfa"), streamed(2, 2, "Beta")}),
         films({streamed(1, 1, "Novo"), streamed(2, 2, "Alfa"), streamed(3, 3, "Beta")}),
         {{0, 1}, {1, 2}}},
        {"a stream id now given to a namesake of another year",
         films({streamed(1, 1, "Alfa (2010)")}),
         films({streamed(1, 1, "Alfa (2014)"), streamed(2, 2, "Alfa (2010)")}),
         {{0, 1}}},
        {"a name that a title known by a shared guide id carries too",
         playlist_catalog(film_line("a", "t", "Alfa") + film_line("a", "z", "Zeta")
                          + film_line("", "y1", "Alfa")),
         playlist_catalog(film_line("a", "t", "Alfa") + film_line("a", "z", "Zeta")
                          + film_line("", "y2", "Alfa")),
         {{2, -1}}},
        {"a dropped version beside a sibling of its guide id and name",
         playlist_catalog(film_line("g", "a", "Alfa (2010)") + film_line("g", "b", "Alfa (2010)")),
         playlist_catalog(film_line("g", "b", "Alfa (2010)")),
         {{0, -1}, {1, -1}}},
        {"a slug that spells only part of the name",
         films({placed(1, "Бета 2")}),
         films({placed(1, "Novo"), placed(2, "Гамма 2")}),
         {{0, -1}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        Library library;
        library.publish(row.before);
        for (const auto& [film, shown] : row.shown) {
            library.save(ItemKind::Movie, row.before.movies[film]);
        }
        const ProgressRecords stored = library.progress;
        library.publish(row.after);
        for (const auto& [film, shown] : row.shown) {
            const CatalogItem& title = row.before.movies[film];
            const std::string key = Library::key_of(ItemKind::Movie, title);
            const auto moved = library.found.progress.find(key);
            const std::string present = moved == library.found.progress.end() ? key : moved->second;
            const auto progress = library.progress_on(present);
            EXPECT_EQ(progress ? static_cast<int>(progress->index) : -1, shown) << title.title.view();
            const auto favorite = std::ranges::find(library.favorites, title.title.view(), &Favorite::title);
            ASSERT_NE(favorite, library.favorites.end()) << "nothing stored is deleted";
            const auto favorite_title = library.favorite_on(*favorite);
            EXPECT_EQ(favorite_title ? static_cast<int>(favorite_title->index) : -1, shown)
                << title.title.view();
        }
        EXPECT_EQ(library.progress.size(), stored.size()) << "nothing stored is deleted";
    }
}

/// A provider as the test knows it: works, each one title, and the list that the server or the playlist
/// makes of them, changed at random from a seed.
class World {
public:
    explicit World(std::uint32_t seed) : random_(seed)
    {
        playlist_ = chance(0.5);
        stream_ids_are_places_ = !playlist_ && chance(0.25);
        const double streamed = playlist_ ? 0 : std::array{0.0, 1.0, 0.5}[pick(3)];
        for (const ItemKind kind : ITEM_KINDS) {
            for (int count = 2 + pick(5); count > 0; --count) {
                entries_[index(kind)].push_back(new_entry(kind, new_work(kind), chance(streamed)));
            }
        }
    }

    /// The list through the provider's own adapters, and as the provider sends it.
    std::pair<Catalog, std::string> catalog() const
    {
        if (playlist_) {
            std::string lines = playlist();
            return {playlist_catalog(lines), lines};
        }
        const std::array lists{server_list(ItemKind::Movie), server_list(ItemKind::Series),
                               server_list(ItemKind::Channel)};
        return {xtream_catalog(lists[0], lists[1], lists[2]),
                fmt::format("{}\n{}\n{}", lists[0], lists[1], lists[2])};
    }

private:
    std::string playlist() const
    {
        std::string lines;
        for (const ItemKind kind : ITEM_KINDS) {
            for (const Entry& entry : entries_[index(kind)]) {
                const Work& work = works_[entry.work];
                const std::string guide =
                    entry.guide_id.empty() ? "" : fmt::format(" tvg-id=\"{}\"", entry.guide_id);
                lines +=
                    kind == ItemKind::Series
                        ? fmt::format("#EXTINF:-1 type=\"series\"{} group-title=\"Séries {}\",{} S01E01\n",
                                      guide, entry.work, work.name())
                        : fmt::format("#EXTINF:-1 type=\"{}\"{},{}\n",
                                      kind == ItemKind::Movie ? "movie" : "live", guide, work.name());
                lines +=
                    fmt::format("http://h/{}.{}\n", entry.address, kind == ItemKind::Channel ? "ts" : "mp4");
            }
        }
        return lines;
    }

public:
    /// The work that the title at `position` of `catalog()` stands for.
    int work_of(Position position) const { return entries_[index(position.kind)].at(position.index).work; }

    struct Evidence {
        int work = 0;
        std::optional<int> stream_id; ///< also one that is only a place
        std::string guide_id;         ///< held by this entry alone
        int address = 0;              ///< of an entry without a guide id
        std::string title;            ///< of a playlist's series without a guide id, which is known by it
    };
    /// What names the title at `position`, as a list of this provider may keep it.
    Evidence evidence(Position position) const
    {
        const Entry& entry = entries_[index(position.kind)].at(position.index);
        Evidence evidence{.work = entry.work};
        if (!playlist_) {
            evidence.stream_id = entry.stream_id;
        } else if (entry.guide_id.empty()) {
            // A series without a guide id is known by its title, which namesakes share.
            if (position.kind == ItemKind::Series) {
                evidence.title = works_[entry.work].name();
                if (!carries(position.kind, entry, evidence)) {
                    evidence.title.clear(); // namesakes: it is known by its place among them
                }
            } else {
                evidence.address = entry.address;
            }
        } else if (guide_holders(position.kind, entry.guide_id) == 1) {
            evidence.guide_id = entry.guide_id;
        }
        return evidence;
    }

    /// Whether the title of this work is still named as it was.
    bool still_named(ItemKind kind, const Evidence& evidence) const
    {
        const auto& entries = entries_[index(kind)];
        const auto entry = std::ranges::find(entries, evidence.work, &Entry::work);
        return entry != entries.end() && !stream_ids_are_places_ && carries(kind, *entry, evidence);
    }

    /// Whether the title at `position` carries what named another one, under a name that shares a word with
    /// its name and no other year: a provider may give a title's identifier to another, and nothing then
    /// tells them apart.
    bool carries(Position position, const Evidence& evidence) const
    {
        const Entry& entry = entries_[index(position.kind)].at(position.index);
        const Work& present = works_[entry.work];
        const Work& former = works_[evidence.work];
        const auto words = [](const Work& work) {
            std::set<std::string> found;
            for (std::size_t begin = 0; begin < work.base.size();) {
                const std::size_t end = std::min(work.base.find(' ', begin), work.base.size());
                found.insert(work.base.substr(begin, end - begin));
                begin = end + 1;
            }
            return found;
        };
        const auto present_words = words(present);
        const bool shared_word = std::ranges::any_of(
            words(former), [&](const std::string& word) { return present_words.contains(word); });
        const bool years_agree = former.year.empty() || present.year.empty() || former.year == present.year;
        return shared_word && years_agree && carries(position.kind, entry, evidence);
    }

    /// One to three of the changes that providers make.
    void change()
    {
        for (int count = 1 + pick(3); count > 0; --count) {
            const ItemKind kind = ITEM_KINDS[pick(ITEM_KINDS.size())];
            auto& entries = entries_[index(kind)];
            const auto some = [&] { return pick(entries.size()); };
            switch (pick(10)) {
            case 0: // renamed, a tag more or less
                if (!entries.empty()) {
                    Work& work = works_[entries[some()].work];
                    work.tag = (work.tag + 1) % 3;
                }
                break;
            case 1:
                std::ranges::shuffle(entries, random_);
                break;
            case 2: // a title put first
                entries.insert(entries.begin(),
                               new_entry(kind, new_work(kind), chance(streamed_share(kind))));
                break;
            case 3:
                if (!entries.empty()) {
                    const std::size_t removed = some();
                    removed_[index(kind)].push_back(entries[removed]);
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(removed));
                }
                break;
            case 4: // brought back
                if (auto& gone = removed_[index(kind)]; !gone.empty()) {
                    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(pick(entries.size() + 1)),
                                   gone.back());
                    gone.pop_back();
                }
                break;
            case 5: // a namesake
                if (!entries.empty()) {
                    works_.push_back(works_[entries[some()].work]);
                    entries.insert(
                        entries.begin() + static_cast<std::ptrdiff_t>(pick(entries.size() + 1)),
                        new_entry(kind, static_cast<int>(works_.size() - 1), chance(streamed_share(kind))));
                }
                break;
            case 6: // the numbers by place give way to stream ids
                for (Entry& entry : entries) {
                    if (!entry.stream_id) {
                        entry.stream_id = ++stream_ids_[index(kind)];
                    }
                }
                break;
            case 7: // a guide id now shared
                if (entries.size() >= 2) {
                    entries[some()].guide_id = entries[some()].guide_id;
                }
                break;
            case 8: // a version of the same guide id and name
                if (!entries.empty() && playlist_) {
                    Entry& original = entries[some()];
                    if (original.guide_id.empty()) {
                        original.guide_id = fmt::format("g{}", original.work);
                    }
                    works_.push_back(works_[original.work]);
                    Entry version = new_entry(kind, static_cast<int>(works_.size() - 1), false);
                    version.guide_id = original.guide_id;
                    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(pick(entries.size() + 1)),
                                   version);
                }
                break;
            default: // nothing: the same list again
                break;
            }
        }
        if (stream_ids_are_places_) {
            for (auto& entries : entries_) {
                int place = 0;
                for (Entry& entry : entries) {
                    entry.stream_id = ++place;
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
    struct Work {
        std::string base;
        std::string year;
        int tag = 0;

        std::string name() const { return base + year + std::array{"", " [HD]", " [Dublado]"}[tag]; }
    };
    struct Entry {
        int work = 0;
        std::optional<int> stream_id; ///< a server's; without one the title is known by its place
        std::string guide_id;         ///< a playlist's
        int address = 0;
    };

    static std::size_t index(ItemKind kind) { return static_cast<std::size_t>(kind); }

    bool carries(ItemKind kind, const Entry& entry, const Evidence& evidence) const
    {
        if (!playlist_) {
            // A title known by its place hashes the number of its place, as one known by its stream id does.
            const auto& entries = entries_[index(kind)];
            int place = 0;
            const auto same_number = [&](const Entry& other) {
                ++place;
                return other.stream_id.value_or(place) == evidence.stream_id;
            };
            return evidence.stream_id && entry.stream_id == evidence.stream_id
                   && std::ranges::count_if(entries, same_number) == 1;
        }
        if (!evidence.title.empty()) {
            const auto by_title = [&](const Entry& other) {
                return other.guide_id.empty() && works_[other.work].name() == evidence.title;
            };
            return by_title(entry) && std::ranges::count_if(entries_[index(kind)], by_title) == 1;
        }
        return evidence.guide_id.empty()
                   ? evidence.address != 0 && entry.guide_id.empty() && entry.address == evidence.address
                   : entry.guide_id == evidence.guide_id && guide_holders(kind, evidence.guide_id) == 1;
    }

    int new_work(ItemKind kind)
    {
        static constexpr std::array WORDS{"Alfa", "Beta", "Gama", "Farol", "Norte", "Rio", "Pedra", "Vento"};
        static constexpr std::array OTHER_SCRIPT{"Бета 2", "Гамма 2"};
        Work work;
        if (chance(0.05)) {
            work.base = OTHER_SCRIPT[pick(OTHER_SCRIPT.size())];
        } else {
            work.base = WORDS[pick(WORDS.size())];
            if (chance(0.4)) {
                work.base += fmt::format(" {}", WORDS[pick(WORDS.size())]);
            }
        }
        if (kind != ItemKind::Channel && chance(0.4)) {
            work.year = chance(0.5) ? " (2010)" : " (2014)";
        }
        works_.push_back(work);
        return static_cast<int>(works_.size() - 1);
    }

    Entry new_entry(ItemKind kind, int work, bool streamed)
    {
        Entry entry{.work = work, .address = ++addresses_};
        if (streamed) {
            entry.stream_id = ++stream_ids_[index(kind)];
        }
        if (playlist_) {
            const auto& entries = entries_[index(kind)];
            switch (pick(3)) {
            case 0:
                entry.guide_id = fmt::format("g{}", work);
                break;
            case 1:
                if (!entries.empty()) {
                    entry.guide_id = entries[pick(entries.size())].guide_id;
                }
                break;
            default:
                break;
            }
        }
        return entry;
    }

    double streamed_share(ItemKind kind) const
    {
        const auto& entries = entries_[index(kind)];
        if (entries.empty()) {
            return 0.5;
        }
        return static_cast<double>(std::ranges::count_if(
                   entries, [](const Entry& entry) { return entry.stream_id.has_value(); }))
               / static_cast<double>(entries.size());
    }

    std::size_t guide_holders(ItemKind kind, const std::string& guide_id) const
    {
        return static_cast<std::size_t>(
            std::ranges::count(entries_[index(kind)], guide_id, &Entry::guide_id));
    }

    std::string server_list(ItemKind kind) const
    {
        nlohmann::json records = nlohmann::json::array();
        int place = 0;
        for (const Entry& entry : entries_[index(kind)]) {
            nlohmann::json record{{"num", ++place}, {"name", works_[entry.work].name()}};
            if (entry.stream_id) {
                record[kind == ItemKind::Series ? "series_id" : "stream_id"] = *entry.stream_id;
            }
            records.push_back(record);
        }
        return records.dump();
    }

    std::mt19937 random_;
    bool playlist_ = false;
    bool stream_ids_are_places_ = false;
    std::vector<Work> works_;
    std::array<std::vector<Entry>, ITEM_KINDS.size()> entries_;
    std::array<std::vector<Entry>, ITEM_KINDS.size()> removed_;
    std::array<int, ITEM_KINDS.size()> stream_ids_{};
    int addresses_ = 0;
};

/// The slug of an identifier, and how many titles of its kind carry it.
std::size_t slug_holders(const Catalog& catalog, ItemKind kind, std::string_view slug)
{
    return static_cast<std::size_t>(std::ranges::count_if(catalog.list(kind), [&](const CatalogItem& title) {
        return renaming_key(title.id.view())->slug == slug;
    }));
}

/// Runs `transitions` lists of one seed, and returns the first breach of the rule, if any.
std::optional<std::string> first_breach(std::uint32_t seed, int transitions)
{
    World world(seed);
    Library library;
    auto [shown, shown_text] = world.catalog();
    library.publish(shown);
    // Who each stored entry was stored for, and what named its title then.
    std::map<std::string, std::pair<World::Evidence, std::string>> progress_of;
    std::map<std::pair<std::string, std::string>, std::pair<World::Evidence, std::string>> favorite_of;
    std::map<std::string, std::int64_t> updated_at;
    std::set<std::string> ever_places;
    // The owners move as the entries do: of two under one key, the one written last stays.
    const auto follow_moves = [&] {
        for (const auto& [former, present] : library.found.progress) {
            const auto moved = progress_of.find(former);
            if (moved == progress_of.end()) {
                continue;
            }
            if (const auto [held, is_new] = progress_of.try_emplace(present, moved->second);
                !is_new && updated_at[former] > updated_at[present]) {
                held->second = moved->second;
                updated_at[present] = updated_at[former];
            } else if (is_new) {
                updated_at[present] = updated_at[former];
            }
            progress_of.erase(moved);
        }
        for (const FavoriteRename& rename : library.found.favorites) {
            if (const auto moved = favorite_of.find({rename.type, rename.former_id});
                moved != favorite_of.end()) {
                favorite_of.try_emplace({rename.type, rename.id}, moved->second);
                favorite_of.erase(moved);
            }
        }
    };
    for (int transition = 0; transition < transitions; ++transition) {
        for (const ItemKind kind : ITEM_KINDS) {
            for (const CatalogItem& title : shown.list(kind)) {
                if (title.loose_identity) {
                    ever_places.insert(std::string(title.id));
                }
            }
        }
        for (int saves = world.pick(3); saves > 0; --saves) {
            const ItemKind kind = ITEM_KINDS[world.pick(ITEM_KINDS.size())];
            if (shown.list(kind).size() == 0) {
                continue;
            }
            const Position position{kind, static_cast<std::uint32_t>(world.pick(shown.list(kind).size()))};
            const CatalogItem& title = shown.item(position);
            library.save(kind, title);
            const auto stored_for = std::pair(world.evidence(position), std::string(title.title));
            if (kind != ItemKind::Channel) {
                const std::string key = Library::key_of(kind, title);
                progress_of[key] = stored_for;
                updated_at[key] = library.progress.at(key).updated_at;
            }
            favorite_of[{std::string(type_word(kind)), std::string(title.id)}] = stored_for;
        }
        world.change();
        if (world.chance(0.1)) {
            library.restart();
            library.publish(shown);
            follow_moves();
        }
        auto [next, next_text] = world.catalog();
        library.publish(next);

        follow_moves();

        // An entry that evidence took to another title is that title's from then on: nothing tells them
        // apart.
        const auto judge = [&](ItemKind kind, std::string_view identity, std::optional<Position> on,
                               std::pair<World::Evidence, std::string>& owner) -> std::optional<std::string> {
            const auto [stored_for, stored_name] = owner;
            const std::string_view slug = renaming_key(identity)->slug;
            const auto by_name = [&](const Catalog& list) { return slug_holders(list, kind, slug); };
            if (on && world.work_of(*on) != stored_for.work) {
                // A name that one title alone carried and carries is the one evidence besides identifiers.
                const bool one_name =
                    by_name(next) == 1 && by_name(shown) <= 1 && next.item(*on).title.view() == stored_name;
                if (!one_name && !world.carries(*on, stored_for)) {
                    return fmt::format("the entry of \"{}\" under {} shows on \"{}\"", stored_name, identity,
                                       next.item(*on).title.view());
                }
            }
            if (on) {
                owner = {world.evidence(*on), std::string(next.item(*on).title)};
            } else if (!on && !ever_places.contains(std::string(identity))
                       && world.still_named(kind, stored_for)) {
                return fmt::format(
                    "the entry of \"{}\" under {} shows nowhere, though its identifier still names it",
                    stored_name, identity);
            }
            return std::nullopt;
        };
        std::optional<std::string> breach;
        for (auto& [key, owner] : progress_of) {
            const auto movie = movie_of_progress_key(key);
            breach = breach ? breach
                            : judge(movie ? ItemKind::Movie : ItemKind::Series,
                                    movie ? *movie : *series_of_progress_key(key), library.progress_on(key),
                                    owner);
        }
        for (auto& [favorite, owner] : favorite_of) {
            const auto kind = *std::ranges::find(ITEM_KINDS, favorite.first, type_word);
            const Favorite entry{.id = favorite.second, .type = favorite.first};
            breach = breach ? breach : judge(kind, favorite.second, library.favorite_on(entry), owner);
        }
        if (breach) {
            return fmt::format("seed {}, list {}: {}\nbefore:\n{}\nafter:\n{}", seed, transition, *breach,
                               shown_text, next_text);
        }
        shown = std::move(next);
        shown_text = std::move(next_text);
    }
    return std::nullopt;
}

TEST(RenamedEntries, NoEntryShowsOnAnotherTitleThroughAnyChangeOfTheList)
{
    constexpr int SEEDS = 500;
    constexpr int TRANSITIONS = 20;
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        const std::optional<std::string> breach = first_breach(seed, TRANSITIONS);
        ASSERT_FALSE(breach) << *breach;
    }
}

} // namespace
} // namespace vesko::test
