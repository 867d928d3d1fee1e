/*
 * Checks how a profile picture is packed into a small JPEG that names its mascot, and how
 * ProfileAvatarSync keeps that picture equal on several computers. Each sync compares three
 * things: the slot's picture, the server's version and what the local database remembers from the
 * last time. From these it uploads, returns an AvatarChange for the caller to apply, or does
 * nothing. An offered change counts as applied only after remember(), and mark_local_edit() must
 * come before the sync that is meant to win over a newer server photo.
 */
#include "fakes/account_server.h"
#include "fakes/memory_vault.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/services/profiles/profile_avatar_sync.h"
#include "vesko_play/services/profiles/profile_photo.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vesko::test {
namespace {

using namespace std::string_view_literals;

// Writes a picture of one colour; Qt picks the format from the file's extension. The default shape
// is not square, so encoding has to change it.
std::filesystem::path picture(const std::filesystem::path& file, Qt::GlobalColor colour,
                              QSize size = {120, 60})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    return file;
}

TEST(ProfilePhoto, APictureBecomesASmallSquareJpegThatNamesItsMascot)
{
    const TempDir folder;
    const auto file = picture(folder / "a.png", Qt::red);

    const std::string photo = decode_photo(encode_photo(file, "ember"));

    // The sv suffix keeps the literal's full length; as a plain C string it would end at the zero
    // byte.
    EXPECT_TRUE(photo.starts_with("\xFF\xD8\xFF\xFE\0\x14VESKO-MASCOT:ember\xFF"sv));
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(photo)).size(), QSize(96, 96));
    EXPECT_EQ(mascot_from_jpeg(photo), "ember");
    // "Ember" is not a built-in mascot, since capitals count, so the photo is the same as one
    // without a mascot.
    EXPECT_EQ(encode_photo(file, "Ember"), encode_photo(file));
    // The picture has few pixels but one side of 8193, so it is the side length that is limited.
    EXPECT_THROW(encode_photo(picture(folder / "wide.png", Qt::red, {8193, 1})), std::invalid_argument);
    EXPECT_THROW(encode_photo(folder / "missing.png"), std::invalid_argument);
}

TEST(ProfilePhoto, OnlyALeadingCommentWithABuiltInMascotCounts)
{
    EXPECT_EQ(mascot_from_jpeg("\xFF\xD8\xFF\xFE\x7F\xFFVESKO-MASCOT:nova"sv), "nova");
    // The third text has a blank after the name, and the name must match exactly.
    for (const std::string_view data :
         {"\xFF\xD8\xFF\xFE\0"sv, "\xFF\xD8\xFF\xFE\0\0VESKO-MASCOT:nova"sv,
          "\xFF\xD8\xFF\xFE\0\x14VESKO-MASCOT:nova "sv, "\xFF\xD8\xFF\xE0\0\x13VESKO-MASCOT:nova"sv}) {
        EXPECT_EQ(mascot_from_jpeg(data), std::nullopt);
    }
}

TEST(ProfilePhoto, AReceivedPhotoMustBeASmallSoundJpeg)
{
    const TempDir folder;
    const std::string sound = files::read(picture(folder / "a.jpeg", Qt::red));
    EXPECT_EQ(decode_photo(crypto::base64_encode(sound)), sound);

    // Refused in turn: nothing at all, a good JPEG padded past the size limit, a PNG, and a JPEG
    // that is 513 pixels wide.
    for (const std::string& photo : {std::string(), sound + std::string(MAX_PHOTO_BYTES, '\0'),
                                     files::read(picture(folder / "a.png", Qt::red)),
                                     files::read(picture(folder / "wide.jpeg", Qt::red, {513, 1}))}) {
        EXPECT_THROW(decode_photo(crypto::base64_encode(photo)), std::invalid_argument);
    }
    // A character outside the Base64 alphabet spoils the whole text; it is not skipped.
    EXPECT_THROW(decode_photo("*" + crypto::base64_encode(sound)), std::invalid_argument);
}

class ProfileAvatarSyncTest : public testing::Test {
protected:
    // Each call signs in anew and returns a transport of its own, so two sync objects can act as
    // two computers of one account.
    SyncTransport sign_in()
    {
        account.accept(account.login(ServerAccount().email, ServerAccount().password), false);
        return account.sync_transport();
    }
    // Reads `remote` at the time of the call, so a test relinks the slot by assigning to that
    // member.
    SlotPicture slot(std::filesystem::path path = {}, std::string mascot = {}) const
    {
        return {"42", "profile-1", remote, std::move(path), std::move(mascot)};
    }

    AccountServer server;
    HttpClient http;
    MemoryVault vault;
    AccountService account{server.api_url(), http, vault, {"device", "Sala"}};
    TempDir folder;
    std::string remote = server.add_profile("42", 0, "Ana");
    // Uses the server, the account and the folder, and `slot` uses the remote id, so these are
    // declared above it.
    ProfileAvatarSync here{folder / "here/sync.db", sign_in()};
    std::filesystem::path red = picture(folder / "red.png", Qt::red);
    std::filesystem::path blue = picture(folder / "blue.png", Qt::blue);
};

TEST_F(ProfileAvatarSyncTest, APictureIsUploadedOnceAndOfferedElsewhereUntilItIsRemembered)
{
    // A second database file plays the other computer. Its first sync finds no picture on either
    // side and has nothing to report.
    const ProfileAvatarSync there(folder / "there/sync.db", sign_in());
    EXPECT_EQ(there.sync(slot()), std::nullopt);
    EXPECT_EQ(here.sync(slot(red, "nova")), std::nullopt);
    EXPECT_EQ(here.sync(slot(red, "nova")), std::nullopt);

    // The third field tells which local picture the offer was made against: "none" for an empty
    // slot, otherwise the digest of its file, as in the last check of this test.
    const AvatarChange offered{"profile-1", 1,     "none", decode_photo(encode_photo(red, "nova")),
                               "nova",      remote};
    EXPECT_EQ(there.sync(slot()), offered);
    // The same offer comes again because sync does not assume that the caller could apply it.
    // remember() with version 1 and the digest of the local file stops it.
    EXPECT_EQ(there.sync(slot()), offered);
    there.remember("42", "profile-1", 1, *photo_digest(red));
    EXPECT_EQ(there.sync(slot(red, "nova")), std::nullopt);
    EXPECT_EQ(server.avatar(remote).version, 1);

    // The slot had an uploaded picture and now has none, which is a removal. It becomes version 2
    // and reaches the other side as a change with an empty image.
    here.sync(slot());
    EXPECT_EQ(there.sync(slot(red, "nova")),
              (AvatarChange{"profile-1", 2, *photo_digest(red), {}, {}, remote}));
}

TEST_F(ProfileAvatarSyncTest, OnlyAnExplicitEditWinsOverANewerServerPhoto)
{
    here.sync(slot(red));
    server.put_avatar(remote, encode_photo(red, "glow"));
    // Both sides have changed since the last sync: red became blue here, and the server moved to
    // version 2. Without an explicit edit the server's photo is offered.
    EXPECT_EQ(here.sync(slot(blue)).value().mascot, "glow");

    here.mark_local_edit(slot(blue));
    // The edit was recorded for blue. With red in the slot it neither uploads nor lets the
    // server's photo in, and the server stays at version 2. The next sync with blue uploads
    // version 3, and the one after that has nothing left to do.
    EXPECT_EQ(here.sync(slot(red)), std::nullopt) << "the edit is not of this picture";
    EXPECT_EQ(server.avatar(remote).version, 2);
    EXPECT_EQ(here.sync(slot(blue)), std::nullopt);
    EXPECT_EQ(here.sync(slot(blue)), std::nullopt);

    EXPECT_EQ(server.avatar(remote).version, 3);
    EXPECT_EQ(server.avatar(remote).image, encode_photo(blue));
    EXPECT_THROW(here.mark_local_edit(slot(folder / "missing.png")), std::invalid_argument);
}

TEST_F(ProfileAvatarSyncTest, AnEditMadeDuringAnUploadFollowsAtTheNextSync)
{
    here.mark_local_edit(slot(red));
    // Marks a new edit while the red upload is still under way. When that upload ends it may clear
    // the mark for red, but not the one for blue.
    server.intercept([&](const Request& request, const auto& serve) {
        if (request.method == "POST") {
            here.mark_local_edit(slot(blue));
        }
        return serve();
    });
    here.sync(slot(red));
    server.intercept({});
    // Makes the server newer again by removing its photo. Blue can win over that only if its mark
    // outlived the first upload.
    server.put_avatar(remote, nullptr);

    here.sync(slot(blue));

    EXPECT_EQ(server.avatar(remote).image, encode_photo(blue));
}

TEST_F(ProfileAvatarSyncTest, AMascotThatWasUploadedWithoutItsMarkerIsUploadedAgain)
{
    here.sync(slot(red));
    // The picture file is unchanged, so its digest alone would show nothing to do; the added
    // mascot has to cause an upload by itself.
    here.sync(slot(red, "nina"));

    EXPECT_EQ(server.avatar(remote).image, encode_photo(red, "nina"));
}

TEST_F(ProfileAvatarSyncTest, AFirstSyncThatFailedDoesNotTurnIntoTheRemovalOfThePicture)
{
    server.intercept([](const Request&, const auto&) { return Reply::empty(503); });
    // No state may be recorded by a sync that failed. Otherwise the next one, with an empty slot,
    // could take the missing picture for a removal and send it; version 0 shows that nothing was
    // sent.
    EXPECT_THROW(here.sync(slot()), CatalogConnectionError);
    server.intercept({});

    here.sync(slot());

    EXPECT_EQ(server.avatar(remote).version, 0);
}

TEST_F(ProfileAvatarSyncTest, ASlotLinkedToAnotherProfileStartsAfresh)
{
    here.sync(slot(red));
    remote = server.add_profile("42", 1, "Bia");
    server.put_avatar(remote, encode_photo(blue));
    // The first profile was also at version 1 after its upload. Had that state been carried over
    // to the new link, version 1 would look known and Bia's photo would not be offered.
    EXPECT_EQ(here.sync(slot(red)).value().version, 1);

    // The id holds characters with a meaning in a query, so it arrives as one value only when it
    // is escaped.
    remote = "a&b=c #";
    EXPECT_THROW(here.sync(slot(red)), CatalogConnectionError);
    EXPECT_EQ(server.http().requests().back().query, (url::Query{{"profileId", remote}}));
}

} // namespace
} // namespace vesko::test
