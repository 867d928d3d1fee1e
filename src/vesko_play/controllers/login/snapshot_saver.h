#pragma once

/// Writes the snapshots of downloaded catalogues in the background, and removes those of removed profiles.

#include "vesko_play/controllers/login/access_record.h"
#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>

#include <map>
#include <stop_token>
#include <string>

namespace vesko {

struct Catalog;

class SnapshotSaver : public QObject {
    Q_OBJECT

public:
    explicit SnapshotSaver(const LoginDependencies& dependencies);

    /// Leaves the first screen a moment to itself before writing.
    void save_later(const AccessRecord& access, const Catalog& catalog);

    /// Also undoes the profile's saves that are waiting or under way: a snapshot holds the provider's
    /// password.
    void remove(const AccessRecord& access);

private:
    const LoginDependencies& dependencies_;
    std::map<std::string, std::stop_source> removals_; ///< By account and slot.
    int snapshot_sequence_ = 0;
};

} // namespace vesko
