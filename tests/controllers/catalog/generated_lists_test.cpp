#include "controllers/rig/catalog_rig.h"

#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vesko::test {
namespace {

/// A server's films as the test knows them: each entry one work, known by a stream id or by its place.
struct Film {
    int work = 0;
    std::string name;
    std::optional<int> stream_id;

    friend bool operator==(const Film&, const Film&) = default;
};

/// The films of a server, changed at random from a seed as providers change their lists.
class Films {
public:
    explicit Films(std::uint32_t seed) : random_(seed)
    {
        const bool streamed = chance(0.5);
        for (int count = 3 + pick(4); count > 0; --count) {
            films_.push_back(new_film(streamed && chance(0.7)));
        }
    }

    XtreamCatalog catalog() const
    {
        XtreamCatalog catalog;
        int place = 0;
        for (const Film& film : films_) {
            ++place;
            // Without a stream id the record is known by "num", its place. The time it was added is the
            // film's own, wherever it stands.
            Json listed{{"added", std::to_string(1'700'000'000 + film.work)}};
            if (!film.stream_id) {
                listed["stream_id"] = nullptr;
            }
            catalog.add_movie(film.stream_id.value_or(place), film.name, "Drama", listed);
        }
        return catalog;
    }

    /// The film of a card, by the number that the provider gave it.
    const Film& of(int provider_id) const
    {
        const auto streamed = std::ranges::find(films_, std::optional(provider_id), &Film::stream_id);
        return streamed != films_.end() ? *streamed : films_.at(static_cast<std::size_t>(provider_id - 1));
    }

    void change()
    {
        switch (pick(7)) {
        case 0: // renamed
            if (Film& film = films_[some()]; film.name.ends_with(" [HD]")) {
                film.name.resize(film.name.size() - 5);
            } else {
                film.name += " [HD]";
            }
            break;
        case 1:
            std::ranges::shuffle(films_, random_);
            break;
        case 2: // a film put first
            films_.insert(films_.begin(), new_film(chance(0.5)));
            break;
        case 3:
            if (films_.size() > 2) {
                removed_.push_back(films_[some()]);
                std::erase(films_, removed_.back());
            }
            break;
        case 4:
            if (!removed_.empty()) {
                films_.insert(films_.begin() + pick(films_.size() + 1), removed_.back());
                removed_.pop_back();
            }
            break;
        case 5: // a namesake
            films_.insert(films_.begin() + pick(films_.size() + 1),
                          Film{.work = ++works_,
                               .name = films_[some()].name,
                               .stream_id = chance(0.5) ? std::optional(++stream_ids_) : std::nullopt});
            break;
        default: // the numbers by place give way to stream ids
            for (Film& film : films_) {
                film.stream_id = film.stream_id ? film.stream_id : ++stream_ids_;
            }
            break;
        }
    }

    int pick(std::size_t count)
    {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random_));
    }
    bool chance(double share) { return std::bernoulli_distribution(share)(random_); }

private:
    std::size_t some() { return static_cast<std::size_t>(pick(films_.size())); }

    Film new_film(bool streamed)
    {
        static constexpr std::array NAMES{"Alfa",           "Beta",         "Gama (2010)",
                                          "Farol do Norte", "Farol do Sul", "Rio"};
        return {.work = ++works_,
                .name = NAMES[pick(NAMES.size())],
                .stream_id = streamed ? std::optional(++stream_ids_) : std::nullopt};
    }

    std::mt19937 random_;
    std::vector<Film> films_;
    std::vector<Film> removed_;
    int works_ = 0;
    int stream_ids_ = 100; ///< apart from the places, so that a card tells its film
};

class GeneratedLists : public testing::Test, public CatalogRig {
protected:
    /// Publishes the list as the program does after a restart: first the snapshot of the former list.
    void restart_from_snapshot()
    {
        const PlaybackSnapshotCache snapshots(folder.path(), *protection, clock);
        snapshots.save(controller->catalog(), fingerprint);
        restart();
        controller->aplicar_catalogo(snapshots.load_fresh(fingerprint).value(), fingerprint);
    }

    /// Where the interface shows what was stored for another film; nothing where it holds.
    std::optional<std::string> first_breach(const Films& after, const std::map<int, Film>& progress_of,
                                            const std::map<int, Film>& favorite_of) const
    {
        const auto judge = [&](const QVariantMap& card, const Film& owner,
                               const char* what) -> std::optional<std::string> {
            // Namesakes differ in the time they were added, so the evidence tells every film from another.
            const Film& shown = after.of(card["providerId"].toInt());
            if (shown.work == owner.work) {
                return std::nullopt;
            }
            return fmt::format("the {} of \"{}\" ({}) shows on \"{}\" ({})", what, owner.name, owner.work,
                               shown.name, shown.work);
        };
        for (const QVariant& entry : list("filmes")) {
            const QVariantMap card = entry.toMap();
            const auto percent = static_cast<int>(std::lround(card["progress"].toDouble() * 100));
            if (const auto owner = progress_of.find(percent); percent > 0 && owner != progress_of.end()) {
                if (auto breach = judge(card, owner->second, "progress")) {
                    return breach;
                }
            }
        }
        for (const QVariant& entry : list("favoritos")) {
            const QVariantMap favorite = entry.toMap();
            const QVariantMap card = [&] {
                for (const QVariant& film : list("filmes")) {
                    if (film.toMap()["id"] == favorite["id"]) {
                        return film.toMap();
                    }
                }
                return QVariantMap();
            }();
            if (const auto owner = favorite_of.find(favorite["badge"].toInt());
                !card.isEmpty() && owner != favorite_of.end()) {
                if (auto breach = judge(card, owner->second, "favourite")) {
                    return breach;
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(GeneratedLists, ASaveOnItsWayWhenAListComesShowsOnNoOtherNamesake)
{
    // Namesakes alike in all: nothing but their places tells them apart.
    const auto catalogue = [](const std::vector<const char*>& films) {
        XtreamCatalog catalog;
        int num = 0;
        for (const char* film : films) {
            catalog.add_movie(++num, film, "Drama", {{"stream_id", nullptr}, {"added", "1700000000"}});
        }
        return catalog;
    };
    open(catalogue({"Alfa", "Alfa"}));
    const QVariantMap second = list("filmes").value(1).toMap();
    // A film put first: the first Alfa now stands at the place of the second.
    provider.serve(catalogue({"Novo", "Alfa", "Alfa"}));
    PreparedCatalog prepared = controller->preparar_catalogo(download(), fingerprint);
    watch(second, 30);
    controller->aplicar_catalogo_preparado(std::move(prepared), true);

    // The stores are moved after the save, and what they then hold is shown where it belongs: nowhere.
    EXPECT_TRUE(wait_until([&] { return titles("continuarAssistindoFilmes").isEmpty(); }));
    for (const QVariant& film : list("filmes")) {
        EXPECT_EQ(film.toMap()["progress"], 0.0) << film.toMap()["title"].toString().toStdString();
    }
    EXPECT_THAT(progress_store.load_source(fingerprint), testing::SizeIs(1)) << "nothing stored is deleted";
}

TEST_F(GeneratedLists, NoEntryShowsOnAnotherFilmThroughTheControllerAndItsStores)
{
    constexpr std::uint32_t SEEDS = 30;
    constexpr int TRANSITIONS = 10;
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        progress_store.clear_source(fingerprint);
        favorite_store.clear_source(fingerprint);
        restart();
        Films films(seed);
        open(films.catalog());
        // Each save is told by its own percentage, and each favourite by its badge.
        std::map<int, Film> progress_of;
        std::map<int, Film> favorite_of;
        int saves = 0;
        for (int transition = 0; transition < TRANSITIONS; ++transition) {
            const QVariantList shown = list("filmes");
            for (int count = films.pick(3); count > 0 && saves < 80; --count) {
                QVariantMap card = shown[films.pick(shown.size())].toMap();
                const Film& film = films.of(card["providerId"].toInt());
                if (films.chance(0.5)) {
                    progress_of[++saves] = film;
                    watch(card, saves);
                    // Stored before the list changes: a save still on its way is the test above's.
                    const std::string key = card["progressKey"].toString().toStdString();
                    ASSERT_TRUE(wait_until([&] {
                        const ProgressRecords stored = progress_store.load_source(fingerprint);
                        return stored.contains(key) && stored.at(key).position_ms == 1000 * saves;
                    })) << "seed "
                        << seed << ", list " << transition << ": " << key;
                } else {
                    favorite_of[++saves] = film;
                    card["badge"] = QString::number(saves);
                    QVariantList favorites = list("favoritos");
                    favorites.append(card);
                    controller->salvar_favoritos(favorites);
                }
            }
            const Films before = films;
            films.change();
            provider.serve(films.catalog());
            const bool playing = films.chance(0.2);
            controller->set_playback_active(playing);
            refresh();
            if (films.chance(0.2)) {
                refresh();
            }
            controller->set_playback_active(false);
            settle();
            const bool restarted = films.chance(0.15);
            if (restarted) {
                restart_from_snapshot();
            }
            const auto breach = first_breach(films, progress_of, favorite_of);
            ASSERT_FALSE(breach) << "seed " << seed << ", list " << transition
                                 << (playing ? ", a video open" : "") << (restarted ? ", restarted" : "")
                                 << ": " << *breach
                                 << "\nbefore: " << before.catalog().replies().at("get_vod_streams")
                                 << "\nafter: " << films.catalog().replies().at("get_vod_streams");
        }
    }
}

} // namespace
} // namespace vesko::test
