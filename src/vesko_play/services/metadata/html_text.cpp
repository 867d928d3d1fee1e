/*
 * Reduces an HTML fragment to plain text: a pattern swaps markup for blanks, then Gumbo resolves
 * the character references in two passes. Markup goes before any decoding, so a tag that was
 * written in escaped form stays as visible text and is not removed.
 */
#include "vesko_play/services/metadata/html_text.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <gumbo.h>

#include <memory>
#include <span>

namespace vesko::metadata {
namespace {

/// A comment, a declaration, or a tag whose quoted attributes may hold ">".
constexpr std::string_view MARKUP_PATTERN =
    R"((?s)<!--.*?-->|<[!?][^>]*+>|</?[A-Za-z](?:=\s*+(?:"[^"]*+"|'[^']*+')|[^>])*+>)";

// Gumbo wraps even bare text in html and body elements, hence the walk down from the root.
void append_text(const GumboNode& node, std::string& out)
{
    if (node.type == GUMBO_NODE_TEXT) {
        out += node.v.text.text;
    } else if (node.type == GUMBO_NODE_ELEMENT) {
        const GumboVector& children = node.v.element.children;
        for (const void* child : std::span(children.data, children.length)) {
            append_text(*static_cast<const GumboNode*>(child), out);
        }
    }
}

/// The parser is here for its HTML5 table of references, and never sees a tag.
std::string decode_references(std::string_view encoded)
{
    // A lone "<", as in "a < b", could open a tag for the parser; escaped, it comes back as the
    // same character.
    const std::string document = text::replace_all(encoded, "<", "&lt;");
    const auto destroy = [](GumboOutput* output) { gumbo_destroy_output(&kGumboDefaultOptions, output); };
    const std::unique_ptr<GumboOutput, decltype(destroy)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, document.data(), document.size()));

    std::string decoded;
    append_text(*output->root, decoded);
    return decoded;
}

} // namespace

std::optional<std::string> strip_html(std::string_view html)
{
    static const Pattern markup(MARKUP_PATTERN);

    // "Tom &amp;amp; Ana" is "Tom &amp; Ana" after this pass and "Tom & Ana" after the next.
    const std::string once = text::collapse_spaces(decode_references(markup.replace(html, " ")));
    std::string plain(text::trim(decode_references(once)));
    if (plain.empty()) {
        return std::nullopt;
    }
    return plain;
}

} // namespace vesko::metadata
