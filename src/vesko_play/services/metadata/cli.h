#pragma once

/// The console program vesko-metadata: identifies one title, or enriches a JSON catalogue file.

#include "vesko_play/support/clock.h"

#include <iosfwd>
#include <span>

namespace vesko::metadata {

/// `arguments` begin with the program's name. The exit status is 0 for success, 1 when the title was not
/// identified or something unforeseen happened, and 2 for wrong usage, bad input or a failed lookup. `err`
/// gets the log as "LEVEL: message" lines, but for the lookups' own, which go to the metadata log.
int run_command_line(std::span<const char* const> arguments, std::ostream& out, std::ostream& err,
                     const Clock& clock);

} // namespace vesko::metadata
