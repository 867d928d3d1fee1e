#pragma once

/// Reads the names that IPTV servers give their titles, removing only what is surely decoration.

#include "vesko_play/services/metadata/content_type.h"
#include "vesko_play/support/clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesko::metadata {

struct ParsedTitle {
    std::string titulo;
    std::optional<int> ano;

    friend bool operator==(const ParsedTitle&, const ParsedTitle&) = default;
};

/// "01 - Filme: Matrix (1999) [4K]" gives "Matrix" and 1999. Only a final year in parentheses counts, and
/// only from 1888 to two years from now; any other number stays in the title, which may come out empty.
ParsedTitle extrair_titulo_ano(std::string_view nome, const Clock& clock = Clock());

/// Removes leading order numbers and type words, and trailing quality and language tags.
std::string limpar_titulo_ip_tv(std::string_view nome);

/// The type that a Portuguese or English word names; nothing for any other word.
std::optional<ContentType> normalize_content_type(std::string_view tipo);

/// True for a name with a strong episode marker, such as "S01E02" or "Temporada 3".
bool parece_serie(std::string_view nome);

/// `year` when a work can date from it: 1888 to 2200.
std::optional<int> plausible_year(std::optional<std::int64_t> year);

} // namespace vesko::metadata
