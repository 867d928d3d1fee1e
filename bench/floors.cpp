/*
 * Measures how fast the bare work of loading can be, as a yardstick for the program's own times.
 * Provider replies are only parsed, one after another. A snapshot is decoded and then parsed, and
 * the two times are added. Reading the file and copying text stay outside the clock.
 */
#include "bench/floors.h"

#include "bench/measures.h"

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/platform/data_protection.h"
#include "vesko_play/platform/user_folders.h"
#include "vesko_play/services/library/protected_payload.h"
#include "vesko_play/support/files.h"

#include <simdjson.h>

#include <stdexcept>

namespace vesko::bench {
namespace {

/// The second of two rounds, so that setting memory aside does not count.
double parsing_time(std::string_view text)
{
    // The parser reads a little past the end of its input, so the text is copied into a padded
    // buffer before the clock starts.
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    const auto parse = [&] {
        if (parser.parse(padded).error() != simdjson::SUCCESS) {
            throw std::runtime_error("A text that should be JSON is not.");
        }
    };
    parse();
    return time_of(parse);
}

} // namespace

double parsing_floor(const test::XtreamReplies& replies)
{
    double time = 0;
    for (const auto& [action, text] : replies) {
        time += parsing_time(text);
    }
    return time;
}

double snapshot_floor(const std::filesystem::path& snapshot)
{
    const auto vault = platform::open_credential_vault(platform::user_folders().data);
    const auto protection = platform::open_data_protection(*vault);
    const std::string file = files::read(snapshot);

    std::string text;
    // An untimed pass that collects the text for the parser; the timed one below throws the pieces
    // away.
    decode_payload_text(*protection, file, [&](std::string_view piece) { text += piece; });
    return time_of([&] { decode_payload_text(*protection, file, [](std::string_view) {}); })
           + parsing_time(text);
}

} // namespace vesko::bench
