#include "vesko_play/controllers/login/access_record.h"
#include "vesko_play/support/crypto.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

TEST(AccessRecordTest, TheFingerprintThatKeysStoredLibrariesKeepsItsForm)
{
    AccessRecord access{.provider = ProviderAccess::xtream("http://tv", "ana", "senha")};
    EXPECT_EQ(profile_fingerprint(access), crypto::sha256_hex("xtream:http://tv|ana"));

    access.profile_id = "profile-2";
    access.set_account_list({.account = {.id = "42", .playlist_version = "7"},
                             .playlist = {.type = "m3u", .origin = "http://l"}});
    EXPECT_EQ(profile_fingerprint(access), crypto::sha256_hex("m3u:account:42:7|http://l|profile:profile-2"));
}

TEST(AccessRecordTest, OnlyHostAndPortOfAnAddressAreShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"HTTP://ana:s@nha@TV.Example:8080/get.php?password=x#y", "tv.example:8080"},
        {"https://[::1]:81/", "[::1]:81"},
        {"http://tv:0/", "tv"},
        {"http://tv:/", "tv"},
        {"http://tv:senha/", ""},
        {"http://tv:65536", ""},
        {"http://[::1/", ""},
        {"ftp://tv", ""},
        {"file:///listas/a.m3u", ""}};
    for (const auto& [address, shown] : cases) {
        EXPECT_EQ(safe_server(ProviderAccess::m3u(address)), shown) << address;
    }
}

} // namespace
} // namespace vesko::test
