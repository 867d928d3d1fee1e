#pragma once

/// Which moves of stored entries can be made as one: the rule that the stores and the copies in memory share.

#include <functional>
#include <map>
#include <type_traits>

namespace vesko {

/// The moves of `moves` (former key, present key) whose entries can all move at once, where `held` tells
/// whether a key holds an entry now. A move goes onto a key that holds none, or whose entry moves away in
/// the same plan, so that two titles that swap keys, or a chain of them, all move. Two moves onto one key,
/// and a move onto a key whose entry stays, are left out, and in turn a move onto the key of one left out:
/// no move ever merges two records.
template <typename Key, typename Compare>
std::map<Key, Key, Compare>
moves_made_together(const std::map<Key, Key, Compare>& moves,
                    const std::type_identity_t<std::function<bool(const Key&)>>& held)
{
    std::map<Key, int, Compare> claims;
    for (const auto& [former, present] : moves) {
        if (!(former == present) && held(former)) {
            ++claims[present];
        }
    }
    std::map<Key, Key, Compare> made;
    for (const auto& [former, present] : moves) {
        if (!(former == present) && held(former) && claims[present] == 1) {
            made.emplace(former, present);
        }
    }
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto move = made.begin(); move != made.end();) {
            if (held(move->second) && !made.contains(move->second)) {
                move = made.erase(move);
                dropped = true;
            } else {
                ++move;
            }
        }
    }
    return made;
}

} // namespace vesko
