#include "controllers/rig/account_rig.h"

namespace vesko::test {

AccountRig::AccountRig(const AccountServer& server)
    : service_(server.api_url(), http, vault, {"device", "Sala"})
{
    const LoginResponse response = service_.login(ServerAccount().email, ServerAccount().password);
    service_.accept(response, false);
    account_ = response.account;
    dependencies.sync_interval = std::chrono::hours(1);
    restart();
}

AccountRig::~AccountRig()
{
    shutdown.request_stop();
    pool.waitForDone();
    // The pool's own locks are unseen by the thread sanitizer: this one shows it that the last request ended.
    const std::scoped_lock last_request(service_use_);
}

void AccountRig::start_sync(std::string_view profile_id)
{
    controller->configure_sync(account_, profile_id, "Ana", [this](const auto&... request) {
        ++requests_;
        const std::scoped_lock using_service(service_use_);
        return service_.sync_request(request...);
    });
}

void AccountRig::finish_syncs()
{
    for (int earlier = -1; earlier != requests_;) {
        earlier = requests_;
        for (int step = 0; step < 3; ++step) { // a job reports, the one that it asked for starts and ends
            controller->finish_queued_writes();
            settle();
        }
    }
}

} // namespace vesko::test
