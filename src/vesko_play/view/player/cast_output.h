#pragma once

/// Plays on a TV through the Cast controller, which ignores requests while it is busy: here they wait their
/// turn.

#include "vesko_play/view/player/media_output.h"

#include <optional>

namespace vesko {

class CastController;

class CastOutput : public MediaOutput {
    Q_OBJECT

public:
    CastOutput(CastController& controller, QObject* parent);

    /// Connects to a TV; `took_over` follows once it plays `request`.
    void transfer(const QString& device_id, const Request& request);

    void load(const Request& request) override;
    /// Ends the connection, or the one being made. `handed_back` follows.
    void stop() override;
    void set_paused(bool paused) override;
    void seek(double position) override;
    void set_volume(double volume) override;

Q_SIGNALS:
    void took_over(const QString& url);
    void handed_back(double position, bool playing);

private:
    void on_changed();

    CastController& controller_;
    QString transferred_url_;
    std::optional<Request> waiting_load_;
    bool loading_ = false;
    bool leaving_ = false;
};

} // namespace vesko
