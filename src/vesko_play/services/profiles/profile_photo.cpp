/*
 * Converts between a slot's picture file and the small Base64 JPEG that is exchanged with the
 * server. `encode_photo` shrinks the picture, lowers the quality until it fits and splices the
 * mascot's name into the JPEG itself. `decode_photo` checks what arrives and returns its bytes
 * unchanged, so `mascot_from_jpeg` can still find that name in them. `photo_digest` stands apart:
 * it hashes the picture file, not the small JPEG.
 */
#include "vesko_play/services/profiles/profile_photo.h"

#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <array>
#include <stdexcept>

namespace vesko {
namespace {

constexpr QSize PHOTO_SIZE(96, 96);
constexpr int MAX_PICTURE_SIDE = 8192;
constexpr int MAX_RECEIVED_SIDE = 512;
// Tried in this order, so the first quality that fits is also the best of them.
constexpr std::array JPEG_QUALITIES{70, 50, 30};

// The mascot is named in a comment segment that directly follows the start of the image. A segment's
// big-endian length counts its own two bytes.
constexpr std::string_view START_OF_IMAGE = "\xFF\xD8";
constexpr std::string_view COMMENT_MARKER = "\xFF\xFE";
constexpr std::size_t LENGTH_BYTES = 2;
constexpr std::string_view MASCOT_PREFIX = "VESKO-MASCOT:";

[[noreturn]] void refuse_image()
{
    throw std::invalid_argument("Invalid profile image");
}

/// Looks at the header first, so that a huge picture is refused without being decoded.
QImage read_image(QImageReader& reader, int longest_side)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > longest_side || size.height() > longest_side) {
        refuse_image();
    }
    QImage image = reader.read();
    if (image.isNull()) {
        refuse_image();
    }
    return image;
}

std::string to_jpeg(const QImage& image, int quality)
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", quality)) {
        refuse_image();
    }
    return buffer.data().toStdString();
}

// For "nova" the length is 2 + 13 + 4 = 19. The high byte is written as zero, so the length must
// stay below 256; `encode_photo` calls this for built-in mascots only, whose names have at most
// five letters.
std::string mascot_segment(std::string_view mascot)
{
    const std::size_t length = LENGTH_BYTES + MASCOT_PREFIX.size() + mascot.size();
    std::string segment(COMMENT_MARKER);
    segment += {'\0', static_cast<char>(length)};
    return segment.append(MASCOT_PREFIX).append(mascot);
}

// On a mismatch `data` stays as it was; on a match it moves past the prefix, so calls can be
// chained.
bool consume(std::string_view& data, std::string_view prefix)
{
    if (!data.starts_with(prefix)) {
        return false;
    }
    data.remove_prefix(prefix.size());
    return true;
}

} // namespace

std::string encode_photo(const std::filesystem::path& path, std::string_view mascot)
{
    QImageReader reader(QString::fromStdString(files::path_to_utf8(path)));
    reader.setScaledSize(PHOTO_SIZE);
    const QImage image = read_image(reader, MAX_PICTURE_SIDE).scaled(PHOTO_SIZE);

    // Each round encodes the same pixels again, not the previous JPEG. The limit applies to the
    // raw bytes with the mascot segment included; 9000 of them become 12000 characters of Base64.
    for (const int quality : JPEG_QUALITIES) {
        std::string photo = to_jpeg(image, quality);
        if (is_mascot_id(mascot)) {
            photo.insert(START_OF_IMAGE.size(), mascot_segment(mascot));
        }
        if (photo.size() <= MAX_PHOTO_BYTES) {
            return crypto::base64_encode(photo);
        }
    }
    throw std::invalid_argument("Profile image too large");
}

std::string decode_photo(std::string_view base64)
{
    std::optional<std::string> photo = crypto::base64_decode(base64);
    if (!photo || photo->size() > MAX_PHOTO_BYTES) {
        refuse_image();
    }
    QByteArray bytes = QByteArray::fromStdString(*photo);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "JPEG");
    // With detection off, a PNG or other format is refused even though Qt could read it.
    reader.setAutoDetectImageFormat(false);
    // The pixels are thrown away: decoding them only proves that the data is a readable JPEG of at
    // most 512 pixels a side.
    read_image(reader, MAX_RECEIVED_SIDE);
    return std::move(*photo);
}

std::optional<std::string> mascot_from_jpeg(std::string_view data)
{
    if (!consume(data, START_OF_IMAGE) || !consume(data, COMMENT_MARKER) || data.size() < LENGTH_BYTES) {
        return std::nullopt;
    }
    const std::size_t length =
        (static_cast<unsigned char>(data[0]) << 8U) | static_cast<unsigned char>(data[1]);
    // The length includes its own two bytes, so a smaller value is malformed and would wrap around
    // in the subtraction below.
    if (length < LENGTH_BYTES) {
        return std::nullopt;
    }
    // A length of 19 leaves the 17 bytes "VESKO-MASCOT:nova". `substr` stops at the end of the
    // data when the length claims more, and what follows the prefix must be exactly a known
    // mascot.
    std::string_view comment = data.substr(LENGTH_BYTES, length - LENGTH_BYTES);
    if (!consume(comment, MASCOT_PREFIX) || !is_mascot_id(comment)) {
        return std::nullopt;
    }
    return std::string(comment);
}

std::optional<std::string> photo_digest(const std::filesystem::path& path)
{
    if (path.empty()) {
        return "none";
    }
    // The hash covers the file's bytes, so the same picture encoded differently counts as another
    // one.
    const std::optional<std::string> bytes = files::try_read(path);
    return bytes ? std::optional(crypto::sha256_hex(*bytes)) : std::nullopt;
}

} // namespace vesko
