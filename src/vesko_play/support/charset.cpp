#include "vesko_play/support/charset.h"

#include "vesko_play/support/text.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <limits>

namespace vesko::text {
namespace {

/// Null for UTF-8 and for a name that is not in ICU's table, which it would try to open as a file.
icu::LocalUConverterPointer open_converter(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    const char* known = ucnv_getAlias(name.c_str(), 0, &status);
    const bool is_needed = known != nullptr && ucnv_compareNames(known, "UTF-8") != 0;
    return icu::LocalUConverterPointer(is_needed ? ucnv_open(known, &status) : nullptr);
}

} // namespace

std::string decode(std::string bytes, std::string_view charset)
{
    const auto converter = open_converter(std::string(charset));
    if (converter.isValid() && bytes.size() <= std::numeric_limits<std::int32_t>::max()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString wide(bytes.data(), static_cast<std::int32_t>(bytes.size()),
                                      converter.getAlias(), status);
        bytes.clear();
        wide.toUTF8String(bytes);
    } else if (!is_valid_utf8(bytes)) {
        bytes = mend_utf8(bytes);
    }
    return bytes;
}

} // namespace vesko::text
