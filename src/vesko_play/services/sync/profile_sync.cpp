#include "vesko_play/services/sync/profile_sync.h"

#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/services/profiles/profile_record.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace vesko {
namespace {

constexpr Logger LOGGER("vesko_play.services.profile_sync");
constexpr std::string_view STATE_ROUTE = "/sync/v1/profile-state";
constexpr std::size_t MAX_BATCH_CHANGES = 20;
constexpr std::size_t MAX_BATCH_BYTES = 14000;

[[noreturn]] void refuse_answer(std::string_view key)
{
    throw std::invalid_argument(fmt::format("Sync answer without {}", key));
}

[[noreturn]] void refuse_removed_profile()
{
    throw std::invalid_argument("Profile removed during its sync");
}

/// Compared as the server keeps names: tidied, and in any case. The placement of server profiles also folds
/// compatibility forms, with Qt; a name that differs only in them is taken here for another's, which refuses
/// the link rather than mixes two libraries.
std::string comparable_name(std::string_view name)
{
    return text::lower(tidy_profile_name(name));
}

/// Whether the server lists the profile `id` as another one than the slot's: in another slot, or under
/// another name. One that it does not list yet gives no sign of being another's.
bool listed_as_another(const Json& list, const std::string& id, std::size_t slot, std::string_view name)
{
    for (const Json& profile : field(list, "profiles")) {
        if (text_form(field(profile, "id")) == id) {
            const Json& listed_slot = field(profile, "slot");
            const std::optional<std::int64_t> held =
                listed_slot.is_boolean() ? std::nullopt : to_integer(listed_slot);
            return !held || !std::cmp_equal(*held, slot)
                   || comparable_name(text_or(field(profile, "name"))) != comparable_name(name);
        }
    }
    return std::ranges::any_of(field(list, "deletedProfileIds"),
                               [&](const Json& deleted) { return text_form(deleted) == id; });
}

const Json& required(const Json& answer, std::string_view key)
{
    const Json& value = field(answer, key);
    if (value.is_null()) {
        refuse_answer(key);
    }
    return value;
}

const Json& required_list(const Json& answer, std::string_view key)
{
    const Json& list = field(answer, key);
    if (!list.is_array()) {
        refuse_answer(key);
    }
    return list;
}

/// Leaves the newest changes out of `batch` while the request is too large. A single change always goes.
Json push_request(const std::string& remote, std::vector<SyncChange>& batch)
{
    Json request = {{"profileId", remote}, {"changes", Json::array()}};
    Json& changes = request["changes"];
    for (const SyncChange& change : batch) {
        changes.push_back(change_to_json(change));
    }
    while (batch.size() > 1 && dump_json(request, {.spaced = true}).size() > MAX_BATCH_BYTES) {
        batch.pop_back();
        changes.erase(batch.size());
    }
    return request;
}

/// Whether `reported` is what became of `sent`. A server that names no operation leaves only the values to go
/// by.
bool is_echo(const RemoteChange& reported, const SyncChange& sent)
{
    if (!reported.operation_id.empty()) {
        return reported.operation_id == sent.operation_id;
    }
    // Told by its values, a change that lacks one would pass for whatever was sent: a favourite without its
    // flag for a removal.
    if (!reported.missing_key.empty()) {
        return false;
    }
    const SyncRecord& theirs = reported.record;
    const SyncRecord& ours = sent.record;
    if (ours.kind == FAVORITE_KIND) {
        return ours.is_favorite == (theirs.is_favorite && !theirs.deleted);
    }
    return ours.deleted == theirs.deleted
           && (ours.deleted
               || (ours.position_ms == theirs.position_ms && ours.duration_ms == theirs.duration_ms));
}

} // namespace

struct ProfileSync::Page {
    /// What the page says of one record.
    struct Report {
        std::int64_t foreign_version = 0; ///< the newest that another computer wrote and the library can use
        std::int64_t base_version = 0;    ///< the newest that a queued edit goes on top of
        std::string echoed_operation;
    };

    std::vector<RemoteChange> changes;
    std::vector<std::string> payloads; ///< each change as it was received
    Json cursor;
    std::optional<bool> has_more;                    ///< nothing where the flag cannot be read
    std::unordered_map<std::string, Report> reports; ///< by record key

    Report report_on(const SyncChange& queued) const
    {
        const auto found = reports.find(record_key(queued.record));
        return found != reports.end() ? found->second : Report{};
    }
};

SlotHeldError::SlotHeldError()
    : Error(
        "Outro perfil da sua conta já ocupa este lugar. A lista de perfis foi recarregada: crie este perfil "
        "em um lugar livre.")
{}

ProfileSync::ProfileSync(const SyncDatabase& database, const SyncSlot& slot, SyncTransport request)
    : ProfileSync(database, slot, std::move(request), database.removals(slot.account, slot.local))
{}

ProfileSync::ProfileSync(SyncDatabase database, SyncSlot slot, SyncTransport request, std::int64_t removals)
    : database_(std::move(database)),
      slot_(std::move(slot)),
      request_(std::move(request)),
      queue_(database_, slot_, removals),
      removals_(removals)
{}

bool ProfileSync::slot_removed() const
{
    return database_.removals(slot_.account, slot_.local) != removals_;
}

std::vector<Json> ProfileSync::synchronize(std::string_view name, const Apply& apply)
{
    const std::unique_lock running(lock_, std::try_to_lock);
    if (!running) {
        return {};
    }
    if (slot_removed()) {
        refuse_removed_profile();
    }
    Binding bound = bind_or_create(name);
    pull(bound, apply);
    std::vector<Json> refusals = push(bound.remote);
    pull(bound, apply);

    if (!imported() && queue_.pending_changes(1).empty()) {
        sqlite::Database database = database_.connect();
        sqlite::Transaction transaction(database);
        SyncDatabase::refuse_if_removed(database, slot_.account, slot_.local, removals_);
        database.execute("INSERT OR IGNORE INTO imports VALUES(?, ?)", slot_.account, slot_.local);
        transaction.commit();
    }
    return refusals;
}

void ProfileSync::create_server_profile(std::string_view name) const
{
    bind_or_create(name);
}

std::vector<RemoteChange> ProfileSync::state() const
{
    sqlite::Database database = database_.connect();
    std::vector<RemoteChange> changes;
    for (auto row =
             database.query("SELECT payload FROM remote_state WHERE account=? AND local=? ORDER BY rowid",
                            slot_.account, slot_.local);
         row.next();) {
        changes.push_back(parse_remote_change(row.text(0)));
    }
    return changes;
}

bool ProfileSync::imported() const
{
    return database_.connect()
        .query_text("SELECT 1 FROM imports WHERE account=? AND local=?", slot_.account, slot_.local)
        .has_value();
}

std::optional<ProfileSync::Binding> ProfileSync::binding(sqlite::Database& database) const
{
    auto row = database.query("SELECT remote, cursor FROM bindings WHERE account=? AND local=?",
                              slot_.account, slot_.local);
    if (!row.next()) {
        return std::nullopt;
    }
    return Binding{.remote = row.text(0), .cursor = row.text(1)};
}

ProfileSync::Binding ProfileSync::bind_or_create(std::string_view name) const
{
    sqlite::Database database = database_.connect();
    if (std::optional<Binding> known = binding(database)) {
        return std::move(*known);
    }
    if (slot_removed()) {
        refuse_removed_profile();
    }
    const std::size_t slot = profile_slot(slot_.local).value();
    const Json answer = request_("POST", "/sync/v1/profiles", {{"slot", slot}, {"name", name}});
    const std::string created = text_form(required(answer, "profileId"));
    // A server may answer a creation in a slot that it holds with the profile that holds it. Bearing this
    // slot's name, that is the profile that another computer made for it; another one is somebody else's, and
    // its library is not this slot's to pull or to push into.
    if (listed_as_another(request_("GET", "/sync/v1/profiles", {}), created, slot, name)) {
        throw SlotHeldError();
    }
    // A slot removed during the request leaves the new profile to be deleted.
    if (!database_.link_created(slot_.account, slot_.local, created, removals_)) {
        refuse_removed_profile();
    }
    return binding(database).value();
}

void ProfileSync::pull(Binding& bound, const Apply& apply) const
{
    std::set<std::string> visited;
    while (visited.insert(bound.cursor).second) {
        // A server that always has one more page, each with a cursor of its own, would be followed for ever.
        if (visited.size() > MAX_PULL_PAGES) {
            LOGGER.warning("A leitura das mudanças do perfil {} passou de {} páginas e para aqui",
                           slot_.local, MAX_PULL_PAGES);
            return;
        }
        std::optional<Page> page = fetch_page(bound);
        if (!page) {
            return;
        }
        if (!page->changes.empty()) {
            find_echoes(*page);
            drop_overtaken_changes(*page);
            apply(page->changes);
            rebase_queued_edits(*page); // after `apply`, which queues the latest edits
        }
        if (!page->changes.empty() || text_form(page->cursor) != bound.cursor) {
            record_page(bound, *page);
            bound.cursor = text_form(page->cursor);
        }
        // A flag that cannot be read is followed only past a page that brought changes: a server whose cursor
        // moves at every answer would otherwise be asked for empty pages for ever.
        if (!page->has_more.value_or(!page->changes.empty())) {
            return;
        }
    }
    LOGGER.warning("O cursor de sincronização do perfil {} não avança: a leitura das mudanças para aqui",
                   slot_.local);
}

// A page that cannot be followed ends the pull, and not the sync: the push still goes out, and the server
// decides by version what the pull could not tell.
std::optional<ProfileSync::Page> ProfileSync::fetch_page(const Binding& bound) const
{
    const Json answer = request_("GET",
                                 fmt::format("{}?profileId={}&cursor={}", STATE_ROUTE,
                                             url::encode(bound.remote), url::encode(bound.cursor)),
                                 {});
    const Json& changes = field(answer, "changes");
    Page page{.cursor = field(answer, "cursor"),
              // Read as the records read their flags.
              .has_more = to_flag(field(answer, "hasMore"))};
    if (page.cursor.is_null() || !(changes.is_array() || is_empty(changes))) {
        LOGGER.warning("Página de mudanças ilegível no perfil {}: sem {}", slot_.local,
                       page.cursor.is_null() ? "cursor" : "lista de mudanças");
        return std::nullopt;
    }
    static const Json NONE = Json::array();
    for (const Json& change : changes.is_array() ? changes : NONE) {
        std::string payload = dump_json(change, {.ascii_only = true, .spaced = true});
        std::string flaw;
        try {
            RemoteChange parsed = parse_remote_change(payload);
            // The library leaves it aside, but a queued edit of its record goes on top of its version.
            if (!parsed.missing_key.empty()) {
                flaw = fmt::format("Sync record without {}", parsed.missing_key);
            }
            page.changes.push_back(std::move(parsed));
            page.payloads.push_back(std::move(payload));
        } catch (const std::invalid_argument& error) {
            // Failing the page would only fetch it again, and fail again: one odd record would stop the
            // profile's sync for good.
            flaw = error.what();
        }
        if (!flaw.empty()) {
            LOGGER.warning("Mudança remota ignorada no perfil {}: {}", slot_.local, flaw);
        }
    }
    return page;
}

void ProfileSync::find_echoes(Page& page) const
{
    sqlite::Database database = database_.connect();
    auto row = database.prepare("SELECT payload FROM sent WHERE account=? AND local=? AND kind=? AND key=?");
    for (const RemoteChange& change : page.changes) {
        std::optional<SyncChange> sent;
        if (row.bind(slot_.account, slot_.local, change.record.kind, content_key(change.record.content))
                .next()) {
            sent = parse_change(row.text(0));
        }
        Page::Report& report = page.reports[record_key(change.record)];
        if (sent && is_echo(change, *sent)) {
            report.base_version = std::max(report.base_version, change.version);
            report.echoed_operation = sent->operation_id;
        } else if (!change.missing_key.empty()) {
            // The library leaves it aside, so it overtakes nothing: a queued edit replaces it.
            report.base_version = std::max(report.base_version, change.version);
        } else {
            report.foreign_version = std::max(report.foreign_version, change.version);
        }
    }
}

// A change that is still queued when its own echo arrives was accepted, and only the answer got lost.
void ProfileSync::drop_overtaken_changes(const Page& page) const
{
    std::vector<std::string> stale;
    for (const SyncChange& queued : queue_.pending_changes()) {
        const Page::Report report = page.report_on(queued);
        if (report.foreign_version > queued.base_version || report.echoed_operation == queued.operation_id) {
            stale.push_back(queued.operation_id);
        }
    }
    queue_.remove(stale);
}

// An edit made between a push and its echo follows that push; it does not compete with it. Nor does one
// compete with a change that the library cannot use, which would otherwise hold that record for good.
void ProfileSync::rebase_queued_edits(const Page& page) const
{
    std::vector<SyncChange> rebased;
    for (SyncChange& queued : queue_.pending_changes()) {
        if (const std::int64_t base = page.report_on(queued).base_version; base > queued.base_version) {
            queued.base_version = base;
            rebased.push_back(std::move(queued));
        }
    }
    queue_.update(rebased);
}

void ProfileSync::record_page(const Binding& bound, const Page& page) const
{
    sqlite::Database database = database_.connect();
    sqlite::Transaction transaction(database);

    auto advance =
        database.prepare("UPDATE bindings SET cursor=?4 WHERE account=?1 AND local=?2 AND remote=?3");
    advance.bind(slot_.account, slot_.local, bound.remote);
    if (const std::string cursor = text_form(page.cursor); page.cursor.is_number_integer()) {
        advance.append(cursor);
    } else {
        advance.append(sqlite::Blob{cursor}); // as a text, the integer column would turn "007" into 7
    }
    if (advance.run() == 0) {
        refuse_removed_profile();
    }

    auto store = database.prepare("INSERT OR REPLACE INTO remote_state VALUES(?, ?, ?, ?, ?)");
    auto settle = database.prepare("DELETE FROM sent WHERE account=? AND local=? AND kind=? AND key=?");
    for (std::size_t index = 0; index < page.changes.size(); ++index) {
        const SyncRecord& record = page.changes[index].record;
        const std::string key = content_key(record.content);
        store.bind(slot_.account, slot_.local, record.kind, key, page.payloads[index]).run();
        settle.bind(slot_.account, slot_.local, record.kind, key).run();
    }
    transaction.commit();
}

std::vector<Json> ProfileSync::push(const std::string& remote) const
{
    std::vector<Json> refusals;
    while (refusals.empty()) {
        std::vector<SyncChange> batch = queue_.pending_changes(MAX_BATCH_CHANGES);
        if (batch.empty()) {
            break;
        }
        const Json request = push_request(remote, batch);
        note_sent(batch);
        const Json answer = request_("POST", STATE_ROUTE, request);

        std::vector<std::string> answered;
        for (const Json& result : required_list(answer, "results")) {
            const Json& status = required(result, "status");
            if (status == "accepted" || status == "conflict") {
                answered.push_back(text_form(required(result, "operationId")));
            }
            if (status != "accepted") {
                refusals.push_back(result);
            }
        }
        if (queue_.remove(answered) == 0) {
            break; // the next batch would be this one again
        }
    }
    return refusals;
}

// Noted before the request, whose answer may never come.
void ProfileSync::note_sent(std::span<const SyncChange> batch) const
{
    sqlite::Database database = database_.connect();
    sqlite::Transaction transaction(database);
    SyncDatabase::refuse_if_removed(database, slot_.account, slot_.local, removals_);
    for (const SyncChange& change : batch) {
        database.execute("INSERT OR REPLACE INTO sent VALUES(?, ?, ?, ?, ?)", slot_.account, slot_.local,
                         change.record.kind, content_key(change.record.content), change_text(change));
    }
    transaction.commit();
}

} // namespace vesko
