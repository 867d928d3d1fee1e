#pragma once

/// The base of our own errors, and ways to look at an error that crossed a thread.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace vesko {

/// An error whose message may be shown, with an optional cause that only the log sees.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, const std::string& cause = {})
        : std::runtime_error(message), cause_(cause)
    {}

    const char* cause() const noexcept { return cause_.what(); }

private:
    std::runtime_error cause_; // copies without throwing, as an exception must
};

/// The error's message when it is a `Kind`, or derives from one.
template <typename Kind>
std::optional<std::string> message_of(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Kind& caught) {
        return caught.what();
    } catch (...) {
        return std::nullopt;
    }
}

/// The name of the error's type, without its namespace.
std::string error_kind(const std::exception_ptr& error);
/// The message of any error.
std::string error_text(const std::exception_ptr& error);
/// Kind, message and cause, for the log.
std::string describe_error(const std::exception_ptr& error);

} // namespace vesko
