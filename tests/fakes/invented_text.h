#pragma once

/// A seeded source of Portuguese-looking words, titles and sentences. A seed gives the same text everywhere.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vesko::test {

class InventedText {
public:
    explicit InventedText(std::uint64_t seed);

    /// From `low` to `high`, both included.
    int between(int low, int high);
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename Options>
    const auto& one_of(const Options& options)
    {
        return options[static_cast<std::size_t>(between(0, static_cast<int>(std::size(options)) - 1))];
    }

    /// A few words are everywhere and most are rare, as in a real language.
    const std::string& word();
    std::string title();
    /// About so many characters.
    std::string synopsis(std::size_t length);
    /// "Name Surname, Name Surname".
    std::string people(int count);
    /// Letters and digits, like the name of a file on an image host.
    std::string token(std::size_t length);

private:
    std::string new_word();
    std::string capitalized_word();

    std::mt19937_64 engine_;
    std::vector<std::string> vocabulary_;
};

} // namespace vesko::test
