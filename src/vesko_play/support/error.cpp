/*
 * Rethrows a stored exception to recover its type, message and cause, so the pointer given must
 * not be null.
 */
#include "vesko_play/support/error.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace vesko {
namespace {

std::string readable_name(const std::type_info& type)
{
    std::string name = type.name();
#if __has_include(<cxxabi.h>)
    // __cxa_demangle allocates with malloc, hence free. It returns null on failure, and then the
    // raw name stays.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    if (demangled) {
        name = demangled.get();
    }
#endif
    // Without a colon rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    return name.substr(name.rfind(':') + 1);
}

} // namespace

std::string error_kind(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        // Through the reference, typeid gives the thrown type, not std::exception.
        return readable_name(typeid(caught));
    } catch (...) {
        return "Error";
    }
}

std::string error_text(const std::exception_ptr& error)
{
    return message_of<std::exception>(error).value_or("erro desconhecido");
}

std::string describe_error(const std::exception_ptr& error)
{
    std::string description = error_kind(error) + ": " + error_text(error);
    try {
        std::rethrow_exception(error);
    } catch (const Error& caught) {
        // An empty cause counts as none.
        return *caught.cause() == '\0' ? description : description + "\nCausa: " + caught.cause();
    } catch (...) {
        return description;
    }
}

} // namespace vesko
