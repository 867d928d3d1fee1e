#pragma once

/// The budgets, and the table that sets what was measured beside them.

#include "bench/measures.h"

#include <string>

namespace vesko::bench {

/// A Markdown table of the rows whose figures were measured.
std::string report(const Figures& figures);

} // namespace vesko::bench
