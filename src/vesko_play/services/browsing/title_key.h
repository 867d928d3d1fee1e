#pragma once

/// The sort key of a title: in the order of the Portuguese collation, and then of the case-folded text.

#include "vesko_play/services/catalog/item_facts.h"

#include <compare>
#include <cstdint>

namespace vesko {

/// Points into the facts that it was made from. Most comparisons end at the prefix and read no text.
class TitleKey {
public:
    [[nodiscard]] static TitleKey of_title_or_name(const ItemFacts& facts) { return TitleKey(facts); }

    [[nodiscard]] static TitleKey of_title(const ItemFacts& facts)
    {
        static const ItemFacts NO_TITLE;
        return facts.has_title ? TitleKey(facts) : TitleKey(NO_TITLE);
    }

    friend std::strong_ordering operator<=>(const TitleKey& left, const TitleKey& right)
    {
        return left.prefix_ != right.prefix_
                   ? left.prefix_ <=> right.prefix_
                   : left.facts_->title_order.view() <=> right.facts_->title_order.view();
    }
    friend bool operator==(const TitleKey& left, const TitleKey& right)
    {
        return left.facts_->title_order == right.facts_->title_order;
    }

private:
    explicit TitleKey(const ItemFacts& facts) : prefix_(facts.title_prefix), facts_(&facts) {}

    std::uint64_t prefix_; ///< A copy, so that sorting by the prefix reads no facts.
    const ItemFacts* facts_;
};

} // namespace vesko
