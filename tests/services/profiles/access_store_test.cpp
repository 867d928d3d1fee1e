/*
 * Runs AccessStore against an in-memory vault and checks the stored JSON text, what a second store
 * reads back from it, and how PIN checks answer. The fixture owns one vault and one store. Tests
 * that build a further AccessStore on the same vault play a restart or another account, so what
 * that store sees has come through the vault. The vault's fail_reads and fail_writes switches make
 * it refuse, and entries() exposes the raw text, so a test can compare what a call reported with
 * what was really kept.
 */
#include "fakes/memory_vault.h"
#include "testing/isolation.h"

#include "vesko_play/services/profiles/access_store.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/json.h"

#include <gmock/gmock.h>

#include <thread>

namespace vesko::test {
namespace {

// Spelled out here and not taken from the store, so that a changed key fails these tests: slots
// already saved under the old key would no longer be found.
constexpr const char* DEVICE_ENTRY = "perfis-de-listas-v1";
// Holds the access saved without a slot, by save_xtream for instance, until the device's first
// slot takes it over.
constexpr const char* QUICK_ENTRY = "ultimo-acesso";

class AccessStoreTest : public testing::Test {
protected:
    // Replaces the whole device entry with a single raw record for profile-1. It goes past the
    // store's own methods, so a test can plant fields that those methods would not write.
    void store_first_slot(const Json& record)
    {
        vault.write(DEVICE_ENTRY,
                    dump_json(Json::object({{"profiles", Json::object({{"profile-1", record}})}})));
    }

    // Must stay declared before the store: members are initialised in this order, and the store is
    // built over the vault.
    MemoryVault vault;
    AccessStore store{vault};
};

TEST_F(AccessStoreTest, WritesTheSetInItsStoredFormAndDropsWhatIsNoSlot)
{
    // Four oddities in one entry: a version other than 1, a slot with an unknown field, a key that
    // names no slot, and a slot whose value is no object. One save of another slot must rewrite
    // them together.
    vault.write(DEVICE_ENTRY,
                R"({"version":7,"profiles":{"profile-2":{"future":1},"other":{},"profile-3":"x"}})");

    ASSERT_TRUE(store.save_m3u_profile("profile-4", " Família \t Silva ", "http://x/l.m3u"));

    // The text is compared byte for byte. The unknown field of profile-2 survives, "other" and the
    // string under profile-3 are gone, and the version is 1 again. Runs of blanks in the name
    // shrink to one space and its ends are trimmed, so " Família \t Silva " is stored as "Família
    // Silva", with the accent unescaped.
    EXPECT_EQ(vault.entries().at(DEVICE_ENTRY),
              R"({"version": 1, "profiles": {"profile-2": {"future": 1}, )"
              R"("profile-4": {"name": "Família Silva", "type": "m3u", "origin": "http://x/l.m3u"}}})");
    EXPECT_FALSE(store.save_m3u_profile("profile-7", "A", "http://x/l.m3u"));
}

TEST_F(AccessStoreTest, CutsNamesByCharactersAndFallsBackToTheSlotsOwn)
{
    // 31 letters and "ç" make 32 characters but 33 bytes in UTF-8. A cut at 32 bytes would split
    // the "ç", so the limit has to count characters.
    store.save_profile_edit("profile-1", std::string(31, 'a') + "çãozinho", std::nullopt);
    // Nothing is left of this name after trimming, so the slot shows its own, "Perfil 5", just as
    // the untouched sixth slot does. Passing nullopt as access edits the name alone, which leaves
    // a slot unconfigured.
    store.save_profile_edit("profile-5", " \n ", std::nullopt);

    const auto profiles = store.list_profiles();
    EXPECT_EQ(profiles.at(0).name, std::string(31, 'a') + "ç");
    EXPECT_FALSE(profiles.at(0).configured);
    EXPECT_EQ(profiles.at(4).name, "Perfil 5");
    EXPECT_EQ(profiles.at(5).name, "Perfil 6");
}

TEST_F(AccessStoreTest, SavingAnotherListKeepsPicturePinAndDateAcrossARestart)
{
    store.save_m3u_profile("profile-1", "Ana", "http://x/l.m3u");
    store.save_profile_avatar("profile-1", "/fotos/ana.png", "nova");
    store.set_adult_pin("profile-1", "4821");
    store.save_profile_list_update("profile-1", 1700);
    // Changes the kind of access on a filled slot. The access fields are replaced, while picture,
    // mascot, PIN and list date must be carried over. Unlike a name, the password keeps its outer
    // blanks.
    store.save_xtream_profile("profile-1", "Ana", "http://tv", "ana", " senha ");

    AccessStore restarted(vault);
    const ProfileRecord profile = restarted.load_profile("profile-1");
    EXPECT_EQ(profile.access(), ProviderAccess::xtream("http://tv", "ana", " senha "));
    EXPECT_EQ(profile.avatar_path(), "/fotos/ana.png");
    EXPECT_EQ(profile.mascot_id(), "nova");
    EXPECT_EQ(profile.last_list_update_at(), 1700);
    EXPECT_TRUE(restarted.verify_adult_pin("profile-1", "4821"));
    EXPECT_FALSE(restarted.verify_adult_pin("profile-1", "0000"));
    // The PIN may not appear as a JSON string in the stored text; verify_adult_pin works from a
    // salted hash.
    EXPECT_THAT(vault.entries().at(DEVICE_ENTRY), testing::Not(testing::HasSubstr("\"4821\"")));
}

TEST_F(AccessStoreTest, AnEditForgetsTheListDateOnlyWhenTheAccessChanges)
{
    // An empty slot has no list, so there is nothing to date and the call is refused.
    EXPECT_FALSE(store.save_profile_list_update("profile-1", 1700));
    store.save_xtream_profile("profile-1", "Ana", "http://tv", "ana", "senha");
    store.save_profile_list_update("profile-1", 1700);

    // Same address, user and password, new name: the access counts as unchanged and the date 1700
    // stays.
    store.save_profile_edit("profile-1", "Bia", ProviderAccess::xtream("http://tv", "ana", "senha"));
    EXPECT_EQ(store.load_profile("profile-1").last_list_update_at(), 1700);

    store.save_profile_edit("profile-1", "Bia", ProviderAccess::account());
    Json account_slot = store.load_profile("profile-1").fields;
    // The id is new for each library, so its form is checked by itself and it is then erased; the
    // rest can be compared as exact text. That text has no date field left, which shows that the
    // change of access dropped it.
    const std::string library_id = account_slot["libraryId"];
    EXPECT_TRUE(crypto::is_canonical_uuid(library_id)) << library_id;
    account_slot.erase("libraryId");
    EXPECT_EQ(dump_json(account_slot), R"({"name":"Bia","type":"account"})");
}

TEST_F(AccessStoreTest, EachAccountProfileMadeInASlotGetsALibraryOfItsOwn)
{
    store.save_profile_edit("profile-1", "Ana", ProviderAccess::account());
    const std::string ana = store.load_profile("profile-1").library_id();
    // Renaming an account profile must not give it a new library, or its contents would be
    // separated from it.
    store.save_profile_edit("profile-1", "Ana Maria", ProviderAccess::account());
    EXPECT_EQ(store.load_profile("profile-1").library_id(), ana);

    // Clearing ends the profile. The next one made in the same slot is someone else's and may not
    // inherit the former library.
    store.clear_profile("profile-1");
    store.save_profile_edit("profile-1", "Novo", ProviderAccess::account());
    const std::string novo = store.load_profile("profile-1").library_id();
    EXPECT_FALSE(novo.empty());
    EXPECT_NE(novo, ana);

    // Leaving the account type drops the id, and coming back makes a new one instead of restoring
    // the old.
    store.save_profile_edit("profile-1", "Novo", ProviderAccess::m3u("http://x/a.m3u"));
    EXPECT_EQ(store.load_profile("profile-1").library_id(), "");
    store.save_profile_edit("profile-1", "Novo", ProviderAccess::account());
    EXPECT_NE(store.load_profile("profile-1").library_id(), novo);
}

TEST_F(AccessStoreTest, AVaultThatCannotBeReadRefusesEditsAndLosesNothing)
{
    AccessStore(vault).save_m3u_profile("profile-2", "Bia", "http://x/b.m3u");
    store.save_m3u("http://x/quick.m3u");
    const auto before = vault.entries();

    // An edit rewrites the entry that holds the slots together. If an unreadable entry were taken
    // for an empty one, saving profile-1 would erase profile-2, so edits are refused until reading
    // works again. Listing still answers, with the slots shown as not configured.
    vault.fail_reads = true;
    EXPECT_FALSE(store.list_profiles().at(1).configured);
    EXPECT_FALSE(store.save_m3u_profile("profile-1", "Ana", "http://x/a.m3u"));
    EXPECT_FALSE(store.clear_profile("profile-3"));
    EXPECT_EQ(vault.entries(), before);

    vault.fail_reads = false;
    EXPECT_TRUE(store.save_m3u_profile("profile-1", "Ana", "http://x/a.m3u"));
    EXPECT_EQ(AccessStore(vault).load_profile("profile-2").name(), "Bia");
}

TEST_F(AccessStoreTest, ARefusedWriteIsReportedAndChangesNothing)
{
    store.save_m3u_profile("profile-1", "Ana", "http://x/a.m3u");
    const Json before = store.load_profile("profile-1").fields;

    vault.fail_writes = true;
    EXPECT_FALSE(store.save_xtream_profile("profile-1", "Bia", "http://tv", "bia", "senha"));
    EXPECT_FALSE(store.save_profile_avatar("profile-1", "/foto.png"));
    EXPECT_FALSE(store.clear_profile("profile-1"));
    EXPECT_FALSE(store.save_xtream("http://tv", "bia", "senha"));
    EXPECT_FALSE(store.save_m3u("http://x/b.m3u"));
    // The same store is asked again, so a refused change may not linger in its memory either.
    EXPECT_EQ(store.load_profile("profile-1").fields, before);
}

TEST_F(AccessStoreTest, TheQuickAccessBecomesTheDevicesFirstSlotOnceItIsSafelyStored)
{
    store.save_xtream("http://tv", "ana", "senha");
    // The quick access belongs to the device; a store opened for an account does not take it over.
    EXPECT_TRUE(AccessStore(vault, "42").load_profile("profile-1").empty());

    // With writes refused the first slot already shows the quick access, but its old entry must
    // remain, since that is still the one stored copy. It goes away once the slot has been
    // written.
    vault.fail_writes = true;
    EXPECT_EQ(AccessStore(vault).load_profile("profile-1").name(), "Meu perfil");
    EXPECT_TRUE(vault.entries().contains(QUICK_ENTRY));

    vault.fail_writes = false;
    EXPECT_EQ(store.load_profile("profile-1").access().password, "senha");
    EXPECT_FALSE(vault.entries().contains(QUICK_ENTRY));
    EXPECT_EQ(AccessStore(vault).load().name(), "Meu perfil");
}

TEST_F(AccessStoreTest, EachAccountHasSlotsOfItsOwn)
{
    AccessStore(vault, "42").save_profile_edit("profile-1", "Ana", ProviderAccess::account());

    // The key carries the SHA-256 of the account id, not the id itself.
    EXPECT_TRUE(vault.entries().contains("perfis-conta-v1-" + crypto::sha256_hex("42")));
    EXPECT_EQ(AccessStore(vault, "42").load_profile("profile-1").name(), "Ana");
    EXPECT_TRUE(AccessStore(vault, "43").load_profile("profile-1").empty());
    EXPECT_TRUE(store.load_profile("profile-1").empty());
}

TEST_F(AccessStoreTest, EditsFromSeveralThreadsAllArrive)
{
    {
        // The inner block ends the vector, and a jthread joins when destroyed, so the saves have
        // finished before the check below.
        std::vector<std::jthread> editors;
        for (const ProfileSummary& slot : store.list_profiles()) {
            // The id is captured by copy because the list it comes from dies with the loop, while
            // the thread may still be running. The threads rewrite the same entry, so a save that
            // started from an outdated reading would wipe out another slot.
            editors.emplace_back([this, id = slot.id] { store.save_m3u_profile(id, id, "http://x/l.m3u"); });
        }
    }
    EXPECT_THAT(AccessStore(vault).list_profiles(),
                testing::Each(testing::Field(&ProfileSummary::configured, true)));
}

TEST_F(AccessStoreTest, TheDefaultPinOpensOnlyAConfiguredSlotWithoutItsOwn)
{
    const ScopedVariable setting("VESKO_DEFAULT_ADULT_PIN", "1357");
    // The fixture's store was built before the variable was set, so the test makes one of its own
    // afterwards.
    AccessStore configured(vault);
    EXPECT_FALSE(configured.verify_adult_pin("profile-1", "1357"));

    configured.save_m3u_profile("profile-1", "Ana", "http://x/a.m3u");
    EXPECT_TRUE(configured.verify_adult_pin("profile-1", "1357"));
    EXPECT_FALSE(configured.verify_adult_pin("profile-1", "0000"));

    // A PIN is exactly four ASCII digits: too short, too long, a letter, a trailing blank and
    // full-width digits are refused.
    for (const char* malformed : {"123", "12345", "12a4", "123 ", "１２３４"}) {
        EXPECT_FALSE(configured.set_adult_pin("profile-1", malformed)) << malformed;
    }
    configured.set_adult_pin("profile-1", "2468");
    EXPECT_TRUE(configured.has_adult_pin("profile-1"));
    configured.remove_adult_pin("profile-1");
    EXPECT_TRUE(configured.verify_adult_pin("profile-1", "1357"));
}

TEST_F(AccessStoreTest, AStoredIterationCountIsHonouredAndDamagedPinFieldsOpenToNothing)
{
    // The hash is made with 5 iterations, so it matches only if verification uses the stored count
    // and not one of its own.
    const Json sound = {{"type", "m3u"},
                        {"adultPinSalt", crypto::base64_encode("salt")},
                        {"adultPinHash", crypto::base64_encode(crypto::pbkdf2_sha256("0000", "salt", 5))},
                        {"adultPinIterations", 5}};
    store_first_slot(sound);
    EXPECT_TRUE(AccessStore(vault).verify_adult_pin("profile-1", "0000"));

    // Each pair spoils one field of the sound record. The last count would turn into 5 if it were
    // cut to 32 bits, and the PIN would then match; the range has to be checked before any
    // narrowing.
    const std::pair<const char*, Json> damages[] = {{"adultPinSalt", ""},
                                                    {"adultPinHash", nullptr},
                                                    {"adultPinSalt", "c2Fs dA=="},
                                                    {"adultPinIterations", -5},
                                                    {"adultPinIterations", "many"},
                                                    {"adultPinIterations", 2'000'000'000},
                                                    {"adultPinIterations", (1LL << 32) + 5}};
    for (const auto& [key, value] : damages) {
        // Starts again from the sound record each time, so a refusal is owed to this one field.
        Json damaged = sound;
        damaged[key] = value;
        store_first_slot(damaged);
        EXPECT_FALSE(AccessStore(vault).verify_adult_pin("profile-1", "0000")) << damaged;
    }
}

} // namespace
} // namespace vesko::test
