/*
 * Checks the store that keeps, for entries of the library, evidence of which title each one meant.
 * Writes go in as a batch of recorded and erased keys under a source, and loading a source gives
 * back a map to compare whole. The tests cover the separation of sources and of stores within a
 * source, the secrecy of the file, and the difference between evidence that is absent, unreadable
 * or impossible to load. The unreadable case opens the same file with the key of another vault.
 */
#include "fakes/memory_vault.h"
#include "testing/temp_dir.h"

#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/sqlite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace vesko::test {
namespace {

using testing::IsEmpty;

class EvidenceStore : public testing::Test {
protected:
    // Only the name varies between calls. The other fields hold values, so that the comparisons of
    // whole records would notice one that is lost on the way. The password is part of the address
    // and of both paths in alike_at.
    static TitleEvidence evidence_of(const char* name)
    {
        return {.kind = ItemKind::Movie,
                .identifier = "m3u:0f",
                .place = true,
                .address = "http://tv.test/u/s3gr3do/7.mp4?token=1",
                .name = name,
                .year = 2014,
                .cover = "http://img.test/7.jpg",
                .added = "1700000000",
                .category = "Filmes",
                .episode = EpisodeEvidence{.identifier = "e7",
                                           .address = "http://tv.test/e",
                                           .season = 2,
                                           .number = 5,
                                           .name = "Piloto"},
                .shown = false,
                .namesake_listed = true,
                .alike_at = {"/u/s3gr3do/8.mp4", "/u/s3gr3do/9.mp4"}};
    }

    // The order of these members matters: the protection is opened on the vault, and the store
    // takes the file and the protection. They are destroyed in reverse.
    TempDir folder;
    MemoryVault vault;
    std::unique_ptr<platform::DataProtection> protection = platform::open_data_protection(vault);
    std::filesystem::path file = folder / EntryEvidenceStore::FILE_NAME;
    EntryEvidenceStore store{file, *protection};
};

TEST_F(EvidenceStore, WhatIsRecordedComesBackBySourceAndStoreAndGoesWhenErasedOrCleared)
{
    EvidenceWrites writes;
    writes.record(EvidenceKey::progress("movie:a"), evidence_of("Estrada Velha (2014)"));
    writes.record(EvidenceKey::favorite("Filme", "a"), evidence_of("Outro nome"));
    store.write("f", writes);
    // The same key goes under a second source with another name, so a mix-up between the sources
    // would show.
    store.write("g", {.recorded = {{EvidenceKey::progress("movie:a"), evidence_of("Da outra fonte")}}});

    EXPECT_EQ(store.load_source("f"),
              (EntryEvidence{{EvidenceKey::progress("movie:a"), evidence_of("Estrada Velha (2014)")},
                             {EvidenceKey::favorite("Filme", "a"), evidence_of("Outro nome")}}));
    // A batch with only an erased key removes that record and leaves the others of the source as
    // they were.
    store.write("f", {.erased = {EvidenceKey::progress("movie:a")}});
    EXPECT_EQ(store.load_source("f"),
              (EntryEvidence{{EvidenceKey::favorite("Filme", "a"), evidence_of("Outro nome")}}));
    store.clear_source("f");
    EXPECT_THAT(store.load_source("f"), IsEmpty());
    EXPECT_EQ(store.load_source("g").size(), 1U) << "another source keeps its own";
}

TEST_F(EvidenceStore, ClearingOneStoreOfASourceKeepsTheOthers)
{
    EvidenceWrites writes;
    writes.record(EvidenceKey::progress("movie:a"), evidence_of("Estrada Velha (2014)"));
    writes.record(EvidenceKey::favorite("Filme", "a"), evidence_of("Estrada Velha (2014)"));
    store.write("f", writes);
    store.write("g", writes);

    // Source "f" holds one record of each store and loses only the favourite. Source "g" received
    // the same batch and must still have both.
    store.clear_source("f", LibraryStore::Favorite);

    EXPECT_EQ(store.load_source("f"),
              (EntryEvidence{{EvidenceKey::progress("movie:a"), evidence_of("Estrada Velha (2014)")}}));
    EXPECT_EQ(store.load_source("g").size(), 2U);
}

// An episode's time added and picture, where its server gives them, tell it from another; a record written
// before they were kept says nothing of them, which is not the same as a server that gives none.
TEST_F(EvidenceStore, AnEpisodesTimeAddedAndPictureComeBackAsRecordedOrNotRecorded)
{
    // An empty text stands for a server that gives no value, and nullopt for a record that says
    // nothing of it. Merging the two in storage would fail this test. The episode can be changed
    // directly because evidence_of fills it in.
    const auto of_episode = [](std::optional<std::string> added, std::optional<std::string> picture) {
        TitleEvidence evidence = evidence_of("Maré Alta");
        evidence.episode->added = std::move(added);
        evidence.episode->picture = std::move(picture);
        return evidence;
    };
    const EntryEvidence recorded{
        {EvidenceKey::progress("episode:a:1"), of_episode("1700000100", "http://img.test/e1.jpg?t=1")},
        {EvidenceKey::progress("episode:a:2"), of_episode("", "")},
        {EvidenceKey::progress("episode:a:3"), of_episode(std::nullopt, std::nullopt)},
    };
    EvidenceWrites writes;
    for (const auto& [key, evidence] : recorded) {
        writes.record(key, evidence);
    }
    store.write("f", writes);
    EXPECT_EQ(store.load_source("f"), recorded);
}

TEST_F(EvidenceStore, TheFileHoldsNoAddressNoNameAndNoPassword)
{
    store.write("f", {.recorded = {{EvidenceKey::progress("movie:a"), evidence_of("Estrada Velha (2014)")}}});
    const std::string content = files::read(file);
    // These cover the password, both hosts and the title. Each would be found as plain text if its
    // field were stored unprotected.
    for (const char* secret : {"s3gr3do", "tv.test", "Estrada Velha", "img.test"}) {
        EXPECT_EQ(content.find(secret), std::string::npos) << secret;
    }
}

// What cannot be read is not what was never recorded: an entry without evidence is one of an earlier version,
// and would take the evidence of whatever title its key names now.
TEST_F(EvidenceStore, EvidenceThatCannotBeReadIsToldFromNone)
{
    // The second record is marked unknown when it is written, so it has nothing to decrypt and
    // reads the same with either key.
    store.write("f", {.recorded = {{EvidenceKey::progress("movie:a"), evidence_of("Estrada Velha (2014)")},
                                   {EvidenceKey::progress("movie:b"), {.unknown = true}}}});
    // Another user's key, as after the vault was lost.
    MemoryVault other_vault;
    const std::unique_ptr<platform::DataProtection> other = platform::open_data_protection(other_vault);
    // With the wrong key the load does not throw, and it does not drop the record either. The key
    // "movie:a" stays in the map, marked unknown, so a caller can tell it from an entry that has
    // no evidence.
    EXPECT_EQ(EntryEvidenceStore(file, *other).load_source("f"),
              (EntryEvidence{{EvidenceKey::progress("movie:a"), {.unknown = true}},
                             {EvidenceKey::progress("movie:b"), {.unknown = true}}}))
        << "a record set aside needs no key";
    // The load with the wrong key must not have written its "unknown" back, or the right key would
    // no longer find the evidence.
    EXPECT_EQ(store.load_source("f").at(EvidenceKey::progress("movie:a")),
              evidence_of("Estrada Velha (2014)"))
        << "and it stays, for the key that opens it";

    const std::filesystem::path aside = folder / "aside";
    std::filesystem::rename(file, aside);
    std::filesystem::create_directory(file); // a file that cannot be opened
    // When the file as a whole cannot be opened, an empty map would wrongly say that nothing was
    // recorded, so the load has to throw.
    EXPECT_THROW(static_cast<void>(store.load_source("f")), sqlite::DatabaseError);
}

} // namespace
} // namespace vesko::test
