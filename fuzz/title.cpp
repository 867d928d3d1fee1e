/// The name that a provider gives a title, read for a metadata look-up.

#include "fuzz_target.h"

#include "vesko_play/services/metadata/parser.h"
#include "vesko_play/support/text.h"

#include <string>

void vesko::fuzz::exercise(std::string_view input)
{
    const std::string name = text::mend_utf8(input);
    const metadata::ParsedTitle parsed = metadata::extrair_titulo_ano(name);
    require(text::is_valid_utf8(parsed.titulo), "no character is cut");
    require(metadata::plausible_year(parsed.ano) == parsed.ano, "a year is plausible");

    metadata::limpar_titulo_ip_tv(name);
    metadata::normalize_content_type(name);
    metadata::parece_serie(name);
}
