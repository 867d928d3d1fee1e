#pragma once

/// The only way from the library and picture syncs to the account server.

#include "vesko_play/support/value.h"

#include <functional>
#include <string_view>

namespace vesko {

/// Sends "GET" or "POST" to a path under "/sync/v1/", with a JSON body unless `payload` is null, and returns
/// the server's answer. It blocks, and throws what `AccountService` throws.
using SyncTransport =
    std::function<Json(std::string_view method, std::string_view path, const Json& payload)>;

} // namespace vesko
