/*
 * Turns profile records and slot summaries into the maps that the interface reads, working out
 * picture addresses from the disk at each call. The PIN's stored fields are kept out of the maps,
 * which say only whether there is a PIN. A full record passes on its other stored fields, while
 * the summary and the active profile give a chosen few.
 */
#include "vesko_play/controllers/login/profile_maps.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/profiles/adult_pin.h"
#include "vesko_play/support/files.h"

#include <QUrl>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace vesko {
namespace {

namespace fs = std::filesystem;

QUrl avatar_url(std::string_view avatar_path)
{
    const fs::path file = files::path_from_utf8(avatar_path);
    std::error_code ignored;
    // A missing or unreadable picture gives an empty address, which becomes empty text in the
    // maps.
    return fs::is_regular_file(file, ignored) ? file_url(file) : QUrl();
}

QUrl versioned_avatar_url(std::string_view avatar_path)
{
    QUrl address = avatar_url(avatar_path);
    std::error_code error;
    const auto written = fs::last_write_time(files::path_from_utf8(avatar_path), error);
    // An empty address must stay empty: with a query added it would no longer look like a missing
    // picture.
    if (!address.isEmpty() && !error) {
        // A picture replaced under the same path would keep its address, and a cache that goes by
        // address would show the old one. The write time changes it: one second after the epoch
        // gives v=1000000000.
        const std::chrono::nanoseconds version = std::chrono::file_clock::to_sys(written).time_since_epoch();
        address.setQuery(QStringLiteral("v=%1").arg(version.count()));
    }
    return address;
}

} // namespace

QVariantMap stored_fields(ProfileRecord profile)
{
    // The parameter is a copy, so the caller's record keeps its PIN fields, which
    // `decorate_profile` still needs for its answer.
    remove_adult_pin_fields(profile);
    return to_variant(profile.fields).toMap();
}

QVariantMap decorate_profile(const ProfileRecord& profile)
{
    QVariantMap map = stored_fields(profile);
    // Inserted after the stored fields, so that the computed values win over any stored under the
    // same names.
    map.insert("adultPinConfigured", has_adult_pin_fields(profile));
    map.insert("avatarUrl", avatar_url(profile.avatar_path()).toString());
    return map;
}

QVariantMap decorate_profile(const ProfileSummary& summary)
{
    QVariantMap map{{"id", to_qstring(summary.id)},
                    {"name", to_qstring(summary.name)},
                    {"configured", summary.configured},
                    {"type", to_qstring(summary.type)},
                    {"adultPinConfigured", summary.adult_pin_configured},
                    {"avatarUrl", QString()}};
    // "avatarUrl" is present in either case, if only as empty text; "avatarPath" appears just for
    // a configured slot that names a picture, even if its file is gone.
    if (summary.configured && !summary.avatar_path.empty()) {
        map.insert("avatarPath", to_qstring(summary.avatar_path));
        map.insert("avatarUrl", avatar_url(summary.avatar_path).toString());
    }
    return map;
}

QVariantMap active_profile_summary(std::string_view profile_id, const ProfileRecord& profile)
{
    return {{"id", to_qstring(profile_id)},
            {"name", to_qstring(profile.name(UNNAMED_PROFILE))},
            {"avatarUrl", versioned_avatar_url(profile.avatar_path()).toString()},
            {"adultPinConfigured", has_adult_pin_fields(profile)},
            {"lastListUpdateAt", qlonglong{profile.last_list_update_at()}},
            {"sourceType", to_qstring(profile.access().type)}};
}

} // namespace vesko
