#pragma once

/// A provider's JSON reply, parsed at the speed that lists of a hundred megabytes need, and read without
/// trust in the presence or the type of anything.

#include <simdjson.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

/// A value inside a `ProviderDocument`, which must outlive it, or a missing one. No reading fails.
class ProviderValue {
public:
    ProviderValue() = default;
    explicit ProviderValue(simdjson::dom::element element) : element_(element) {}

    /// True for a null too.
    bool exists() const { return element_.has_value(); }
    bool is_null() const { return !element_ || element_->is_null(); }
    bool is_text() const { return element_ && element_->is_string(); }
    bool is_number() const { return element_ && element_->is_number(); }
    bool is_list() const { return element_ && element_->is_array(); }
    bool is_object() const { return element_ && element_->is_object(); }
    /// Missing, null, false, zero and empty texts, lists and objects are empty; "0" and " " are not.
    bool is_empty() const;

    /// Missing when this is no object or has no such member.
    ProviderValue operator[](std::string_view key) const;
    /// The first of the members under these keys that is not empty.
    template <typename... Keys>
    ProviderValue first_present(Keys... keys) const
    {
        ProviderValue found;
        const bool any = (!(found = (*this)[keys]).is_empty() || ...);
        return any ? found : ProviderValue();
    }
    /// This value, or `other` when it is empty.
    ProviderValue or_else(ProviderValue other) const { return is_empty() ? other : *this; }

    /// None when this is no list.
    std::vector<ProviderValue> elements() const;
    /// The elements that are objects.
    std::vector<ProviderValue> records() const;
    /// In the document's order; none when this is no object.
    std::vector<std::pair<std::string_view, ProviderValue>> members() const;

    /// As `vesko::text_form`, but the empty text for a missing value.
    std::string text_form() const;
    /// The text form, or `fallback` for an empty value.
    std::string text_or(std::string_view fallback = {}) const;
    /// `text_or`, then trimmed: a text of blanks gives the empty text, not the fallback.
    std::string trimmed_or(std::string_view fallback = {}) const;
    /// A finite number, also from a truth value or a text.
    std::optional<double> number() const;

private:
    std::optional<simdjson::dom::element> element_;
};

class ProviderDocument {
public:
    /// Reads UTF-8, UTF-16, UTF-32 and Latin-1, and the slips of lax writers. Nothing when it is not JSON.
    static std::optional<ProviderDocument> parse(std::string bytes);

    ProviderValue root() const { return ProviderValue(document_->root()); }

private:
    ProviderDocument() = default;
    simdjson::error_code read(const std::string& utf8);

    std::unique_ptr<simdjson::dom::document> document_ = std::make_unique<simdjson::dom::document>();
};

} // namespace vesko
