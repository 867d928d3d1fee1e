#include "vesko_play/controllers/catalog/library_editor.h"

#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress_store.h"

#include <string>
#include <utility>

namespace vesko {

void LibraryEditor::save_favorites(Favorites edited)
{
    ++activity_.revision;
    show_favorites(context_.dependencies.favorite_store.save_edit(
        context_.state.fingerprint(), rows_.favorites.visible_entries(), std::move(edited)));
    activity_.stored();
}

void LibraryEditor::reset_local_data()
{
    ++activity_.revision;
    const std::string fingerprint = context_.state.fingerprint();
    if (fingerprint.empty()) {
        return;
    }
    context_.dependencies.favorite_store.clear_source(fingerprint);
    try {
        progress_.wait_for_writes(); // one that came later would bring erased history back
        context_.dependencies.progress_store.clear_source(fingerprint);
    } catch (...) {
        show_favorites({});
        throw;
    }

    history_.erase_all();
    rows_.favorites.show({});
    rows_.continue_watching.rebuild();
    rows_.rebuild_recommendations();
    for (const Change change : {Change::Favorites, Change::ContinueWatching, Change::Recommendations,
                                Change::Pages, Change::Search, Change::OpenSeries}) {
        context_.announce(change);
    }
}

void LibraryEditor::show_favorites(Favorites favorites)
{
    const bool titles_changed = rows_.favorites.show(std::move(favorites)).titles;
    if (titles_changed) {
        rows_.rebuild_recommendations();
    }
    context_.announce(Change::Favorites);
    context_.announce_if(titles_changed, Change::Recommendations);
}

} // namespace vesko
