/*
 * Fetches the plain-text introduction of one article together with its address. `fetch_intro`
 * sends a single query and `query_pages` checks the envelope of the answer. A malformed envelope
 * throws, while a blank title or a missing article gives an empty extract.
 */
#include "vesko_play/services/metadata/wikipedia.h"

#include "vesko_play/services/metadata/action_api.h"
#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <span>
#include <utility>

namespace vesko::metadata {
namespace {

// The span points into `payload`, which must outlive it; never pass a temporary. Pages are
// expected as an array, the API's format version 2, and the object keyed by page id of version 1
// is refused.
std::span<const Json> query_pages(const Json& payload)
{
    if (!payload.is_object()) {
        throw MetadataResponseError("A Wikipedia retornou uma resposta inválida.");
    }
    const Json& query = field(payload, "query");
    if (!query.is_object()) {
        throw MetadataResponseError("A Wikipedia não informou o resultado da busca.");
    }
    const Json& pages = field(query, "pages");
    if (!pages.is_array()) {
        throw MetadataResponseError("A Wikipedia não informou páginas válidas.");
    }
    return elements(pages);
}

} // namespace

WikipediaClient::WikipediaClient(ResilientJsonClient& http, std::string base_url)
    : http_(http), base_url_(std::move(base_url))
{}

WikipediaExtract WikipediaClient::fetch_intro(std::string_view page_title) const
{
    const std::string title(text::trim(page_title));
    // A blank title returns before any request is made.
    if (title.empty()) {
        return {};
    }
    // "redirects" lets an old title lead to the current article, and "inprop" is what adds the
    // "fullurl" read below.
    const Json answer = call_action_api(http_, base_url_,
                                        {
                                            {"action", "query"},
                                            {"prop", "extracts|info"},
                                            {"titles", title},
                                            {"redirects", "1"},
                                            {"exintro", "1"},
                                            {"explaintext", "1"},
                                            {"exchars", "1200"},
                                            {"inprop", "url"},
                                        });

    const auto pages = query_pages(answer);
    const auto page = std::ranges::find_if(pages, &Json::is_object);
    if (page == pages.end() || field(*page, "missing") == Json(true)) {
        return {};
    }
    // Both parts are optional on their own: an article without introductory text still gives its
    // address.
    return {trimmed_text(text::collapse_spaces(text_or(field(*page, "extract")))),
            trimmed_text(field(*page, "fullurl"))};
}

} // namespace vesko::metadata
