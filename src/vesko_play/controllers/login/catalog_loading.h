#pragma once

/// The blocking half of a provider load: from an access record to a catalogue that is ready to publish.

#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/controllers/login/access_record.h"
#include "vesko_play/controllers/login/login_dependencies.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/support/error.h"

#include <optional>

namespace vesko {

/// The account profile being opened was removed on another computer.
class ProfileUnavailableError : public Error {
public:
    ProfileUnavailableError();
};

struct LoadOutcome {
    AccessRecord access; ///< Completed with the account's list, for an account profile.
    std::optional<LoginResponse> account_result{};
    PreparedCatalog prepared{};
    std::optional<XtreamSession> session{};
    bool loaded_from_snapshot = false;
    bool refresh_in_background = false;
};

/// Opens the snapshot when the access allows it, and downloads otherwise. It changes nothing that the
/// catalogue on show relies on, so a failure or an outcome that is dropped leaves no trace.
LoadOutcome load_catalog(const LoginDependencies& dependencies, AccessRecord access);

} // namespace vesko
