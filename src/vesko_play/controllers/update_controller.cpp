#include "vesko_play/controllers/update_controller.h"

#include "vesko_play/controllers/background_worker.h"

namespace vesko {

UpdateController::UpdateController(const UpdateService& service, QThreadPool& pool,
                                   std::string_view current_version)
    : service_(service),
      pool_(pool),
      result_{.current_version = std::string(current_version),
              .message = "Verificação de atualização pendente."}
{}

void UpdateController::refresh()
{
    if (checking_) {
        return;
    }
    checking_ = true;
    BackgroundWorker::start(
        pool_, this, "update-check",
        [&service = service_, version = result_.current_version] { return service.check(version); },
        [this](UpdateCheckResult result) { finish(std::move(result)); },
        [this](const std::exception_ptr&) {
            finish(UpdateCheckResult::cannot_check(result_.current_version));
        });
    Q_EMIT changed();
}

void UpdateController::finish(UpdateCheckResult result)
{
    result_ = std::move(result);
    checking_ = false;
    Q_EMIT changed();
}

} // namespace vesko
