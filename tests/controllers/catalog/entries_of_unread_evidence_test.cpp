#include "controllers/rig/catalog_rig.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vesko::test {
namespace {

/// Films numbered by place, told apart by their covers and times added. A film's cover names it.
XtreamCatalog by_place(const std::vector<std::string>& covers)
{
    XtreamCatalog catalog;
    int place = 0;
    for (const std::string& cover : covers) {
        catalog.add_movie(++place, "Gama (2010)", "Drama",
                          {{"stream_id", nullptr},
                           {"stream_icon", cover},
                           {"added", cover.ends_with("1.jpg") ? "1700000001" : "1700000002"}});
    }
    return catalog;
}

const std::string FIRST = "http://img.test/gama-1.jpg";
const std::string SECOND = "http://img.test/gama-2.jpg";

/// What an entry was saved for cannot always be read or written; a title that it was not saved for never
/// shows it, and one whose identifier is its own still does.
class EntriesOfUnreadEvidence : public testing::Test, public CatalogRig {
protected:
    QVariantMap with_cover(const std::string& cover) const
    {
        for (const QVariant& entry : list("filmes")) {
            if (entry.toMap().value("logoUrl").toString().toStdString() == cover) {
                return entry.toMap();
            }
        }
        return {};
    }

    bool favourite_on(const QVariantMap& film) const
    {
        return std::ranges::any_of(list("favoritos"),
                                   [&](const QVariant& card) { return card.toMap()["id"] == film["id"]; });
    }

    /// A directory at the evidence's path, which SQLite cannot open; `mend_evidence` puts the file back.
    void spoil_evidence()
    {
        std::filesystem::rename(folder / EntryEvidenceStore::FILE_NAME, folder / "set-aside");
        std::filesystem::create_directory(folder / EntryEvidenceStore::FILE_NAME);
    }
    void mend_evidence()
    {
        std::filesystem::remove(folder / EntryEvidenceStore::FILE_NAME);
        std::filesystem::rename(folder / "set-aside", folder / EntryEvidenceStore::FILE_NAME);
    }
};

// A stream id is the film's own: evidence that cannot be read hides nothing that the key names, and writes
// nothing over what is recorded, which places the entry again once it can be read.
TEST_F(EntriesOfUnreadEvidence, AFilmOfItsOwnStreamIdKeepsItsEntriesWhileTheirEvidenceCannotBeRead)
{
    open(XtreamCatalog().add_movie(7, "Farol (2019)", "Drama"));
    watch(card("filmes", 7), 40);
    controller->salvar_favoritos({card("filmes", 7)});
    controller->finish_queued_writes();
    ASSERT_EQ(evidence_store.load_source(fingerprint).size(), 2U);

    spoil_evidence();
    restart();
    open();
    settle();
    EXPECT_EQ(card("filmes", 7)["progress"], 0.4);
    EXPECT_TRUE(favourite_on(card("filmes", 7)));

    controller->finish_queued_writes();
    mend_evidence();
    EXPECT_EQ(evidence_store.load_source(fingerprint).size(), 2U) << "nothing was set aside or erased";
    EXPECT_FALSE(evidence_store.load_source(fingerprint).begin()->second.unknown);
}

// The favourite of a film that left is kept under the key that another film now holds. Hearting that one
// while what the key was saved for cannot be set aside must not let the old record stand for the new
// favourite: the save is refused, and said so.
TEST_F(EntriesOfUnreadEvidence, AFavouriteSavedWhereItsKeysEvidenceCannotBeSetAsideIsRefused)
{
    open(by_place({FIRST}));
    controller->salvar_favoritos({with_cover(FIRST)});
    controller->finish_queued_writes();
    provider.serve(by_place({SECOND}));
    refresh();
    settle();
    ASSERT_FALSE(favourite_on(with_cover(SECOND)));

    spoil_evidence();
    QSignalSpy told(controller.get(), &CatalogController::bibliotecaNaoSalva);
    controller->salvar_favoritos({with_cover(SECOND)});
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front().front().toString(), "Não foi possível salvar os favoritos. Tente novamente.");

    restart();
    mend_evidence();
    open(by_place({SECOND, FIRST}));
    settle();
    EXPECT_FALSE(favourite_on(with_cover(SECOND))) << "it was never saved";
    EXPECT_TRUE(favourite_on(with_cover(FIRST))) << "and the first film's stays its own";
}

} // namespace
} // namespace vesko::test
