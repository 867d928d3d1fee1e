#pragma once

/// The package in one header, with shortcuts for callers that hold no service.
///
/// The shortcuts share one service, set up from the environment by the first call that succeeds in doing so.

#include "vesko_play/services/metadata/metadata_service.h"
#include "vesko_play/services/metadata/parser.h"

#include <optional>
#include <span>
#include <string_view>

namespace vesko::metadata {

std::optional<Metadata> buscar_metadata(std::string_view nome, std::optional<std::string_view> tipo = {},
                                        bool atualizar = false);

CatalogEnrichmentResult enriquecer_catalogo(std::span<Json> lista_conteudos);

} // namespace vesko::metadata
