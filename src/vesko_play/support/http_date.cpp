#include "vesko_play/support/http_date.h"

#include <curl/curl.h>

#include <ctime>
#include <string>

namespace vesko {

std::optional<std::chrono::sys_seconds> parse_http_date(std::string_view text)
{
    const std::time_t time = curl_getdate(std::string(text).c_str(), nullptr);
    if (time == -1) {
        return std::nullopt;
    }
    return std::chrono::sys_seconds(std::chrono::seconds(time));
}

} // namespace vesko
