/// A profile picture that an account server sends: Base64 text, then the JPEG that the profile shows.

#include "vesko_play/services/profiles/profile_photo.h"

#include "fuzz_target.h"

#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/support/crypto.h"

#include <QImageReader>
#include <QLoggingCategory>

#include <optional>
#include <stdexcept>
#include <string>

void vesko::fuzz::exercise(std::string_view input)
{
    // Else every picture would be refused, and nothing past the decoder tried.
    static const bool READS_JPEG = [] {
        QLoggingCategory::setFilterRules("qt.gui.imageio.*=false"); // a line for each damaged picture
        return QImageReader::supportedImageFormats().contains("jpeg");
    }();
    require(READS_JPEG, "the JPEG reader is there");

    const std::optional<std::string> bytes = crypto::base64_decode(input);
    if (bytes) {
        require(bytes->size() <= input.size() / 4 * 3, "four letters give at most three bytes");
        require(crypto::base64_decode(crypto::base64_encode(*bytes)) == bytes, "the bytes come back as sent");
    }
    try {
        const std::string photo = decode_photo(input);
        require(bytes == photo, "the photo is the bytes that the text names");
        require(photo.size() <= MAX_PHOTO_BYTES, "a photo kept is small");
        const std::optional<std::string> mascot = mascot_from_jpeg(photo);
        require(!mascot || is_mascot_id(*mascot), "a mascot named is a built-in one");
    } catch (const std::invalid_argument&) {
        // Refused: the sync keeps the picture it has and asks again later.
    }
}
