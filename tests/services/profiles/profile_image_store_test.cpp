/*
 * Checks how ProfileImageStore turns a chosen picture into a slot's round PNG avatar, what it
 * refuses and how it treats pictures left from an earlier form. Saving writes the new avatar next
 * to an older file of the slot and leaves that file alone; remove_earlier is a separate, later
 * step. The tests draw their sources with Qt in a temporary folder and read back the pixels or
 * bytes of the result.
 */
#include "testing/temp_dir.h"

#include "vesko_play/services/profiles/profile_image_store.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"

#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

QImage load(const fs::path& path)
{
    return QImage(path.c_str());
}

class ProfileImageStoreTest : public testing::Test {
protected:
    /// Red, but for a green centred square.
    fs::path photo(const char* name, QSize size, const char* format) const
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(Qt::red);
        const int side = std::min(size.width(), size.height());
        // The square is as wide as the shorter side: in an 800 by 600 picture it spans x from 100
        // to 700 over the full height. Red in the result therefore means that the cut was off
        // centre or too wide.
        QPainter(&image).fillRect((size.width() - side) / 2, (size.height() - side) / 2, side, side,
                                  Qt::green);
        // The format is given separately from the name, so a test can write PNG data into a file
        // called .jpeg.
        EXPECT_TRUE(image.save((folder / name).c_str(), format));
        return folder / name;
    }

    TempDir folder;
    ProfileImageStore store{folder / "avatars"};
};

TEST_F(ProfileImageStoreTest, CutsACircleFromTheMiddleAndNeverEnlarges)
{
    // The second number is the expected side: the shorter side of the source, but at most 512. The
    // 200 pixel picture stays at 200, and the largest shows that a source of 48 million pixels is
    // still accepted.
    const std::pair<fs::path, int> cases[] = {{photo("wide.png", {800, 600}, "PNG"), 512},
                                              {photo("tall.JPEG", {200, 400}, "JPEG"), 200},
                                              {photo("48-megapixels.jpeg", {8000, 6000}, "JPEG"), 512}};
    for (const auto& [source, side] : cases) {
        SCOPED_TRACE(source);
        const fs::path saved = store.save("profile-2", source);

        const QImage picture = load(saved);
        // The avatar is a PNG named after the slot, whatever the type of the source.
        EXPECT_EQ(saved, folder / "avatars/profile-2.png");
        ASSERT_EQ(picture.size(), QSize(side, side));
        EXPECT_TRUE(ProfileImageStore::is_circular_avatar(saved));
        // Four points just inside the rim, each 4 pixels from the border, so `side - 5` mirrors 4.
        // They must be opaque and green; the colour has some leeway because JPEG and scaling alter
        // it slightly.
        for (const QPoint edge : {QPoint(4, side / 2), QPoint(side / 2, 4), QPoint(side - 5, side / 2),
                                  QPoint(side / 2, side - 5)}) {
            EXPECT_GT(picture.pixelColor(edge).green(), 200);
            EXPECT_EQ(picture.pixelColor(edge).alpha(), 255);
        }
    }
}

TEST_F(ProfileImageStoreTest, TurnsACamerasPhotoUpright)
{
    QImage sideways(100, 100, QImage::Format_RGB888);
    sideways.fill(Qt::red);
    // The left half is green. A quarter turn clockwise brings it to the top, so the point (70, 20)
    // checked below is green after the turn and would be red without it.
    QPainter(&sideways).fillRect(0, 0, 50, 100, Qt::green);
    ASSERT_TRUE(sideways.save((folder / "phone.jpeg").c_str(), "JPEG"));
    using namespace std::string_view_literals;
    constexpr auto turn_clockwise =
        "\xFF\xE1\0\x22"
        "Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"sv;

    // The block goes in at offset 2, right after the two bytes that open a JPEG file and before
    // its other segments.
    const QImage picture =
        load(store.save_bytes("profile-1", files::read(folder / "phone.jpeg").insert(2, turn_clockwise)));

    EXPECT_GT(picture.pixelColor(70, 20).green(), 200);
}

TEST_F(ProfileImageStoreTest, RefusesWhatIsNoPictureAndKeepsTheFormerOne)
{
    const fs::path saved = store.save("profile-1", photo("good.png", {40, 40}, "PNG"));
    const std::string before = files::read(saved);
    // The first 20 bytes of a good PNG: enough to be recognised as one, too few to be read.
    files::write_atomically(folder / "cut.png", before.substr(0, 20));

    // Each case has one thing wrong, so the message shows which check caught it. The first has a
    // good picture and a bad slot name, and the second is a real JPEG whose .jpg ending is not
    // accepted. A missing file gets the same message as a wrong ending, while wrong content and a
    // broken file have their own.
    const std::tuple<const char*, fs::path, const char*> cases[] = {
        {"../profile-1", saved, "Perfil inválido."},
        {"profile-1", photo("short.jpg", {40, 40}, "JPEG"), "Escolha uma imagem .jpeg ou .png válida."},
        {"profile-1", folder / "absent.png", "Escolha uma imagem .jpeg ou .png válida."},
        {"profile-1", photo("png.jpeg", {40, 40}, "PNG"),
         "O arquivo escolhido não contém uma imagem válida."},
        {"profile-1", folder / "cut.png", "Não foi possível ler a imagem escolhida."}};
    for (const auto& entry : cases) {
        EXPECT_THAT([&] { store.save(std::get<0>(entry), std::get<1>(entry)); },
                    testing::ThrowsMessage<ProfileImageError>(testing::StrEq(std::get<2>(entry))));
    }
    // After five refusals the former avatar is unchanged to the byte, so nothing may be written
    // before the new picture is ready.
    EXPECT_EQ(files::read(saved), before);
}

TEST_F(ProfileImageStoreTest, UpgradesAnEarlierSquarePictureAndRemovesItOnlyWhenTold)
{
    fs::create_directory(folder / "avatars");
    const fs::path earlier = photo("avatars/profile-1.jpeg", {40, 40}, "JPEG");
    EXPECT_FALSE(ProfileImageStore::is_circular_avatar(earlier));

    // The source lies in the store's own folder and belongs to the same slot, so save must not
    // delete or overwrite it on the way.
    EXPECT_TRUE(ProfileImageStore::is_circular_avatar(store.save("profile-1", earlier)));
    EXPECT_TRUE(fs::exists(earlier)) << "the slot's record may still name it";
    store.remove_earlier("profile-1");
    EXPECT_FALSE(fs::exists(earlier));
    // Removes the PNG that save made; with the earlier file gone too, the folder is empty.
    EXPECT_TRUE(store.remove("profile-1"));
    EXPECT_TRUE(fs::is_empty(folder / "avatars"));
}

TEST_F(ProfileImageStoreTest, AnEarlierPictureThatCannotBeRemovedLeavesTheSaveDoneAndIsLogged)
{
    fs::create_directories(folder
                           / "avatars/profile-1.jpeg/preso"); // no removal takes a folder that holds one
    attach_log_file("vesko_play.services.profile_image_store", {.path = folder / "log"});

    const fs::path saved = store.save("profile-1", photo("new.png", {40, 40}, "PNG"));
    // Cannot succeed here, and must not throw: the avatar is already saved, so the leftover is
    // worth a log line and no more. The test fails on an exception.
    store.remove_earlier("profile-1");

    // Detached before the log is read, and while the temporary folder that holds it still exists.
    detach_log_file("vesko_play.services.profile_image_store");
    EXPECT_EQ(saved, folder / "avatars/profile-1.png");
    EXPECT_TRUE(ProfileImageStore::is_circular_avatar(saved));
    EXPECT_THAT(files::read(folder / "log"), testing::HasSubstr("profile-1.jpeg"));
}

} // namespace
} // namespace vesko::test
