#pragma once

/// The sittings that are measured. Each runs in a process of its own, away from the servers' memory.

#include "bench/measured_program.h"
#include "bench/measures.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vesko::bench {

/// Where the provider stand-in says, as JSON, how many "records", "requests" and "posts" the account server
/// has.
inline constexpr std::string_view ACCOUNT_COUNTS_PATH = "/account-counts";

/// Where the provider stand-in is told to serve its next list from then on.
inline constexpr std::string_view NEXT_LIST_PATH = "/next-list";

/// `name` is "first-load", "reopen", "browse" or "window" (all after "first-load"), "playlist", "sync",
/// "second-list" or "changed-list".
Figures run_scenario(const std::string& name, MeasuredProgram& program, const std::string& provider_url);

/// Whether the scenario shows the real interface in a window, rather than one without a window.
bool shows_window(const std::string& name);
/// The folder that holds the "ui" of that scenario's interface.
std::filesystem::path interface_of(const std::string& name);

} // namespace vesko::bench
