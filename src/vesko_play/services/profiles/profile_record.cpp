/*
 * Gives typed access to the loose JSON of a profile slot. `ProfileRecord` keeps the JSON object
 * and looks keys up at each call, while `ProviderAccess` is a separate value built from the access
 * keys and written back with only those its type needs. The two meet in `access()`, which reads
 * the record through `from_json`.
 */
#include "vesko_play/services/profiles/profile_record.h"

#include "vesko_play/support/text.h"

#include <utility>

namespace vesko {
namespace {

constexpr std::size_t MAX_NAME_LENGTH = 32;

} // namespace

ProviderAccess ProviderAccess::xtream(std::string server, std::string username, std::string password)
{
    return {.type = std::string(XTREAM_ACCESS),
            .server = std::move(server),
            .username = std::move(username),
            .password = std::move(password)};
}

ProviderAccess ProviderAccess::m3u(std::string origin)
{
    return {.type = std::string(M3U_ACCESS), .origin = std::move(origin)};
}

ProviderAccess ProviderAccess::account()
{
    return {.type = std::string(ACCOUNT_ACCESS)};
}

// The type is taken as it stands. One that is none of the three known types makes `is_xtream`,
// `is_m3u` and `is_account` all false.
ProviderAccess ProviderAccess::from_json(const Json& record)
{
    return {.type = text_or(field(record, "type")),
            .server = text_or(field(record, "server")),
            .username = text_or(field(record, "username")),
            .password = text_or(field(record, "password")),
            .origin = text_or(field(record, "origin"))};
}

// Xtream access gives four keys and a playlist two. Account access, like an unknown type, gives
// the type alone, so a leftover server or password is not written.
Json ProviderAccess::to_json() const
{
    Json record = Json::object({{"type", type}});
    if (is_xtream()) {
        record["server"] = server;
        record["username"] = username;
        record["password"] = password;
    } else if (is_m3u()) {
        record["origin"] = origin;
    }
    return record;
}

bool ProfileRecord::configured() const
{
    return !is_empty(field(fields, "type"));
}

std::string ProfileRecord::name(std::string_view fallback) const
{
    return text_or(field(fields, "name"), fallback);
}

// Trimmed, so that a path of blanks reads as no picture.
std::string ProfileRecord::avatar_path() const
{
    return std::string(text::trim(text_or(field(fields, "avatarPath"))));
}

std::string ProfileRecord::mascot_id() const
{
    return text_or(field(fields, "mascotId"));
}

std::int64_t ProfileRecord::last_list_update_at() const
{
    return to_integer(field(fields, "lastListUpdateAt")).value_or(0);
}

std::string ProfileRecord::library_id() const
{
    return text_or(field(fields, "libraryId"));
}

std::string tidy_profile_name(std::string_view name)
{
    // Blanks are collapsed before the cut, so that repeated ones do not use up the 32 characters.
    return std::string(text::left(text::collapse_spaces(name), MAX_NAME_LENGTH));
}

} // namespace vesko
