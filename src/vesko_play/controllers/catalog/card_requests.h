#pragma once

/// The background jobs that are fetching something about a card, at most one for each request id.

#include "vesko_play/controllers/catalog/catalog_state.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace vesko {

struct CardRequest {
    std::string id; ///< Names the generation, so that a new catalogue may ask again.
    std::uint64_t generation;
    Position card;
};

class CardRequests {
public:
    explicit CardRequests(const CatalogState& state) : state_(state) {}

    /// Whether any job has yet to report, of whichever catalogue.
    bool busy() const { return !running_.empty(); }

    /// Nothing while a job of this id is running.
    [[nodiscard]] std::optional<CardRequest> begin(std::string id, Position card)
    {
        if (!running_.insert(id).second) {
            return std::nullopt;
        }
        return CardRequest{std::move(id), state_.generation(), card};
    }

    /// Forgets the job, and tells whether its catalogue is still on show.
    [[nodiscard]] bool finish(const CardRequest& request)
    {
        running_.erase(request.id);
        return request.generation == state_.generation();
    }

private:
    const CatalogState& state_;
    std::set<std::string> running_;
};

} // namespace vesko
