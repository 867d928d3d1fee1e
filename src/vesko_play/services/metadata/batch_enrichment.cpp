/*
 * Finds metadata for a list of entries, asking the cache first and the finder only for what it
 * leaves open. Each entry becomes a job; the cache's states line up with the jobs by position, and
 * lookup outcomes with the pending list. Cached and fresh answers both pass through count_answer,
 * which keeps the tally and calls on_match, while failed lookups are tallied apart.
 */
#include "vesko_play/services/metadata/batch_enrichment.h"

#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/metadata/logging_setup.h"
#include "vesko_play/services/metadata/lookup_pool.h"
#include "vesko_play/support/error.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

namespace vesko::metadata {
namespace {

// Points at the caller's entry, which must stay in place until the batch ends.
struct Job {
    Json* entry;
    std::string name;
    std::optional<ContentType> type{};
};

Job catalog_job(Json& entry)
{
    // An entry that is no object is itself the name and has no type, so the cache cannot answer it
    // and it goes to the finder.
    if (!entry.is_object()) {
        return {&entry, text::collapse_spaces(text_or(entry))};
    }
    return {&entry,
            trimmed_text(first_present(entry, {"nome_servidor", "title", "name", "nome"})).value_or(""),
            normalize_content_type(text_or(first_present(entry, {"tipo", "type", "content_type"})))};
}

CacheStates cached_states(const std::vector<Job>& jobs, const MetadataConfig& config,
                          const MetadataRepository& repository)
{
    std::vector<TypedTitle> titles;
    titles.reserve(jobs.size());
    for (const Job& job : jobs) {
        // The empty title, which is never cached, keeps the place of a job without a type.
        titles.push_back(job.type ? TypedTitle{job.name, *job.type} : TypedTitle{});
    }
    return repository.load_states_for_items(titles, {config.cache_ttl_days, config.not_found_ttl_days});
}

} // namespace

CatalogEnrichmentResult enrich_batch(std::span<Json> entries, const MetadataConfig& config,
                                     const MetadataRepository& repository, MetadataFinder& finder,
                                     const std::function<void(Json&, const MetadataMatch&)>& on_match)
{
    CatalogEnrichmentResult result{.total = entries.size()};
    // The caller passes the counter for a match, as cached and fresh matches are counted apart;
    // misses of both kinds share one count. Five entries with two cached matches, one cached miss,
    // one match found and one failure give 2, 1, 1 and 1.
    const auto count_answer = [&](const Job& job, const std::optional<MetadataMatch>& match,
                                  std::size_t& found) {
        if (match) {
            ++found;
            on_match(*job.entry, *match);
        } else {
            ++result.nao_encontrados;
            result.titulos_nao_encontrados.push_back(job.name);
        }
    };

    std::vector<Job> jobs;
    for (Json& entry : entries) {
        jobs.push_back(catalog_job(entry));
    }
    const CacheStates states = cached_states(jobs, config, repository);
    // Holds pointers into jobs, which must not grow from here on.
    std::vector<const Job*> pending;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        // A state without a match is a remembered miss: it counts as an answer and is not looked
        // up again.
        if (states[index]) {
            count_answer(jobs[index], states[index]->match, result.ja_existentes);
        } else {
            pending.push_back(&jobs[index]);
        }
    }

    // Runs on the lookup threads, so it only reads the jobs and leaves the result alone.
    const auto look_up = [&](std::size_t index) {
        return finder.find({pending[index]->name, pending[index]->type});
    };
    // Outcomes are handled on the calling thread, which is why the tally and on_match need no
    // lock.
    run_lookups(pending.size(), static_cast<std::size_t>(config.max_workers), look_up,
                [&](const LookupOutcome& outcome) {
                    const Job& job = *pending[outcome.index];
                    if (!outcome.error) {
                        count_answer(job, outcome.match, result.encontrados);
                        return;
                    }
                    // The entry stays as it was, since on_match is not called, and the remaining
                    // lookups go on.
                    ++result.erros;
                    result.titulos_com_erro.push_back(job.name);
                    SERVICE_LOGGER.write(
                        LogLevel::Error,
                        fmt::format("Falha ao enriquecer {}: {}", job.name, error_text(outcome.error)),
                        outcome.error);
                });

    SERVICE_LOGGER.info("Catálogo concluído: total={} cache={} encontrados={} não_encontrados={} erros={}",
                        result.total, result.ja_existentes, result.encontrados, result.nao_encontrados,
                        result.erros);
    return result;
}

} // namespace vesko::metadata
