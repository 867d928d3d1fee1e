#include "vesko_play/services/profiles/profile_avatar_sync.h"

#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/services/profiles/profile_photo.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace vesko {
namespace {

constexpr std::string_view AVATAR_ROUTE = "/sync/v1/avatar";

constexpr const char* SCHEMA = R"(
    CREATE TABLE IF NOT EXISTS avatar_state(
        account TEXT, local TEXT, version INTEGER, digest TEXT, PRIMARY KEY(account, local));
    CREATE TABLE IF NOT EXISTS avatar_pending(
        account TEXT, local TEXT, remote TEXT, revision TEXT, digest TEXT, mascot TEXT,
        PRIMARY KEY(account, local)))";

/// The server version and the local picture that last stood for one another.
struct Agreement {
    std::int64_t version = 0;
    std::string digest;
};

struct QueuedEdit {
    std::string revision;
    std::string digest;
    std::string mascot;
};

// The tables are made at each connection: a damaged file may have been replaced by an empty one meanwhile.
sqlite::Database connect(const std::filesystem::path& file)
{
    sqlite::Database database(file, {.journal = sqlite::Journal::DurableWriteAhead});
    database.execute_script(SCHEMA);
    database.add_missing_column("avatar_state", "remote", "TEXT");
    database.add_missing_column("avatar_pending", "mascot", "TEXT");
    return database;
}

/// Nothing, after starting the slot afresh, when it never agreed with this server profile.
std::optional<Agreement> agreement_or_reset(const std::filesystem::path& file, const SlotPicture& slot)
{
    sqlite::Database database = connect(file);
    if (auto row = database.query("SELECT version, digest FROM avatar_state "
                                  "WHERE account=? AND local=? AND remote=? AND digest IS NOT NULL",
                                  slot.account, slot.local, slot.remote);
        row.next()) {
        return Agreement{.version = row.integer(0), .digest = row.text(1)};
    }
    database.execute("INSERT OR REPLACE INTO avatar_state(account, local, version, digest, remote) "
                     "VALUES(?, ?, 0, NULL, ?)",
                     slot.account, slot.local, slot.remote);
    return std::nullopt;
}

std::optional<QueuedEdit> queued_edit(const std::filesystem::path& file, const SlotPicture& slot)
{
    sqlite::Database database = connect(file);
    auto row = database.query(
        "SELECT revision, digest, mascot FROM avatar_pending WHERE account=? AND local=? AND remote=?",
        slot.account, slot.local, slot.remote);
    if (!row.next()) {
        return std::nullopt;
    }
    return QueuedEdit{.revision = row.text(0), .digest = row.text(1), .mascot = row.text(2)};
}

/// An edit that was replaced during its upload settles nothing: its successor goes up at the next sync.
void settle_edit(const std::filesystem::path& file, const SlotPicture& slot, const QueuedEdit& edit,
                 std::int64_t version)
{
    sqlite::Database database = connect(file);
    sqlite::Transaction transaction(database);
    if (database.execute("DELETE FROM avatar_pending WHERE account=? AND local=? AND remote=? AND revision=?",
                         slot.account, slot.local, slot.remote, edit.revision)
        > 0) {
        database.execute(
            "UPDATE avatar_state SET version=?, digest=? WHERE account=? AND local=? AND remote=?", version,
            edit.digest, slot.account, slot.local, slot.remote);
    }
    transaction.commit();
}

std::int64_t version_of(const Json& answer)
{
    const std::optional<std::int64_t> version = to_integer(field(answer, "version"));
    if (!version) {
        throw std::invalid_argument("Invalid profile image version");
    }
    return *version;
}

AvatarChange download(const SlotPicture& slot, const Json& answer, const std::string& baseline)
{
    AvatarChange change{
        .local = slot.local, .version = version_of(answer), .baseline = baseline, .remote = slot.remote};
    if (const Json& image = field(answer, "image"); !image.is_null()) {
        change.image = decode_photo(text_form(image));
        change.mascot = mascot_from_jpeg(*change.image);
    }
    return change;
}

/// Without its marker, other computers would show a mascot as a blurred photo.
bool lacks_mascot_marker(const SlotPicture& slot, const Json& answer)
{
    const std::string image = text_or(field(answer, "image"));
    return is_mascot_id(slot.mascot) && !image.empty()
           && !mascot_from_jpeg(crypto::base64_decode(image).value_or(""));
}

} // namespace

ProfileAvatarSync::ProfileAvatarSync(std::filesystem::path file, SyncTransport request)
    : path_(std::move(file)), request_(std::move(request))
{
    connect(path_);
}

void ProfileAvatarSync::mark_local_edit(const SlotPicture& slot) const
{
    const std::optional<std::string> digest = photo_digest(slot.path);
    if (!digest) {
        throw std::invalid_argument("Imagem indisponível");
    }
    connect(path_).execute(
        "INSERT OR REPLACE INTO avatar_pending(account, local, remote, revision, digest, mascot) "
        "VALUES(?, ?, ?, ?, ?, ?)",
        slot.account, slot.local, slot.remote, crypto::random_uuid_hex(), digest, slot.mascot);
}

std::optional<AvatarChange> ProfileAvatarSync::sync(const SlotPicture& slot) const
{
    const std::optional<std::string> current = photo_digest(slot.path);
    if (!current) {
        return std::nullopt;
    }
    const std::optional<Agreement> agreed = agreement_or_reset(path_, slot);
    const std::int64_t local_version = agreed ? agreed->version : 0;
    const Json answer =
        request_("GET", fmt::format("{}?profileId={}", AVATAR_ROUTE, url::encode(slot.remote)), {});
    const std::int64_t server_version = version_of(answer);

    if (const std::optional<QueuedEdit> edit = queued_edit(path_, slot)) {
        if (edit->digest == *current) {
            settle_edit(path_, slot, *edit, upload(slot, edit->mascot, server_version));
        }
        return std::nullopt;
    }
    if (server_version > local_version) {
        return download(slot, answer, *current);
    }

    const bool ahead =
        agreed ? agreed->digest != *current || lacks_mascot_marker(slot, answer) : !slot.path.empty();
    if (ahead && server_version == local_version) {
        remember(slot.account, slot.local, upload(slot, slot.mascot, local_version), *current);
    } else if (!agreed) {
        remember(slot.account, slot.local, server_version, *current);
    }
    return std::nullopt;
}

void ProfileAvatarSync::remember(std::string_view account, std::string_view local, std::int64_t version,
                                 std::string_view digest) const
{
    connect(path_).execute(
        "INSERT INTO avatar_state(account, local, version, digest) VALUES(?, ?, ?, ?) "
        "ON CONFLICT(account, local) DO UPDATE SET version=excluded.version, digest=excluded.digest",
        account, local, version, digest);
}

std::int64_t ProfileAvatarSync::upload(const SlotPicture& slot, std::string_view mascot,
                                       std::int64_t base_version) const
{
    const Json image = slot.path.empty() ? Json() : Json(encode_photo(slot.path, mascot));
    return version_of(request_(
        "POST", AVATAR_ROUTE, {{"profileId", slot.remote}, {"baseVersion", base_version}, {"image", image}}));
}

} // namespace vesko
