#pragma once

/// Sets up the servers and the user's folders for each scenario, and gathers what its process measured.

#include "bench/measures.h"

#include <map>
#include <string>

namespace vesko::bench {

/// Each suite's figures are named "scenario.figure", and are the median of so many runs.
struct Suite {
    Figures (*measure)(int runs);
    /// Whether it runs when no suite is named.
    bool by_default = true;
};

const std::map<std::string, Suite>& suites();

} // namespace vesko::bench
