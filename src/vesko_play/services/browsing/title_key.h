#pragma once

/// The sort key of a title: case-folded, compared by code point.

#include "vesko_play/services/catalog/item_facts.h"

#include <compare>
#include <cstdint>

namespace vesko {

/// Points into the facts that it was made from. Most comparisons end at the prefix and read no text.
class TitleKey {
public:
    [[nodiscard]] static TitleKey of_title_or_name(const ItemFacts& facts)
    {
        return {facts.title_prefix, facts.folded_title};
    }

    [[nodiscard]] static TitleKey of_title(const ItemFacts& facts)
    {
        static const SharedText NO_TITLE;
        return facts.has_title ? of_title_or_name(facts) : TitleKey(0, NO_TITLE);
    }

    friend std::strong_ordering operator<=>(const TitleKey& left, const TitleKey& right)
    {
        return left.prefix_ != right.prefix_ ? left.prefix_ <=> right.prefix_
                                             : left.text_->view() <=> right.text_->view();
    }
    friend bool operator==(const TitleKey& left, const TitleKey& right)
    {
        return *left.text_ == *right.text_;
    }

private:
    TitleKey(std::uint64_t prefix, const SharedText& text) : prefix_(prefix), text_(&text) {}

    std::uint64_t prefix_;
    const SharedText* text_;
};

} // namespace vesko
