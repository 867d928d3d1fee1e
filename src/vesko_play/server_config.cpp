/*
 * Chooses the server addresses from the environment, with a fallback for each. The account address
 * builds on the service address, so changing the latter moves both unless the former is set
 * itself.
 */
#include "vesko_play/server_config.h"

#include "vesko_play/support/environment.h"
#include "vesko_play/support/text.h"

namespace vesko {
namespace {

std::string address_setting(const char* name, std::string_view fallback)
{
    // Without its final slashes an address can take a path such as `/desktop` without doubling the
    // slash.
    return std::string(text::trim_right(environment_variable(name).value_or(std::string(fallback)), "/"));
}

} // namespace

std::string service_api_url()
{
    return address_setting("VESKO_SERVICE_API_URL", SERVICE_API_URL);
}

std::string account_api_url()
{
    return address_setting("VESKO_ACCOUNT_API_URL", service_api_url() + "/desktop");
}

} // namespace vesko
