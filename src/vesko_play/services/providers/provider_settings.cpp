/*
 * Reads the panel word from the environment, empty when the variable is unset; the timeout keeps
 * its default.
 */
#include "vesko_play/services/providers/provider_settings.h"

#include "vesko_play/support/environment.h"

namespace vesko {

ProviderSettings ProviderSettings::from_environment()
{
    return {.panel_word = environment_variable("VESKO_XTREAM_PANEL_WORD").value_or("")};
}

} // namespace vesko
