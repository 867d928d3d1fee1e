/*
 * Keeps a short text inside the object and a longer one in a counted heap block, on which the pool
 * builds to give repeated texts a single block.
 */
#include "vesko_play/services/catalog/shared_text.h"

#include <algorithm>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace vesko {

SharedText::SharedText(std::string_view text)
{
    if (text.size() < bytes_.size()) {
        // The length sits above the tag bit: three bytes give 3 << 1 | 1 = 7, which `view` shifts
        // back to 3.
        bytes_[0] = static_cast<char>(text.size() << 1U | INLINE_TAG);
        std::ranges::copy(text, &bytes_[1]);
        return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("Texto longo demais para o catálogo.");
    }
    auto* shared =
        new (::operator new(sizeof(Block) + text.size())) Block{1, static_cast<std::uint32_t>(text.size())};
    std::ranges::copy(text, reinterpret_cast<char*>(shared + 1));
    bytes_ = std::bit_cast<decltype(bytes_)>(shared);
}

void SharedText::release(Block* shared) noexcept
{
    // `fetch_sub` returns the count before the subtraction, so 1 means the last owner.
    if (shared->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        ::operator delete(shared);
    }
}

std::ostream& operator<<(std::ostream& stream, const SharedText& text)
{
    return stream << text.view();
}

SharedText TextPool::intern(std::string_view text)
{
    // Short texts cost no memory of their own, and their views would not survive the move into the map.
    if (text.size() < sizeof(SharedText)) {
        return text;
    }
    if (const auto known = texts_.find(text); known != texts_.end()) {
        return known->second;
    }
    SharedText shared(text);
    // The key views the shared block, which keeps its address while the map's own copy owns it.
    texts_.emplace(shared.view(), shared);
    return shared;
}

} // namespace vesko
