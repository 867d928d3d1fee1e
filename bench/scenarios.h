#pragma once

/// The sittings that are measured. Each runs in a process of its own, away from the servers' memory.

#include "bench/measured_program.h"
#include "bench/measures.h"

#include <string>
#include <string_view>

namespace vesko::bench {

/// Where the provider stand-in says, as JSON, how many "records", "requests" and "posts" the account server
/// has.
inline constexpr std::string_view ACCOUNT_COUNTS_PATH = "/account-counts";

/// `name` is "first-load", "reopen" or "browse" (both after "first-load"), "playlist" or "sync".
Figures run_scenario(const std::string& name, MeasuredProgram& program, const std::string& provider_url);

} // namespace vesko::bench
