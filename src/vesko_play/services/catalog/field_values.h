#pragma once

/// The numbers, flags, lists and unknown keys of a record: values that read as empty until they are set.

#include "vesko_play/support/value.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko {

// NOLINTBEGIN(google-explicit-constructor): each stands in for its plain value.

/// A whole number that reads as 0 while absent.
class Integer {
public:
    Integer() = default;
    Integer(std::int64_t value) : value_(value) {}
    operator std::int64_t() const { return value(); }
    [[nodiscard]] std::int64_t value() const { return has_value() ? value_ : 0; }
    [[nodiscard]] bool has_value() const { return value_ != ABSENT; }

private:
    static constexpr std::int64_t ABSENT = std::numeric_limits<std::int64_t>::min();
    std::int64_t value_ = ABSENT;
};

/// A finite number that reads as 0.0 while absent. What is not finite is stored as 0.0.
class Number {
public:
    Number() = default;
    Number(double value) : value_(std::isfinite(value) ? value : 0.0) {}
    operator double() const { return value(); }
    [[nodiscard]] double value() const { return has_value() ? value_ : 0.0; }
    [[nodiscard]] bool has_value() const { return !std::isnan(value_); }

private:
    double value_ = std::numeric_limits<double>::quiet_NaN();
};

/// A truth value that reads as false while absent.
class Flag {
public:
    Flag() = default;
    Flag(bool value) : value_(value), present_(true) {}
    operator bool() const { return value_; }
    [[nodiscard]] bool value() const { return value_; }
    [[nodiscard]] bool has_value() const { return present_; }

private:
    bool value_ = false;
    bool present_ = false;
};

/// A list that reads as empty while absent, and that copies of a record share until one of them edits it.
/// Assign `std::vector<T>{}` for a list that is present and empty; `{}` makes it absent.
template <typename T>
class SharedList {
public:
    using value_type = T;

    SharedList() = default;
    SharedList(std::vector<T> values) : values_(std::make_shared<std::vector<T>>(std::move(values))) {}
    SharedList(std::initializer_list<T> values) : SharedList(std::vector<T>(values)) {}

    [[nodiscard]] bool has_value() const { return values_ != nullptr; }
    [[nodiscard]] std::span<const T> view() const { return values_ ? *values_ : std::span<const T>(); }
    [[nodiscard]] const T* begin() const { return view().data(); }
    [[nodiscard]] const T* end() const { return begin() + size(); }
    [[nodiscard]] std::size_t size() const { return view().size(); }
    [[nodiscard]] bool empty() const { return view().empty(); }
    [[nodiscard]] const T& operator[](std::size_t index) const { return (*values_)[index]; }

    /// Makes the list present and this object its only owner. Finish with the result before copying the
    /// record.
    [[nodiscard]] std::vector<T>& edit()
    {
        // Taking a reference first orders the count read after the reads of a thread that has just let go.
        const auto held = values_;
        if (held.use_count() != 2) {
            values_ = std::make_shared<std::vector<T>>(begin(), end());
        }
        return *values_;
    }

private:
    std::shared_ptr<std::vector<T>> values_;
};

// NOLINTEND(google-explicit-constructor)

/// The keys of a record that have no member of their own, kept as they came. Nearly always none.
class ExtraFields {
public:
    /// Null when the key is absent.
    [[nodiscard]] const Json* find(std::string_view key) const { return fields_ ? lookup(key) : nullptr; }
    /// The text form of the value; the empty text when it is absent or empty.
    [[nodiscard]] std::string text(std::string_view key) const
    {
        return fields_ ? lookup_text(key) : std::string();
    }
    /// A JSON object, in the order in which the keys were set.
    [[nodiscard]] const Json& all() const;
    [[nodiscard]] bool empty() const { return fields_ == nullptr; }

    void set(std::string_view key, Json value);
    /// Replaces every key by those of `object`.
    void assign(Json object);

private:
    [[nodiscard]] const Json* lookup(std::string_view key) const;
    [[nodiscard]] std::string lookup_text(std::string_view key) const;

    std::shared_ptr<const Json> fields_;
};

} // namespace vesko
