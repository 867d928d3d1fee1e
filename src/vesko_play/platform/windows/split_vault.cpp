/*
 * Cuts a secret that is too long for one entry into numbered pieces and joins them again. The head
 * decides what counts: `read` follows it, `write` replaces it only after the new pieces are
 * stored, and `remove` deletes it before the pieces. Pieces that no head points to are leftovers,
 * which later writes and removals try to clear away.
 */
#include "vesko_play/platform/windows/split_vault.h"

#include <charconv>
#include <string>

namespace vesko::platform {
namespace {

// The first letter of a head. The secret follows `WHOLE`; the number of pieces follows a bank.
constexpr char WHOLE = '=';
constexpr char FIRST_BANK = 'a';
constexpr char SECOND_BANK = 'b';

// Piece 0 of account `x` in the first bank is `x#a0`.
std::string piece_name(std::string_view account, char bank, std::size_t index)
{
    return std::string(account) + '#' + bank + std::to_string(index);
}

/// Zero for a head that makes no sense.
std::size_t piece_count(std::string_view head)
{
    std::size_t count = 0;
    if (head.starts_with(FIRST_BANK) || head.starts_with(SECOND_BANK)) {
        // The count stays 0 if no number follows the letter: `a3` gives 3, a bare `a` gives 0.
        std::from_chars(head.data() + 1, head.data() + head.size(), count);
    }
    return count;
}

} // namespace

SplitVault::SplitVault(CredentialVault& entries, std::size_t entry_limit)
    : entries_(entries), entry_limit_(entry_limit)
{}

VaultEntry SplitVault::read(std::string_view account)
{
    const auto [status, head] = entries_.read(account);
    if (status != VaultStatus::Found) {
        return {status};
    }
    if (head.starts_with(WHOLE)) {
        return {VaultStatus::Found, head.substr(1)};
    }
    const std::size_t count = piece_count(head);
    VaultEntry joined{count > 0 ? VaultStatus::Found : VaultStatus::Failed};
    for (std::size_t index = 0; index < count; ++index) {
        const VaultEntry piece = entries_.read(piece_name(account, head.front(), index));
        // One missing piece fails the whole read, as a shortened secret would pass for a real one.
        if (piece.status != VaultStatus::Found) {
            return {VaultStatus::Failed};
        }
        joined.secret += piece.secret;
    }
    return joined;
}

bool SplitVault::write(std::string_view account, std::string_view secret)
{
    const auto [status, head] = entries_.read(account);
    if (status == VaultStatus::Failed) {
        return false;
    }
    // Any head but one of the first bank, even the empty head of an absent entry, leaves the first
    // bank free. After `b2` the pieces go to `a`, and after `a3` to `b`.
    const bool first_in_use = head.starts_with(FIRST_BANK);
    const char former_bank = first_in_use ? FIRST_BANK : SECOND_BANK;
    const char free_bank = first_in_use ? SECOND_BANK : FIRST_BANK;

    clear_bank(account, free_bank); // of what an interrupted write may have left
    // The mark takes one byte of the head, hence the strict comparison: with a limit of 2560, a
    // secret of 2559 bytes fits whole and one of 2560 goes to the bank.
    const bool written = secret.size() < entry_limit_ ? entries_.write(account, WHOLE + std::string(secret))
                                                      : write_pieces(account, free_bank, secret);
    // After a success nothing refers to the former bank any more; after a failure the old head
    // still does, so the new pieces go instead.
    clear_bank(account, written ? former_bank : free_bank);
    return written;
}

bool SplitVault::remove(std::string_view account)
{
    // With the head gone first, an interruption leaves an absent entry, not a head whose pieces
    // are missing.
    if (!entries_.remove(account)) {
        return false;
    }
    clear_bank(account, FIRST_BANK);
    clear_bank(account, SECOND_BANK);
    return true;
}

bool SplitVault::write_pieces(std::string_view account, char bank, std::string_view secret)
{
    std::size_t count = 0;
    // With a limit of 2560, a secret of 6000 bytes becomes pieces of 2560, 2560 and 880 bytes.
    for (std::size_t start = 0; start < secret.size(); start += entry_limit_) {
        if (!entries_.write(piece_name(account, bank, count++), secret.substr(start, entry_limit_))) {
            return false;
        }
    }
    // This one write switches from the old secret to the new; for three pieces in the first bank
    // the head is `a3`.
    return entries_.write(account, bank + std::to_string(count));
}

void SplitVault::clear_bank(std::string_view account, char bank)
{
    std::size_t count = 0;
    // Counted by probing, since leftovers have no head to state their number. The count ends at
    // the first piece that cannot be read.
    while (entries_.read(piece_name(account, bank, count)).status == VaultStatus::Found) {
        ++count;
    }
    // From the last to the first, so that the next call still finds whatever this one leaves.
    while (count > 0 && entries_.remove(piece_name(account, bank, count - 1))) {
        --count;
    }
}

} // namespace vesko::platform
