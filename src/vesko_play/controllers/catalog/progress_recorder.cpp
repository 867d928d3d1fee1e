#include "vesko_play/controllers/catalog/progress_recorder.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace vesko {
namespace {

std::int64_t safe_non_negative_int(const Json& value)
{
    return std::max<std::int64_t>(0, truncate_to_integer(to_double(value).value_or(0.0)).value_or(0));
}

bool reached_end(const ProgressReport& report)
{
    return report.duration_ms > 0
           && static_cast<double>(report.position_ms) / static_cast<double>(report.duration_ms)
                  >= COMPLETION_THRESHOLD;
}

} // namespace

ProgressReport read_progress_report(const QVariantMap& snapshot)
{
    const auto value = [&](const char* key) { return from_variant(snapshot.value(key)); };
    return {.key = std::string(text::trim(text_or(value("progressKey")))),
            .position_ms = safe_non_negative_int(value("positionMs")),
            .duration_ms = safe_non_negative_int(value("durationMs")),
            .completed = !is_empty(value("completed")),
            .restart = value("restart") == Json(true)};
}

ProgressRecorder::ProgressRecorder(const CatalogContext& context, WatchHistory& history, PersonalRows& rows,
                                   LocalActivity& activity, const SearchResults& search,
                                   const FocusedSeries& focused_series)
    : context_(context),
      history_(history),
      rows_(rows),
      activity_(activity),
      search_(search),
      focused_series_(focused_series),
      writes_(context.owner)
{}

void ProgressRecorder::set_playback_active(bool active)
{
    playback_active_ = active;
    if (!active && held_) {
        announce(*std::exchange(held_, std::nullopt));
    }
}

void ProgressRecorder::save(const ProgressReport& report)
{
    ++activity_.revision;
    const std::string& fingerprint = context_.state.fingerprint();
    if (fingerprint.empty() || report.key.empty()) {
        return;
    }
    const bool completed =
        report.completed || reached_end(report) || (history_.record(report.key).completed && !report.restart);
    history_.edit(report.key, ProgressRecord{.position_ms = report.position_ms,
                                             .duration_ms = report.duration_ms,
                                             .completed = completed,
                                             .updated_at = context_.dependencies.clock.unix_nanoseconds()});
    write("progress", [store = &context_.dependencies.progress_store, fingerprint, report, completed] {
        store->save(fingerprint, report.key, report.position_ms, report.duration_ms, completed,
                    report.restart);
    });

    Affected affected = held_.value_or(Affected());
    affected.continue_watching |= rows_.continue_watching.update(report.key);
    affected.search |= is_in_search(report.key);
    if (playback_active_) {
        held_ = affected;
    } else {
        announce(affected);
    }
}

void ProgressRecorder::remove(std::string_view key)
{
    ++activity_.revision;
    key = text::trim(key);
    const std::string& fingerprint = context_.state.fingerprint();
    if (fingerprint.empty() || key.empty()) {
        return;
    }
    history_.edit(key, std::nullopt);
    write("progress-remove", [store = &context_.dependencies.progress_store, fingerprint,
                              key = std::string(key)] { store->remove(fingerprint, key); });

    const bool row_changed = rows_.continue_watching.update(key);
    const bool recommendations_ranked = rows_.rebuild_recommendations();
    context_.announce_if(row_changed, Change::ContinueWatching);
    context_.announce_if(recommendations_ranked, Change::Recommendations);
    context_.announce(Change::Pages);
    context_.announce(Change::Search);
    context_.announce_if(focused_series_.card.has_value(), Change::OpenSeries);
}

void ProgressRecorder::follow_renamed_episodes(Position series)
{
    const std::string& fingerprint = context_.state.fingerprint();
    RenamedEntries renamed{.progress = renamed_episodes(context_.state.item(series), history_.records())};
    if (fingerprint.empty() || renamed.empty()) {
        return;
    }
    // As the store keeps them: where both keys hold progress, the one written last.
    for (const auto& [former, present] : renamed.progress) {
        const ProgressRecord moved = history_.record(former);
        if (!history_.records().contains(present) || moved.updated_at > history_.record(present).updated_at) {
            history_.edit(present, moved);
        }
        history_.edit(former, std::nullopt);
    }
    write("progress-move",
          [dependencies = &context_.dependencies, fingerprint, renamed = std::move(renamed)] {
              move_renamed_entries(fingerprint, renamed, dependencies->progress_store,
                                   dependencies->favorite_store);
          });
    // The series keeps its place in the row.
    announce({.continue_watching = rows_.continue_watching.rebuild()});
}

/// A failed write is only logged: it must not interrupt playback, and the next save writes the whole record.
void ProgressRecorder::write(std::string_view task, std::function<void()> operation)
{
    write_after_queued(task, std::move(operation), [] {});
}

void ProgressRecorder::write_after_queued(std::string_view task, std::function<void()> operation,
                                          std::function<void()> ended)
{
    const auto finished = [this, ended = std::move(ended)] {
        --activity_.queued_writes;
        ended();
        activity_.stored();
    };
    ++activity_.queued_writes;
    writes_.start(fmt::format("{}:{}:{}", task, context_.state.generation(), ++serial_), std::move(operation),
                  finished, [finished](const std::exception_ptr&) { finished(); });
}

bool ProgressRecorder::is_in_search(std::string_view key) const
{
    const auto movie = movie_of_progress_key(key);
    return movie && std::ranges::any_of(search_.cards(), [&](const ShownCard& card) {
               return card.kind() == ItemKind::Movie
                      && identity_of(*card.record(context_.state.catalog())) == *movie;
           });
}

void ProgressRecorder::announce(Affected affected)
{
    if (affected.continue_watching) {
        const bool recommendations_ranked = rows_.rebuild_recommendations();
        context_.announce(Change::ContinueWatching);
        context_.announce_if(recommendations_ranked, Change::Recommendations);
    }
    context_.announce(Change::Pages);
    context_.announce_if(focused_series_.card.has_value(), Change::OpenSeries);
    context_.announce_if(affected.search, Change::Search);
}

} // namespace vesko
