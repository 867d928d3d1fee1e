/*
 * Turns a picture from disk or memory into a slot's round PNG. `save` checks the slot and the
 * file, then passes the bytes to `save_bytes`, which decodes, crops and encodes them in memory and
 * only then writes. A failure in an earlier step therefore leaves the former file untouched. Files
 * are named after their slot, so the methods that build such a name check the identifier first.
 */
#include "vesko_play/services/profiles/profile_image_store.h"

#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/text.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>

namespace vesko {
namespace {

namespace fs = std::filesystem;

constexpr Logger LOG("vesko_play.services.profile_image_store");

constexpr int MAX_SIDE = 512;
constexpr const char* UNREADABLE = "Não foi possível ler a imagem escolhida.";
constexpr const char* NOT_SAVED = "Não foi possível salvar a foto do perfil.";

// The suffix is in lower case with its dot, as `read_picture` compares it; the signature is the
// bytes that such a file starts with.
struct Format {
    std::string_view suffix;
    std::string_view signature;
};
constexpr Format PNG{".png", "\x89PNG\r\n\x1A\n"};
constexpr Format JPEG{".jpeg", "\xFF\xD8\xFF"};
constexpr std::array FORMATS{PNG, JPEG};

void require_profile_id(std::string_view profile_id)
{
    if (!is_profile_id(profile_id)) {
        throw ProfileImageError("Perfil inválido.");
    }
}

// The suffix picks the format and the first bytes must agree with it, so a PNG renamed to ".jpeg"
// is refused. ".PNG" passes, while ".jpg" matches neither entry.
std::string read_picture(const fs::path& path)
{
    const std::string suffix = text::ascii_lower(files::path_to_utf8(path.extension()));
    const auto* const format = std::ranges::find(FORMATS, suffix, &Format::suffix);
    std::error_code ignored;
    if (format == FORMATS.end() || !fs::is_regular_file(path, ignored)) {
        throw ProfileImageError("Escolha uma imagem .jpeg ou .png válida.");
    }
    try {
        // Comparing 8 bytes for a PNG or 3 for a JPEG refuses a wrong file before it is read
        // whole.
        if (files::read(path, format->signature.size()) != format->signature) {
            throw ProfileImageError("O arquivo escolhido não contém uma imagem válida.");
        }
        return files::read(path);
    } catch (const std::system_error& error) {
        throw ProfileImageError(UNREADABLE, error.what());
    }
}

/// Upright, and scaled while decoding: a camera's photo at full size is beyond Qt's allocation limit.
QImage decode(std::string_view bytes)
{
    QBuffer buffer;
    // No copy is made here, so `bytes` must stay alive until the reader is done.
    buffer.setData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The shorter side comes down to 512 and the longer one keeps its proportion: 4000 by 3000 is
    // decoded as 682 by 512. Smaller pictures are not enlarged, and an unknown size, which Qt
    // gives as -1 by -1, skips the scaling.
    if (const QSize size = reader.size(); std::min(size.width(), size.height()) > MAX_SIDE) {
        reader.setScaledSize(size.scaled(MAX_SIDE, MAX_SIDE, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw ProfileImageError(UNREADABLE, reader.errorString().toStdString());
    }
    return image;
}

QImage centred_circle(const QImage& source)
{
    const int side = std::min(source.width(), source.height());
    if (side <= 0) {
        throw ProfileImageError("A imagem escolhida não possui dimensões válidas.");
    }
    QImage circle(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and those outside the circle are not painted later.
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The brush pattern starts at the image's origin, so the middle square lands on the circle
    // unshifted: for 682 by 512 it is cut from x = 85.
    painter.setBrush(source.copy((source.width() - side) / 2, (source.height() - side) / 2, side, side));
    painter.drawEllipse(circle.rect());
    painter.end();
    return circle;
}

std::string encode_png(const QImage& image)
{
    QBuffer buffer;
    if (!image.save(&buffer, "PNG")) {
        throw ProfileImageError(NOT_SAVED);
    }
    return buffer.data().toStdString();
}

} // namespace

ProfileImageStore::ProfileImageStore(fs::path directory) : directory_(std::move(directory)) {}

fs::path ProfileImageStore::save(std::string_view profile_id, const fs::path& source_path) const
{
    require_profile_id(profile_id);
    // The source is in memory before the target is replaced, which is why it may be the slot's own
    // picture.
    return save_bytes(profile_id, read_picture(source_path));
}

fs::path ProfileImageStore::save_bytes(std::string_view profile_id, std::string_view image) const
{
    require_profile_id(profile_id);
    const std::string png = encode_png(centred_circle(decode(image)));
    fs::path target = file_of(profile_id, PNG.suffix);
    try {
        files::write_atomically(target, png);
    } catch (const std::system_error& error) {
        throw ProfileImageError(NOT_SAVED, error.what());
    }
    return target;
}

void ProfileImageStore::remove_earlier(std::string_view profile_id) const
{
    // Earlier versions kept the photo as it came. The slot has its new picture whether or not the old file
    // goes, and nothing reads that file any more.
    if (!is_profile_id(profile_id)) {
        return;
    }
    const fs::path earlier = file_of(profile_id, JPEG.suffix);
    std::error_code failure;
    fs::remove(earlier, failure);
    if (failure) {
        LOG.warning("A foto anterior {} ficou na pasta: {}", files::path_to_utf8(earlier), failure.message());
    }
}

bool ProfileImageStore::remove(std::string_view profile_id) const
{
    // An absent file counts as removed. The first file that cannot be deleted ends the loop, and
    // an unknown slot gives false.
    return is_profile_id(profile_id) && std::ranges::all_of(FORMATS, [&](const Format& format) {
               std::error_code error;
               fs::remove(file_of(profile_id, format.suffix), error);
               return !error;
           });
}

bool ProfileImageStore::is_circular_avatar(const fs::path& path)
{
    const QImage image(QString::fromStdU16String(path.u16string()));
    // Only the top left pixel is tested, which lies outside a circle. An unreadable file gives a
    // null image without alpha, so `pixel` is not reached.
    return image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0;
}

fs::path ProfileImageStore::file_of(std::string_view profile_id, std::string_view suffix) const
{
    return directory_ / std::string(profile_id).append(suffix);
}

} // namespace vesko
