#pragma once

/// What every fuzz target shares. Each includes this once and defines `exercise`.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace vesko::fuzz {

/// An exception that leaves it is a finding, like any crash.
void exercise(std::string_view input);

inline void require(bool holds, const char* promise)
{
    if (!holds) {
        throw std::logic_error(promise);
    }
}

} // namespace vesko::fuzz

// NOLINTNEXTLINE(readability-identifier-naming, misc-definitions-in-headers): libFuzzer's entry point
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vesko::fuzz::exercise({reinterpret_cast<const char*>(data), size});
    return 0;
}
