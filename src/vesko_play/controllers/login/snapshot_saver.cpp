#include "vesko_play/controllers/login/snapshot_saver.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"

#include <QTimer>

#include <fmt/format.h>

#include <utility>

namespace vesko {
namespace {

std::string owner_of(const AccessRecord& access)
{
    return access.profile_id + "@" + (access.account ? access.account->id : "");
}

} // namespace

SnapshotSaver::SnapshotSaver(const LoginDependencies& dependencies) : dependencies_(dependencies) {}

void SnapshotSaver::save_later(const AccessRecord& access, const Catalog& catalog)
{
    auto save = [&cache = dependencies_.playback_cache, catalog, fingerprint = profile_fingerprint(access),
                 removal = removals_[owner_of(access)].get_token()] {
        if (removal.stop_requested()) {
            return;
        }
        cache.save(catalog, fingerprint);
        if (removal.stop_requested()) {
            cache.remove(fingerprint);
        }
    };
    QTimer::singleShot(dependencies_.delays.snapshot_save, this, [this, job = std::move(save)]() mutable {
        BackgroundWorker::start(dependencies_.thread_pool, this,
                                fmt::format("snapshot-{}", ++snapshot_sequence_), std::move(job), [] {});
    });
}

void SnapshotSaver::remove(const AccessRecord& access)
{
    std::exchange(removals_[owner_of(access)], {}).request_stop();
    dependencies_.playback_cache.remove(profile_fingerprint(access));
}

} // namespace vesko
