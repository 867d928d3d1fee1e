/*
 * Stores JSON objects as the secret text of vault entries and reads them back through `record_in`,
 * the one place that decides what counts as a record.
 */
#include "vesko_play/services/profiles/vault_records.h"

#include "vesko_play/support/json.h"

namespace vesko {

std::optional<Json> record_in(const platform::VaultEntry& entry)
{
    std::optional<Json> record = parse_json(entry.secret);
    // Valid JSON such as a list or a number is dropped too, so callers can look up keys without
    // checking.
    if (record && !record->is_object()) {
        record.reset();
    }
    return record;
}

std::optional<Json> read_account(platform::CredentialVault& vault, std::string_view account)
{
    return record_in(vault.read(account));
}

bool write_account(platform::CredentialVault& vault, std::string_view account, const Json& payload)
{
    return vault.write(account, dump_json(payload, {.spaced = true}));
}

void delete_account(platform::CredentialVault& vault, std::string_view account)
{
    vault.remove(account);
}

} // namespace vesko
