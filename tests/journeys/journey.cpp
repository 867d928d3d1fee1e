/*
 * Brings up a fresh machine for each journey, drives the app through steps that the tests share,
 * and judges afterwards what it left behind. SetUp prepares the provider and the account first,
 * then the folders, the standard error copy and the log, and starts the app last. TearDown goes
 * the other way and then searches the log and everything under `home`. The steps in between act
 * through `app` and wait for what the window shows before they return, so that a test can go
 * straight on.
 */
#include "journeys/journey.h"

#include "fakes/media_library.h"

#include "vesko_play/startup.h"
#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/text.h"

#include <QBuffer>
#include <QRegularExpression>

namespace vesko::test {
namespace {

/// Parts of the window that only the video paints: clear of the spinner and of the controls.
constexpr QRect PICTURE_AREA(0, 140, 380, 220);
// Lies inside PICTURE_AREA, so the pixel that is tested belongs to the part that is compared.
constexpr QPoint RED_BAR(75, 250);

// One image for whatever is asked. Its dark cyan has no red in it, so shows_test_pattern cannot
// take a cover for the video.
Reply cover(const Request& /*request*/)
{
    QImage image(200, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer jpeg;
    image.save(&jpeg, "JPEG");
    return Reply::content(jpeg.data().toStdString(), "image/jpeg");
}

bool shows_test_pattern(const QImage& window)
{
    // Ranges rather than one exact red, since encoding and scaling shift colours: (230, 20, 15)
    // passes, while the covers' (0, 128, 128) does not.
    const QColor bar = window.pixelColor(RED_BAR);
    return bar.red() > 200 && bar.green() < 60 && bar.blue() < 60;
}

} // namespace

void Journey::SetUp()
{
    provider.serve(
        sample_catalog().add_channel(304, "Rede Litoral", "Abertos", {{"container_extension", "m3u8"}}));
    provider.serve_others(cover);
    serve_media(provider, {.clip_length = CLIP_LENGTH});
    // The answer is dropped: only the encoding that the request sets off is wanted, before the
    // player asks for the same film.
    download("movie", "101.mp4");
    accounts.put_account({.email = ACCOUNT_EMAIL,
                          .password = ACCOUNT_PASSWORD,
                          .playlist = {{"type", "xtream"},
                                       {"server", provider.url()},
                                       {"username", XtreamServer::USERNAME},
                                       {"password", XtreamServer::PASSWORD}}});

    files::create_private_folder(folders.data);
    files::create_private_folder(folders.cache);
    // The copy begins before logging is configured and lies under `home`, so what the log prints
    // there is searched for secrets too.
    standard_error_.emplace(home / "standard-error.txt");
    log_ = configure_application_logging(default_log_path(folders.data));
    route_qt_messages();
    // Last, so that the messages of the start already reach the log.
    app.start();
}

void Journey::TearDown()
{
    // The app must have stopped writing before the log is detached and the copy ended; only then
    // are the files complete enough to be judged.
    app.quit();
    qInstallMessageHandler(nullptr);
    detach_log_file(APP_LOGGER_NAME);
    standard_error_.reset();
    expect_no_warning();
    expect_no_secret();
}

std::string Journey::download(std::string_view kind, std::string_view file) const
{
    // Nothing may arrive while the clip is being encoded, hence the long idle timeout.
    return HttpClient()
        .send({.url = provider.stream_url(kind, file), .idle_timeout = std::chrono::minutes(2)})
        .body;
}

void Journey::create_profile(int slot, const QString& name)
{
    app.click(QStringLiteral("profile:profile-%1").arg(slot));
    app.fill("profileNameField", name);
    app.fill("serverField", QString::fromStdString(provider.url()));
    app.fill("usernameField", XtreamServer::USERNAME);
    app.fill("passwordField", XtreamServer::PASSWORD);
    app.click("submitButton");
    app.await("homePage");
}

void Journey::create_playlist_profile()
{
    app.click("profile:profile-1");
    app.fill("profileNameField", "Lista M3U");
    app.click("m3uChip");
    app.fill("originField", QString::fromStdString(provider.playlist_url()));
    app.click("submitButton");
    app.await("homePage");
}

void Journey::open_profile()
{
    // Waits for the name that create_profile gives by default, so it suits only a profile called
    // that in slot 1, not the one of create_playlist_profile.
    app.await_text("profile:profile-1", "Ana");
    app.click("profile:profile-1");
    app.await("homePage");
}

void Journey::watch_a_moment()
{
    app.await_that("the video to start", [this] { return app.playback("started").toBool(); });
    // `start` is read once, when the lambda is made, and so after playback has started. Any change
    // counts.
    app.await_that("the position to move", [this, start = position()] { return position() != start; });
    QImage first;
    app.await_that("the picture to move", [&] {
        const QImage window = app.screenshot();
        if (!shows_test_pattern(window)) {
            return false;
        }
        // The first picture is kept only once the test pattern shows. In that same round it is
        // compared with itself, so at least one more round is needed.
        if (first.isNull()) {
            first = window.copy(PICTURE_AREA);
        }
        return window.copy(PICTURE_AREA) != first;
    });
}

void Journey::play(const QString& path, double start)
{
    // Taken before the click, so that loading counts as well. With a start of 20 and 3.5 seconds
    // taken, the position must lie between 20 and 24.5; the extra second allows for rounding and
    // for the later reading.
    const auto before = std::chrono::steady_clock::now();
    app.click(path);
    watch_a_moment();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - before;
    EXPECT_GE(position(), start) << "after a click on " << path.toStdString();
    EXPECT_LE(position(), start + taken.count() + 1) << "after a click on " << path.toStdString();
}

void Journey::expect_no_warning() const
{
    // Qt's other warnings depend on the machine and on timing, as when a row is emptied while it builds a
    // card.
    const QRegularExpression warning(
        R"( (WARNING|ERROR) vesko_play\.qt .*(\.qml|QML|<Unknown File>)| CRITICAL )");
    const QString log = QString::fromStdString(files::read(log_));
    EXPECT_THAT(log.split('\n').filter(warning), testing::IsEmpty());
}

void Journey::expect_no_secret()
{
    // No encoding changes the letters and digits that come first, so these find the password in every form.
    const std::string password = XtreamServer::PASSWORD;
    // With "abc+d" this searches for "abc"; without a plus sign find() gives npos and the whole
    // password is used. A password that began with the plus sign would leave an empty secret,
    // which every content holds.
    secrets.push_back(password.substr(0, password.find('+')));
    secrets.emplace_back(ACCOUNT_PASSWORD);
    for (const Request& request : accounts.http().requests()) {
        if (const std::string bearer = request.header("Authorization"); !bearer.empty()) {
            // "Bearer abc" gives "abc". Without a space, npos + 1 wraps to 0 and the whole header
            // counts as the secret.
            secrets.push_back(bearer.substr(bearer.find(' ') + 1));
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        // Folders come up in the walk as well and count as empty.
        std::string content = entry.is_regular_file() ? files::read(entry.path()) : "";
        std::erase(content, '\0'); // Qt stores text as UTF-16
        for (const std::string& secret : secrets) {
            EXPECT_FALSE(text::contains(content, secret)) << entry.path() << " holds " << secret;
        }
    }
}

} // namespace vesko::test
