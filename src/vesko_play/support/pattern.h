#pragma once

/// Regular expressions over UTF-8, with Unicode classes and word boundaries.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// One match. It views the subject, which must outlive it; offsets are in bytes.
class Match {
public:
    static constexpr std::size_t MAX_GROUPS = 12;

    /// Group 0 is the whole match; a group that took no part is empty.
    std::string_view operator[](std::size_t group) const;
    bool has(std::size_t group) const { return offsets_[2 * group] != std::string_view::npos; }
    std::size_t start(std::size_t group = 0) const { return offsets_[2 * group]; }
    std::size_t end(std::size_t group = 0) const { return offsets_[2 * group + 1]; }

private:
    friend class Pattern;
    std::string_view subject_;
    std::array<std::size_t, 2 * MAX_GROUPS> offsets_{};
};

/// A compiled PCRE2 expression, safe to share between threads: keep it in a `static const`. Write `\x{2013}`
/// for a code point and `\z` for the very end. `\s` is what text::is_space accepts.
class Pattern {
public:
    enum class Case { Sensitive, Ignore };

    /// Throws std::invalid_argument for a faulty expression.
    explicit Pattern(std::string_view expression, Case letter_case = Case::Sensitive);
    ~Pattern();
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;

    /// The leftmost match at or after `offset`.
    std::optional<Match> search(std::string_view subject, std::size_t offset = 0) const;
    bool found_in(std::string_view subject) const { return search(subject).has_value(); }
    /// A match that covers the whole subject.
    std::optional<Match> full_match(std::string_view subject) const;
    std::vector<Match> find_all(std::string_view subject) const;

    /// Replaces every match with `replacement`, taken literally.
    std::string replace(std::string_view subject, std::string_view replacement) const;
    std::string replace(std::string_view subject,
                        const std::function<std::string(const Match&)>& replacement) const;
    /// The pieces between matches, empty ones too.
    std::vector<std::string_view> split(std::string_view subject) const;

private:
    class Program;
    static std::optional<Match> run(const Program& program, std::string_view subject, std::size_t offset);

    std::unique_ptr<const Program> anywhere_;
    std::unique_ptr<const Program> whole_;
};

} // namespace vesko
