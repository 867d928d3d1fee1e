#pragma once

/// An immutable text of eight bytes that is cheap to copy and knows whether it was ever set.

#include <array>
#include <atomic>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vesko {

/// Up to seven bytes live in the object itself; copies of a longer text share one counted block, on any
/// thread. An absent text reads as the empty text, and compares equal to it.
class SharedText {
public:
    SharedText() noexcept = default;
    // NOLINTBEGIN(google-explicit-constructor): it stands in for a string wherever one is given or taken.
    SharedText(std::string_view text);
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    SharedText(const char* text) : SharedText(std::string_view(text)) {}
    operator std::string_view() const noexcept { return view(); }
    // NOLINTEND(google-explicit-constructor)

    SharedText(const SharedText& other) noexcept : bytes_(other.bytes_)
    {
        if (Block* shared = block()) {
            shared->owners.fetch_add(1, std::memory_order_relaxed);
        }
    }
    SharedText(SharedText&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}
    SharedText& operator=(SharedText other) noexcept
    {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~SharedText()
    {
        if (Block* shared = block()) {
            release(shared);
        }
    }

    /// Valid for as long as this object is neither changed, moved nor destroyed.
    [[nodiscard]] std::string_view view() const noexcept
    {
        if (const Block* shared = block()) {
            return {reinterpret_cast<const char*>(shared + 1), shared->size};
        }
        return {&bytes_[1], static_cast<std::size_t>(bytes_[0] >> 1)};
    }
    [[nodiscard]] std::string str() const { return std::string(view()); }
    [[nodiscard]] bool has_value() const noexcept { return word() != 0; }
    [[nodiscard]] bool empty() const noexcept { return word() <= INLINE_TAG; }

    /// This text, or `fallback` when it is empty: `item.title.or_else(item.name)`.
    [[nodiscard]] std::string_view or_else(std::string_view fallback) const noexcept
    {
        return empty() ? fallback : view();
    }

    friend bool operator==(const SharedText& left, std::string_view right) noexcept
    {
        return left.view() == right;
    }
    template <std::same_as<SharedText> Other>
    friend bool operator==(const SharedText& left, const Other& right) noexcept
    {
        return left.word() == right.word() || left.view() == right.view();
    }

private:
    /// The characters follow the block in the same allocation.
    struct Block {
        std::atomic<std::uint32_t> owners;
        std::uint32_t size;
    };

    // The bytes hold a null or aligned Block pointer or, with the lowest bit set, a length and the
    // characters.
    static constexpr std::uintptr_t INLINE_TAG = 1;
    static_assert(std::endian::native == std::endian::little, "the tag shares the pointer's first byte");

    [[nodiscard]] std::uintptr_t word() const noexcept { return std::bit_cast<std::uintptr_t>(bytes_); }
    [[nodiscard]] Block* block() const noexcept
    {
        return (word() & INLINE_TAG) == 0 ? std::bit_cast<Block*>(bytes_) : nullptr;
    }
    static void release(Block* shared) noexcept;

    alignas(Block*) std::array<char, sizeof(Block*)> bytes_{};
};

std::ostream& operator<<(std::ostream& stream, const SharedText& text);

/// Hands out one shared copy of each text that many records repeat (categories, captions). One per thread.
class TextPool {
public:
    [[nodiscard]] SharedText intern(std::string_view text);

private:
    std::unordered_map<std::string_view, SharedText> texts_;
};

} // namespace vesko
