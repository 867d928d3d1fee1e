#pragma once

/// A catalogue controller on real stores, as on a computer that is signed in to an account of the stand-in
/// account server.

#include "controllers/rig/catalog_rig.h"
#include "fakes/account_server.h"

#include "vesko_play/services/profiles/account_service.h"

#include <atomic>
#include <mutex>
#include <string_view>

namespace vesko::test {

/// A computer that is signed in to the account.
class AccountRig : public CatalogRig {
public:
    explicit AccountRig(const AccountServer& server);
    /// The jobs use the account service, which goes first.
    ~AccountRig();
    AccountRig(const AccountRig&) = delete;
    AccountRig& operator=(const AccountRig&) = delete;

    void start_sync(std::string_view profile_id = "profile-3");
    /// Runs whatever sync is due, and those that follow from it, to the end. A write ends on a thread of its
    /// own, and asks for a sync only then.
    void finish_syncs();

    void sync()
    {
        start_sync();
        finish_syncs();
    }

    void like(int provider_id)
    {
        controller->salvar_favoritos(list("favoritos") << card("filmes", provider_id));
    }

private:
    AccountService service_;
    Account account_;
    std::atomic<int> requests_ = 0;
    std::mutex service_use_;
};

} // namespace vesko::test
