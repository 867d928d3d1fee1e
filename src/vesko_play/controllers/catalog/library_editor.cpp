#include "vesko_play/controllers/catalog/library_editor.h"

#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/sqlite.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace vesko {
namespace {

constexpr const char* FAVORITES_NOT_SAVED = "Não foi possível salvar os favoritos. Tente novamente.";

} // namespace

/// A save that fails leaves the row as the store still has it, and says so: the heart would otherwise seem
/// ignored.
void LibraryEditor::save_favorites(Favorites edited)
{
    ++activity_.revision;
    std::vector<std::pair<EvidenceKey, TitleEvidence>> saved;
    for (const Favorite& favorite : edited) {
        if (const auto title = context_.state.find(favorite.type, favorite.id)) {
            saved.emplace_back(EvidenceKey::favorite(favorite.type, favorite.id),
                               evidence_of(context_.state.catalog(), *title));
        }
    }
    try {
        set_aside_withheld(edited);
    } catch (const std::exception&) {
        context_.tell(FAVORITES_NOT_SAVED);
        throw;
    }
    rows_.favorites.release(edited);
    try {
        set_aside_evidence_of_others(saved);
        show_favorites(context_.dependencies.favorite_store.save_edit(
            context_.state.fingerprint(), rows_.favorites.visible_entries(), std::move(edited),
            rows_.favorites.renames(), rows_.favorites.renamed_at()));
    } catch (const sqlite::DatabaseError&) {
        context_.tell(FAVORITES_NOT_SAVED);
        throw;
    }
    // What the user chose, for the titles that show it: at once, as the list is stored, so that a list read
    // from now on finds it; what only the whole list tells of an identifier follows on the thread of the
    // writes.
    try {
        if (progress_.records_evidence()) {
            EvidenceWrites writes;
            for (const auto& [key, evidence] : saved) {
                writes.record(key, evidence);
            }
            context_.dependencies.evidence_store.write(context_.state.fingerprint(), writes);
        }
    } catch (const std::exception&) {
        // A store or a vault that fails: what a key was saved for before, if another title, was set aside,
        // and the next list shows the favourite only where its key is the title's own.
    }
    progress_.record_evidence(std::move(saved));
    activity_.stored();
}

/// A favourite that the store holds under the identifier of a favourite chosen now, and that is withheld here
/// as another title's, goes under an identifier of its own first, with its evidence: the save would write
/// over it. It comes back on its own title where a list shows that title, by its evidence.
void LibraryEditor::set_aside_withheld(const Favorites& chosen) const
{
    if (!progress_.records_evidence()) {
        return;
    }
    const std::string& fingerprint = context_.state.fingerprint();
    for (const FavoriteRename& withheld : rows_.favorites.withheld()) {
        const auto kind = kind_of_type_word(withheld.type);
        if (!kind || std::ranges::none_of(chosen, [&](const Favorite& favorite) {
                return favorite.type == withheld.type && favorite.id == withheld.id;
            })) {
            continue;
        }
        const EvidenceKey key = EvidenceKey::favorite(withheld.type, withheld.id);
        const TitleEvidence evidence =
            progress_.recorded_evidence(key).value_or(TitleEvidence{.unknown = true});
        const std::vector<Favorite>& held = rows_.favorites.entries();
        const std::string id =
            aside_identifier(*kind, withheld.id, evidence, [&](std::string_view candidate) {
                return context_.state.find(withheld.type, candidate).has_value()
                       || std::ranges::any_of(held, [&](const Favorite& favorite) {
                              return favorite.type == withheld.type && favorite.id == candidate;
                          });
            });
        const EvidenceKey aside = EvidenceKey::favorite(withheld.type, id);
        set_entry_aside_in_sync(context_.dependencies.sync_database, fingerprint, key, aside, evidence,
                                context_.dependencies.progress_store, context_.dependencies.favorite_store,
                                context_.dependencies.evidence_store);
        progress_.note_set_aside(key, aside, evidence);
    }
}

/// What a favourite's key was saved for, where another title, goes before the favourite is saved under it:
/// the save would otherwise find it standing should the new evidence then fail to be written. A save is
/// refused where it cannot go.
void LibraryEditor::set_aside_evidence_of_others(
    const std::vector<std::pair<EvidenceKey, TitleEvidence>>& saved) const
{
    if (!progress_.records_evidence()) {
        return;
    }
    EvidenceWrites aside;
    for (const auto& [key, evidence] : saved) {
        if (!progress_.recorded_for(key, evidence)) {
            aside.record(key, {.unknown = true});
        }
    }
    context_.dependencies.evidence_store.write(context_.state.fingerprint(), aside);
}

void LibraryEditor::reset_local_data(std::function<void(ResetOutcome)> finished)
{
    ++activity_.revision;
    const std::string fingerprint = context_.state.fingerprint();
    if (fingerprint.empty()) {
        finished(ResetOutcome::NothingOpen);
        return;
    }
    // Written by the job, and read only once it has ended.
    auto outcome = std::make_shared<ResetOutcome>(ResetOutcome::NothingErased);
    progress_.write_after_queued(
        "reset",
        [outcome, fingerprint, favorites = &context_.dependencies.favorite_store,
         progress = &context_.dependencies.progress_store, evidence = &context_.dependencies.evidence_store] {
            // Each store's evidence goes once the store is erased: what a failed erase keeps is still placed
            // by what it was saved for. Evidence left by a failure after it is that of the entry a sync may
            // bring back under its key.
            favorites->clear_source(fingerprint);
            *outcome = ResetOutcome::FavoritesOnly;
            evidence->clear_source(fingerprint, LibraryStore::Favorite);
            progress->clear_source(fingerprint);
            *outcome = ResetOutcome::Everything;
            evidence->clear_source(fingerprint, LibraryStore::Progress);
        },
        [this, outcome, fingerprint, erased_at = history_.revision(), finished = std::move(finished)] {
            if (context_.state.fingerprint() == fingerprint) {
                show_reset(*outcome, erased_at);
            }
            finished(*outcome);
        });
}

void LibraryEditor::show_reset(ResetOutcome outcome, WatchHistory::Revision erased_at)
{
    if (outcome == ResetOutcome::NothingErased) {
        return;
    }
    if (outcome == ResetOutcome::FavoritesOnly) {
        show_favorites({});
        return;
    }
    history_.erase_all(erased_at);
    rows_.favorites.show({});
    rows_.continue_watching.rebuild();
    const bool recommendations_ranked = rows_.rebuild_recommendations();
    for (const Change change : {Change::Favorites, Change::ContinueWatching, Change::Recommendations,
                                Change::Pages, Change::Search, Change::OpenSeries}) {
        context_.announce_if(change != Change::Recommendations || recommendations_ranked, change);
    }
}

void LibraryEditor::show_favorites(Favorites favorites)
{
    const bool titles_changed = rows_.favorites.show(std::move(favorites)).titles;
    const bool recommendations_ranked = titles_changed && rows_.rebuild_recommendations();
    context_.announce(Change::Favorites);
    context_.announce_if(recommendations_ranked, Change::Recommendations);
}

} // namespace vesko
