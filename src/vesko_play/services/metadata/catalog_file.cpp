/*
 * Reads a catalogue in either of two layouts into one flat list, and writes such a list back as
 * indented JSON.
 */
#include "vesko_play/services/metadata/catalog_file.h"

#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace vesko::metadata {

std::vector<Json> load_catalog(const std::filesystem::path& path)
{
    auto document = parse_json(files::read(path));
    if (!document) {
        throw std::invalid_argument("O arquivo não contém JSON válido em UTF-8: "
                                    + files::path_to_utf8(path));
    }
    if (document->is_array()) {
        return std::move(document->get_ref<Json::array_t&>());
    }
    if (!document->is_object()) {
        throw std::invalid_argument("O catálogo precisa ser uma lista ou conter movies/series.");
    }

    std::vector<Json> entries;
    // Films come before series, whatever their order in the file. A bare text is kept without a
    // type; an object that has a "tipo" keeps it, as emplace does not overwrite.
    for (const auto& [key, type] : {std::pair{"movies", "movie"}, {"series", "series"}}) {
        for (Json entry : elements(field(*document, key))) {
            if (entry.is_object()) {
                entry.emplace("tipo", type);
            }
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

void save_catalog(const std::filesystem::path& path, const std::vector<Json>& entries)
{
    // Made before the file is touched. The output is always a plain list, even if the input was
    // grouped.
    const std::string content = dump_json(entries, {.indent = 2});
    if (!std::filesystem::is_other(path)) {
        // Resolving the path first makes the write replace a symbolic link's target, not the link.
        files::write_atomically(std::filesystem::weakly_canonical(path), content);
        return;
    }
    // A pipe or a device is written to, never replaced.
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush)) {
        // The flush belongs to the test: without it, a failure could surface only when the stream
        // closes, unnoticed.
        throw std::system_error(std::make_error_code(std::errc::io_error), files::path_to_utf8(path));
    }
}

} // namespace vesko::metadata
