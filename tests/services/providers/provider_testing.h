#pragma once

/// What the provider tests share.

#include "vesko_play/services/catalog/item_json.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace vesko::test {

/// Matches a call that throws `Kind` with exactly this sentence.
template <typename Kind>
auto fails_with(const std::string& message)
{
    return testing::ThrowsMessage<Kind>(testing::StrEq(message));
}

/// The record has exactly these keys and values.
template <typename Item>
void expect_record(const Item& item, std::string_view expected)
{
    EXPECT_EQ(nlohmann::json(item_to_json(item)), nlohmann::json::parse(expected));
}

/// One text of each record.
template <typename Items, typename Item>
std::vector<std::string> texts_of(const Items& items, SharedText Item::*member)
{
    std::vector<std::string> texts;
    for (const Item& item : items) {
        texts.push_back((item.*member).str());
    }
    return texts;
}

} // namespace vesko::test
