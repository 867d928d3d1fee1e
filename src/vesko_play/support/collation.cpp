#include "vesko_play/support/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace vesko::text {
namespace {

std::unique_ptr<icu::Collator> make_collator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("pt", "BR"), status));
    if (U_FAILURE(status) || collator == nullptr) {
        throw std::runtime_error("The Unicode collation data is missing.");
    }
    collator->setStrength(icu::Collator::TERTIARY);
    // Titles come composed and decomposed alike.
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    // "Rocky 2" before "Rocky 10", "Ação 14" before "Ação 104".
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("The Unicode collation refused its settings.");
    }
    return collator;
}

/// A collator is made once, then cloned for each thread: making one reads its tables, a clone shares them.
icu::Collator& collator_of_this_thread()
{
    static const std::unique_ptr<icu::Collator> MODEL = make_collator();
    thread_local const std::unique_ptr<icu::Collator> OWN(MODEL->clone());
    return *OWN;
}

} // namespace

std::string collation_key(std::string_view text)
{
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::Collator& collator = collator_of_this_thread();
    std::array<std::uint8_t, 256> buffer{};
    // The length counts the zero byte that ends the key, which is not kept.
    const auto length = static_cast<std::size_t>(
        collator.getSortKey(unicode, buffer.data(), static_cast<int32_t>(buffer.size())));
    if (length <= buffer.size()) {
        return {reinterpret_cast<const char*>(buffer.data()), length > 0 ? length - 1 : 0};
    }
    std::string key(length, '\0');
    collator.getSortKey(unicode, reinterpret_cast<std::uint8_t*>(key.data()), static_cast<int32_t>(length));
    key.pop_back();
    return key;
}

} // namespace vesko::text
