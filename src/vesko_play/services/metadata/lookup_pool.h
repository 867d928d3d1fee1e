#pragma once

/// Runs many slow lookups on a few threads, and hands each outcome to the calling thread.

#include "vesko_play/services/metadata/models.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>

namespace vesko::metadata {

struct LookupOutcome {
    std::size_t index = 0;
    std::optional<MetadataMatch> match{};
    std::exception_ptr error{};
};

/// Starts `look_up` for the indexes below `count` in order, never more than twice `workers` ahead of
/// `collect`, which is called in the order of finishing. A failed lookup costs only its own outcome; an error
/// of `collect` ends the run.
void run_lookups(std::size_t count, std::size_t workers,
                 const std::function<std::optional<MetadataMatch>(std::size_t)>& look_up,
                 const std::function<void(const LookupOutcome&)>& collect);

} // namespace vesko::metadata
