/*
 * Holds the fixed table of built-in mascots and turns an id from it into a picture file on disk.
 * `mascot_picture` looks the id up in the table first, so an id given by a caller never becomes
 * part of a path. `available_mascots` goes through the same lookup for each entry, so the
 * interface is offered what was on disk at that moment. Nothing is cached between calls.
 */
#include "vesko_play/controllers/login/mascots.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/profiles/profile_ids.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace vesko {
namespace {

struct Mascot {
    std::string_view id;
    std::string_view name;
    std::string_view description;
    std::string_view file;
};

/// In the order in which they are offered.
constexpr std::array<Mascot, MASCOT_IDS.size()> MASCOT_DEFINITIONS{{
    {"ember", "Ember", "Panda vermelho", "ember.png"},
    {"pulse", "Pulse", "Lontra azul", "pulse.png"},
    {"nova", "Nova", "Camaleão roxo", "nova.png"},
    {"glow", "Glow", "Calopsita amarela", "glow.png"},
    {"orbit", "Orbit", "Gecko verde", "orbit.png"},
    {"nina", "Nina", "Gatinha blogueira", "nina.png"},
}};
// A new mascot needs its id in `MASCOT_IDS` too: the array takes its size from there, and the
// build stops at an id that `is_mascot_id` refuses.
static_assert(std::ranges::all_of(MASCOT_DEFINITIONS, is_mascot_id, &Mascot::id));

} // namespace

std::filesystem::path find_mascot_directory(const std::filesystem::path& program_folder,
                                            const std::filesystem::path& package_folder)
{
    constexpr std::string_view SUFFIX = "resources/avatars/mascots";
    // For a package folder of /work/src/vesko_play the second candidate starts at /work and the
    // third at /work/src. A trailing slash would shift both, as the first `parent_path` would
    // remove just the slash.
    const std::array candidates{program_folder / SUFFIX, package_folder.parent_path().parent_path() / SUFFIX,
                                package_folder.parent_path() / SUFFIX};
    std::error_code ignored;
    const auto* const found = std::ranges::find_if(candidates, [&](const std::filesystem::path& folder) {
        return std::filesystem::is_directory(folder, ignored);
    });
    return found == candidates.end() ? candidates.front() : *found;
}

std::optional<std::filesystem::path> mascot_picture(const std::filesystem::path& mascot_directory,
                                                    std::string_view mascot_id)
{
    const auto* const mascot = std::ranges::find(MASCOT_DEFINITIONS, mascot_id, &Mascot::id);
    std::error_code ignored;
    // The end of the table is tested first, because `mascot->file` may be read only for a mascot
    // that was found.
    if (mascot == MASCOT_DEFINITIONS.end()
        || !std::filesystem::is_regular_file(mascot_directory / mascot->file, ignored)) {
        return std::nullopt;
    }
    return mascot_directory / mascot->file;
}

QVariantList available_mascots(const std::filesystem::path& mascot_directory)
{
    QVariantList entries;
    for (const Mascot& mascot : MASCOT_DEFINITIONS) {
        if (const auto picture = mascot_picture(mascot_directory, mascot.id)) {
            entries.append(QVariantMap{{"id", to_qstring(mascot.id)},
                                       {"name", to_qstring(mascot.name)},
                                       {"description", to_qstring(mascot.description)},
                                       {"sourceUrl", file_url(*picture).toString()}});
        }
    }
    return entries;
}

} // namespace vesko
