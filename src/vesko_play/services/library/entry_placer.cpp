#include "vesko_play/services/library/entry_placer.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/services/library/placing_helpers.h"
#include "vesko_play/services/library/watch_progress.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <set>

namespace vesko {

using placing::alike_marks;
using placing::category_of;
using placing::cover_of;
using placing::episode_part;
using placing::folded;
using placing::holding_as_own;
using placing::listings_of_one_stream;
using placing::looks_as_recorded;
using placing::mark_of;
using placing::name_of;
using placing::own_identifier;
using placing::PLAYLIST_SOURCE;
using placing::shared_by_titles;
using placing::stream_path;
using placing::work_of;

namespace {

/// The words that tell a version of a work rather than the work: two titles that share only these share
/// nothing.
constexpr std::array VERSION_WORDS{"4k",        "uhd",   "fhd",     "hd",      "sd",   "hdr", "hdr10",
                                   "dv",        "2160p", "1080p",   "720p",    "l",    "leg", "legendado",
                                   "legendada", "dub",   "dublado", "dublada", "dual", "web", "dl",
                                   "rip",       "blu",   "ray",     "cam",     "ts"};

/// Two names share a word or a number, in any script; a year counts as a number, a tag of a version does not.
bool share_a_word(std::string_view one, std::string_view other)
{
    const std::string first = folded(one);
    const std::string second = folded(other);
    const std::vector<std::string_view> words = text::letter_runs(second);
    return std::ranges::any_of(text::letter_runs(first), [&](std::string_view word) {
        return std::ranges::find(VERSION_WORDS, word) == VERSION_WORDS.end()
               && std::ranges::find(words, word) != words.end();
    });
}

/// A recorded fact, such as a cover, that the list gives too, and otherwise.
bool differs(std::string_view present, std::string_view recorded)
{
    return !present.empty() && !recorded.empty() && present != recorded;
}

/// Two names of one work: of one by the catalogue's rule, or, where either is of no letter a to z, sharing a
/// word other than its year.
bool of_one_work(ItemKind kind, std::string_view one, std::string_view other, std::int64_t one_year,
                 std::int64_t other_year)
{
    const std::uint64_t first = work_of(kind, one).name;
    const std::uint64_t second = work_of(kind, other).name;
    if (first != 0 && second != 0) {
        return first == second;
    }
    const std::string folded_one = folded(one);
    const std::string folded_other = folded(other);
    const std::vector<std::string_view> words = text::letter_runs(folded_other);
    const std::string year = std::to_string(one_year);
    const std::string year_other = std::to_string(other_year);
    return std::ranges::any_of(text::letter_runs(folded_one), [&](std::string_view word) {
        return word != year && word != year_other
               && std::ranges::find(VERSION_WORDS, word) == VERSION_WORDS.end()
               && std::ranges::find(words, word) != words.end();
    });
}

bool same_address(std::string_view recorded, std::string_view present)
{
    return !recorded.empty()
           && (recorded == present || address_without_query(recorded) == address_without_query(present));
}

/// A playlist's guide id that now names a title at another stream: a guide id given to many, such as "0", or
/// given anew, names no title by itself.
bool other_stream_under_identifier(const TitleEvidence& evidence, const CatalogItem& title)
{
    return !evidence.address.empty() && !title.stream_url.empty()
           && stream_path(evidence.address) != stream_path(title.stream_url);
}

/// A playlist's stream listed in several groups: its listings bear one address and one name.
bool listings_of_one_address(const CatalogItem& one, const CatalogItem& other)
{
    return !one.stream_url.empty() && one.stream_url == other.stream_url
           && folded(name_of(one)) == folded(name_of(other));
}

} // namespace

EntryPlacer::EntryPlacer(const IdentityMaps& identities, const TitleIndex& index)
    : catalog_(index.catalog()), identities_(identities), index_(index)
{}

std::optional<Position> EntryPlacer::title(ItemKind kind, std::string_view identifier,
                                           const TitleEvidence& evidence) const
{
    if (evidence.kind != kind) {
        return std::nullopt;
    }
    // An entry that showed nowhere in the list before cannot tell that its title did not leave meanwhile and
    // another take its identifier: it comes back by it only where all else recorded agrees too, or, renamed,
    // where it bears the recorded picture, given, which no other title bears, the recorded time added and
    // category: another title come to the identifier would bring a picture of its own. A playlist's stream at
    // the recorded address that bears that picture is the stream though another group lists it now: a
    // provider drops a stream from one of the groups that listed it.
    const auto placed = [&](Position found) -> std::optional<Position> {
        const CatalogItem& title = catalog_.item(found);
        const std::string_view cover = cover_of(title.logo_url);
        const bool same_category = category_of(title) == evidence.category;
        const bool marks_agree =
            cover == cover_of(evidence.cover) && title.added_at == evidence.added && same_category;
        const bool all_agree =
            marks_agree && folded(name_of(title)) == folded(evidence.name) && title.year == evidence.year;
        const ItemList& titles = catalog_.list(kind);
        const auto its_listing = [&](ItemIndex other) {
            return other == found.index || listings_of_one_address(titles[other], title)
                   || listings_of_one_stream(catalog_, kind, {other, found.index});
        };
        const bool at_recorded_address =
            catalog_.source_type == PLAYLIST_SOURCE && same_address(evidence.address, title.stream_url);
        // A playlist's backup of the stream, at another address under the recorded guide id, bearing its
        // picture and a name of its work, is the stream too: the picture stays its own beside it. Only where
        // the guide id is the stream's own, held by none but its listings and such backups: a dummy one on
        // every entry, beside a placeholder picture, tells nothing.
        const auto of_its_work = [&](ItemIndex other) {
            const CatalogItem& backup = titles[other];
            return cover_of(backup.logo_url) == cover
                   && of_one_work(kind, name_of(backup), name_of(title), backup.year, title.year);
        };
        const auto its_backup = [&](ItemIndex other) {
            return at_recorded_address && !title.provider_id.empty()
                   && title.provider_id == evidence.identifier
                   && titles[other].provider_id == title.provider_id
                   && index_.all_with_identifier(kind, title.provider_id, [&](ItemIndex holder) {
                          return its_listing(holder) || of_its_work(holder);
                      });
        };
        const auto own_picture = [&] {
            return cover == cover_of(evidence.cover) && title.added_at == evidence.added
                   && (same_category || at_recorded_address) && !cover.empty()
                   && index_.all_with_cover(
                       kind, cover, [&](ItemIndex other) { return its_listing(other) || its_backup(other); });
        };
        // Of a title of no picture, a time added that no other title bears, as a server stamps one film,
        // tells it as well; a batch of films added at one time shares it. Looked for only where nothing else
        // tells.
        const auto own_time_added = [&] {
            if (!marks_agree || title.added_at.empty()) {
                return false;
            }
            for (ItemIndex other = 0; other < titles.size(); ++other) {
                if (titles[other].added_at == title.added_at && !its_listing(other)) {
                    return false;
                }
            }
            return true;
        };
        // Of a playlist's stream at the recorded address, its guide id, recorded and held by no other title
        // but its listings, tells it as its own picture would: a stream come to the address would bring its
        // own or none. Versions of a channel share one, and a dummy one is on every entry.
        const auto own_guide_id = [&] {
            return at_recorded_address && marks_agree && !title.provider_id.empty()
                   && title.provider_id == evidence.identifier
                   && index_.all_with_identifier(kind, title.provider_id, its_listing);
        };
        // Nor where a title alike in all was listed beside it then or is now: the identifier that told the
        // two apart may have passed from the one to the other while the entry showed nowhere. Unless each
        // stood where it stood when the entry last showed, through every list since, and stands there
        // still, beside none other, as a playlist's backup of the stream at its own address does, and the
        // title bears the recorded picture as its own: an identifier dealt anew to a title alike in all
        // would bring it no picture that none but its listings and backups bear.
        const auto look_alike = [&] {
            const bool kept_apart = !evidence.alike_at.empty()
                                    && mark_of(catalog_, title) == mark_of(evidence)
                                    && alike_marks(index_, evidence) == evidence.alike_at && own_picture();
            return !kept_apart && (evidence.namesake_listed || looks_as_recorded(index_, &evidence, found));
        };
        if (witness_against(found, evidence)
            || (!evidence.shown
                && ((!all_agree && !own_picture() && !own_time_added() && !own_guide_id())
                    || look_alike()))) {
            return std::nullopt;
        }
        return found;
    };
    if (const auto found = named_title_agrees(kind, identifier, evidence)) {
        return placed(*found);
    }
    if (const auto found = same_identifier_or_address(kind, evidence)) {
        return placed(*found);
    }
    return same_whole_name_and_year(kind, evidence);
}

/// Step 1: the title that the key names, where it has the recorded identifier or address. Where either
/// is a place, the entry must have shown in the list before, the title must bear the recorded name, cover,
/// `added` time and category, and any namesake must differ from it in an address, a cover, an `added` time or
/// a category.
std::optional<Position> EntryPlacer::named_title_agrees(ItemKind kind, std::string_view identifier,
                                                        const TitleEvidence& evidence) const
{
    const std::optional<Position> held = identities_.find(kind, identifier);
    if (!held) {
        return std::nullopt;
    }
    const CatalogItem& title = catalog_.item(*held);
    const bool same_identifier = !evidence.identifier.empty() && title.provider_id == evidence.identifier;
    const bool at_address = same_address(evidence.address, title.stream_url);
    const bool place =
        evidence.place || title.loose_identity || shared_by_titles(index_, kind, title.provider_id);
    // A place names whatever stands there now; where an address was recorded, only it tells the stream. A
    // title known by neither, such as a playlist's series, is known by its name.
    const bool known_by_name = evidence.identifier.empty() && evidence.address.empty();
    const bool agrees =
        known_by_name
        || (place ? (evidence.address.empty() ? same_identifier : at_address)
                  : at_address || (same_identifier && !other_stream_under_identifier(evidence, title)));
    if (!agrees) {
        return std::nullopt;
    }
    if (!place && !known_by_name) {
        return held;
    }
    // A place that its entry has left, in a list that showed it nowhere, may have been taken by another; and
    // one of namesakes alike in all could be either.
    if (!evidence.shown || (evidence.namesake_listed && evidence.address.empty())) {
        return std::nullopt;
    }
    // What a place names changes with the list: whatever else was recorded, or not, must agree as well. The
    // listings of one stream are one title under one key: the recorded category is that of any of them.
    const ItemList& titles = catalog_.list(kind);
    // A playlist's guide id is no stream's: a dummy one is on every entry.
    std::vector<ItemIndex> listings = catalog_.source_type == PLAYLIST_SOURCE
                                          ? std::vector<ItemIndex>()
                                          : index_.with_identifier(kind, title.provider_id);
    if (!listings_of_one_stream(catalog_, kind, listings)) {
        listings = {held->index};
    }
    const std::string name = folded(name_of(title));
    const auto in_recorded_group = [&](ItemIndex listing) {
        return category_of(titles[listing]) == evidence.category;
    };
    // A playlist's stream listed under one name in several groups, none of them the recorded one: that group
    // was renamed, and tells nothing. The listing that the key names, by its place among them, is the one.
    bool group_renamed = false;
    if (catalog_.source_type == PLAYLIST_SOURCE && at_address) {
        std::vector<ItemIndex> stream = index_.with_address(kind, title.stream_url, true);
        std::erase_if(stream,
                      [&](ItemIndex listing) { return !listings_of_one_address(titles[listing], title); });
        group_renamed = stream.size() > 1 && std::ranges::none_of(stream, in_recorded_group);
        if (group_renamed) {
            listings = std::move(stream);
        }
    }
    const std::vector<ItemIndex> namesakes = index_.named(kind, name_of(title));
    const bool alone = std::ranges::all_of(namesakes, [&](ItemIndex other) {
        return other == held->index || std::ranges::find(listings, other) != listings.end();
    });
    // Of a title that no namesake shares its name with, a new poster or a time added set right leaves it the
    // same film, where the other of the two, given, vouches for it. Where neither does, the name alone cannot
    // tell it from another film of that name put in its place.
    const bool same_cover = cover_of(title.logo_url) == cover_of(evidence.cover);
    const bool same_added = title.added_at == evidence.added;
    const bool looks_recorded = (same_cover && same_added)
                                || (alone
                                    && ((same_added && !evidence.added.empty())
                                        || (same_cover && !cover_of(evidence.cover).empty())));
    if (name != folded(evidence.name) || !looks_recorded
        || (!group_renamed && std::ranges::none_of(listings, in_recorded_group))) {
        return std::nullopt;
    }
    const auto told_apart = [&](const CatalogItem& namesake) {
        const auto tells = [&](std::string_view own, std::string_view other, std::string_view recorded) {
            return own != other && own == recorded;
        };
        // A whole address tells two listings at one address of two queries apart within a list.
        return (!evidence.address.empty()
                && (tells(title.stream_url, namesake.stream_url, evidence.address)
                    || tells(address_without_query(title.stream_url),
                             address_without_query(namesake.stream_url),
                             address_without_query(evidence.address))))
               || tells(cover_of(title.logo_url), cover_of(namesake.logo_url), cover_of(evidence.cover))
               || tells(title.added_at, namesake.added_at, evidence.added)
               || tells(category_of(title), category_of(namesake), evidence.category);
    };
    for (const ItemIndex other : namesakes) {
        if (std::ranges::find(listings, other) == listings.end() && other != held->index
            && !told_apart(titles[other])) {
            return std::nullopt;
        }
    }
    return held;
}

/// The titles whose own identifier, not a place, is `identifier`: a place that bears the number of a stream
/// id names whatever stands there.
std::vector<ItemIndex> EntryPlacer::own_holders(ItemKind kind, std::string_view identifier) const
{
    // A playlist's `looseIdentity` is of what its key was made of; its identifier is a place where shared.
    // The listings of one stream are one title: the one that their key names.
    std::vector<ItemIndex> found = holding_as_own(catalog_, kind, index_.with_identifier(kind, identifier));
    if (found.size() > 1 && listings_of_one_stream(catalog_, kind, found)) {
        one_of_its_listings(kind, found);
    } else if (found.size() > 1) {
        found.clear();
    }
    return found;
}

/// Step 2: the one title with the recorded identifier, where that was no place, or at the recorded address,
/// whose name shares a word or a number with the recorded one.
std::optional<Position> EntryPlacer::same_identifier_or_address(ItemKind kind,
                                                                const TitleEvidence& evidence) const
{
    std::set<ItemIndex> candidates;
    if (!evidence.place && !evidence.identifier.empty()) {
        for (const ItemIndex index : own_holders(kind, evidence.identifier)) {
            if (!other_stream_under_identifier(evidence, catalog_.list(kind)[index])) {
                candidates.insert(index);
            }
        }
    }
    if (!evidence.address.empty()) {
        std::vector<ItemIndex> found = index_.with_address(kind, evidence.address, true);
        if (found.empty()) {
            found = index_.with_address(kind, evidence.address, false);
        }
        // A provider that moves its streams to another host keeps their paths: where no address is the
        // recorded one, the one entry at its path, or the listings there of one stream in several groups,
        // which the recorded group tells apart below. Entries there of several addresses are other streams.
        const ItemList& titles = catalog_.list(kind);
        if (found.empty()) {
            if (std::vector<ItemIndex> on_path = index_.on_path(kind, evidence.address);
                !on_path.empty() && std::ranges::all_of(on_path, [&](ItemIndex index) {
                    return listings_of_one_address(titles[index], titles[on_path.front()]);
                })) {
                found = std::move(on_path);
            }
        }
        // A shared address names none of its titles, but for one stream listed in several groups under one
        // name: its group tells the listing, whether it was listed so when recorded or is now. Listed at it
        // alone now under the recorded name, or renamed but bearing the recorded picture, which no other
        // title bears, it is that stream, whose listing in the recorded group has left or moved to another
        // address.
        const auto own_recorded_picture = [&](ItemIndex index) {
            const std::string_view cover = cover_of(titles[index].logo_url);
            return !cover.empty() && cover == cover_of(evidence.cover)
                   && index_.all_with_cover(kind, cover, [&](ItemIndex other) {
                          return other == index || listings_of_one_address(titles[other], titles[index]);
                      });
        };
        const bool listed_alone = found.size() == 1
                                  && (folded(name_of(titles[found.front()])) == folded(evidence.name)
                                      || own_recorded_picture(found.front()));
        if ((evidence.shared_address || found.size() > 1) && !found.empty() && !listed_alone) {
            const std::string name = folded(name_of(titles[found.front()]));
            const bool one_stream = std::ranges::all_of(
                found, [&](ItemIndex index) { return folded(name_of(titles[index])) == name; });
            std::erase_if(found, [&](ItemIndex index) {
                return !one_stream || evidence.category.empty()
                       || category_of(titles[index]) != evidence.category;
            });
        }
        candidates.insert(found.begin(), found.end());
    }
    if (candidates.size() != 1) {
        return std::nullopt;
    }
    const Position found{kind, *candidates.begin()};
    const CatalogItem& title = catalog_.item(found);
    // A name translated into one of no shared word ("Cars" to "Carros", to another script) is the same
    // film where the cover that it alone bears, but for copies of it under its new name, its time added,
    // given, and its year are as recorded. A cover alone may be a placeholder that the list gives one film,
    // and another film put in its place keeps: a copy counts only of another time added, as a batch's films
    // share one, and not a cover that a film of another name bore with the recorded time added when the
    // entry was recorded.
    const std::string_view cover = cover_of(title.logo_url);
    const ItemList& titles = catalog_.list(kind);
    const auto its_own_or_a_copys = [&](ItemIndex other) {
        return other == found.index
               || (of_one_work(kind, name_of(titles[other]), name_of(title), titles[other].year, title.year)
                   && titles[other].added_at != evidence.added);
    };
    const bool marked_as_recorded = !cover.empty() && cover == cover_of(evidence.cover)
                                    && !evidence.cover_shared && !evidence.added.empty()
                                    && title.added_at == evidence.added && title.year == evidence.year
                                    && index_.all_with_cover(kind, cover, its_own_or_a_copys);
    return share_a_word(evidence.name, name_of(title)) || marked_as_recorded ? std::optional(found)
                                                                             : std::nullopt;
}

/// Step 3, where no title holds the recorded identifier or address: the one version of the work that the
/// recorded cover or `added` time singles out, where it bears the whole recorded name and year; else the one
/// title of the whole recorded name and year, cover and `added` time, where no other title is a version of
/// its work and the entry showed in the list before beside no namesake: nothing else tells it from one that
/// came later.
std::optional<Position> EntryPlacer::same_whole_name_and_year(ItemKind kind,
                                                              const TitleEvidence& evidence) const
{
    const WorkKey work = work_of(kind, evidence.name);
    // Where its own identifier or its address is still listed, its title is there under another name.
    if ((!evidence.place && !evidence.identifier.empty() && !own_holders(kind, evidence.identifier).empty())
        || (!evidence.address.empty() && !evidence.shared_address
            && !index_.with_address(kind, evidence.address, false).empty())) {
        return std::nullopt;
    }
    const std::string name = folded(evidence.name);
    const ItemList& titles = catalog_.list(kind);
    if (name.empty()) {
        return std::nullopt;
    }
    const std::vector<ItemIndex> versions = index_.versions(kind, evidence.name);
    const auto whole_name = [&](const CatalogItem& title) {
        return title.year == evidence.year && folded(name_of(title)) == name;
    };
    // At another address, a playlist's namesake is another stream.
    const auto other_stream = [&](const CatalogItem& title) {
        return !evidence.address.empty() && !title.stream_url.empty()
               && address_without_query(title.stream_url) != address_without_query(evidence.address);
    };
    // A recorded cover or time added that one version of the work alone bears tells it from the others.
    // A version of another cover or time added than the recorded one is another film, whatever else it
    // shares: panels add films in batches of one time.
    // A namesake of another category than the recorded is another title: the two may have been listed side
    // by side, and a placeholder cover or a batch's time added tells neither. Of one stream listed in
    // several, any of its listings in the recorded one.
    const auto of_another_category = [&](ItemIndex index) {
        if (evidence.category.empty() || category_of(titles[index]) == evidence.category) {
            return false;
        }
        const CatalogItem& title = titles[index];
        std::vector<ItemIndex> listings = catalog_.source_type == PLAYLIST_SOURCE
                                              ? index_.with_address(kind, title.stream_url, true)
                                              : index_.with_identifier(kind, title.provider_id);
        std::erase_if(listings, [&](ItemIndex listing) {
            return catalog_.source_type == PLAYLIST_SOURCE
                       ? !listings_of_one_address(titles[listing], title)
                       : !listings_of_one_stream(catalog_, kind, {listing, index});
        });
        return std::ranges::none_of(
            listings, [&](ItemIndex listing) { return category_of(titles[listing]) == evidence.category; });
    };
    std::vector<ItemIndex> singled;
    std::vector<ItemIndex> in_group; ///< of those, the listings of the recorded stream in the recorded group
    for (const ItemIndex index : versions) {
        const CatalogItem& title = titles[index];
        if (of_another_category(index)) {
            continue;
        }
        // One stream in two groups is told by its group.
        const bool same_stream_group = !evidence.category.empty()
                                       && same_address(evidence.address, title.stream_url)
                                       && category_of(title) == evidence.category;
        if (!other_stream(title) && !differs(cover_of(title.logo_url), cover_of(evidence.cover))
            && !differs(title.added_at, evidence.added)
            && ((!cover_of(evidence.cover).empty() && cover_of(title.logo_url) == cover_of(evidence.cover))
                || (!evidence.added.empty() && title.added_at == evidence.added) || same_stream_group)) {
            singled.push_back(index);
            if (same_stream_group) {
                in_group.push_back(index);
            }
        }
    }
    // The listings of one stream bear one cover: its group tells which it was saved on.
    if (singled.size() > 1 && in_group.size() == 1) {
        singled = in_group;
    }
    one_of_its_listings(kind, singled);
    // Unless a namesake of that list bore them too, and no address tells the two: the one left may be either.
    if (singled.size() == 1) {
        return whole_name(titles[singled.front()]) && !(evidence.namesake_listed && evidence.address.empty())
                   ? std::optional(Position{kind, singled.front()})
                   : std::nullopt;
    }
    // By the name alone, only where the entry's title was there to be told from a namesake that came later.
    if (!evidence.shown || evidence.namesake_listed) {
        return std::nullopt;
    }
    // No work is made of a name of no letter a to z: beside a version of such a name, which may be the title
    // renamed, the name tells nothing. The cover or time added that singles one out above still does.
    if (work.name == 0 && std::ranges::any_of(versions, [&](ItemIndex index) {
            return folded(name_of(titles[index])) != name;
        })) {
        return std::nullopt;
    }
    // Namesakes that their category alone tells apart: the one of the work in the recorded category, where it
    // bears the whole recorded name and year and its cover and time added are the recorded ones or not given.
    if (!evidence.category.empty()) {
        std::vector<ItemIndex> in_category;
        for (const ItemIndex index : versions) {
            if (category_of(titles[index]) == evidence.category && !other_stream(titles[index])) {
                in_category.push_back(index);
            }
        }
        if (in_category.size() == 1) {
            const CatalogItem& title = titles[in_category.front()];
            if (whole_name(title) && !differs(cover_of(title.logo_url), cover_of(evidence.cover))
                && !differs(title.added_at, evidence.added)
                && std::ranges::count_if(versions, [&](ItemIndex index) { return whole_name(titles[index]); })
                       > 1) {
                return Position{kind, in_category.front()};
            }
        }
    }
    std::vector<ItemIndex> named;
    for (const ItemIndex index : versions) {
        const CatalogItem& title = titles[index];
        if (cover_of(title.logo_url) == cover_of(evidence.cover) && title.added_at == evidence.added
            && !other_stream(title) && whole_name(title) && !of_another_category(index)) {
            named.push_back(index);
        }
    }
    const std::vector<ItemIndex> listings = named;
    one_of_its_listings(kind, named);
    if (named.size() != 1) {
        return std::nullopt;
    }
    const ItemIndex found = named.front();
    // Remakes of other years are other works; a version without a year may be of any.
    const std::int32_t year = titles.facts(found).version.work.year;
    const bool other_version = std::ranges::any_of(versions, [&](ItemIndex index) {
        const std::int32_t other = titles.facts(index).version.work.year;
        return std::ranges::find(listings, index) == listings.end() && index != found
               && (other == year || other == 0 || year == 0);
    });
    return other_version ? std::nullopt : std::optional(Position{kind, found});
}

/// Of the listings of one stream id (a film listed twice, or in several categories), the one that their key
/// names: they are one title.
void EntryPlacer::one_of_its_listings(ItemKind kind, std::vector<ItemIndex>& titles) const
{
    if (titles.size() > 1 && listings_of_one_stream(catalog_, kind, titles)) {
        const auto named = identities_.find(kind, identity_of(catalog_.list(kind)[titles.front()]));
        titles = named ? std::vector<ItemIndex>{named->index} : std::vector<ItemIndex>();
    }
}

/// Against a title that an identifier or an address names: another title of the kind bears the recorded
/// cover, or the recorded whole name and year, where this one does not, or, of the versions of its work,
/// another agrees in its time added where this one disagrees. The two witnesses disagree, and the entry shows
/// nowhere.
bool EntryPlacer::witness_against(Position matched, const TitleEvidence& evidence) const
{
    const ItemList& titles = catalog_.list(matched.kind);
    const CatalogItem& title = titles[matched.index];
    // A picture and a time added of its own, both given and both other than those recorded: another title has
    // taken the identifier or the address.
    if (differs(cover_of(title.logo_url), cover_of(evidence.cover))
        && differs(title.added_at, evidence.added)) {
        return true;
    }
    // Names of two works that share a word or a year alone are told by all else: a translation keeps the
    // year, the cover, the time added and a playlist's guide id. One given where none was recorded, a year
    // too, is another title's, and so is another guide id where one was recorded, unless the stream bears
    // the recorded picture, which no other title bears: a channel renamed under a corrected guide id keeps
    // its logo, and a stream come to the address would bring its own picture.
    const auto own_recorded_picture = [&] {
        const std::string_view cover = cover_of(title.logo_url);
        return !cover.empty() && cover == cover_of(evidence.cover)
               && index_.all_with_cover(matched.kind, cover, [&](ItemIndex other) {
                      return other == matched.index || listings_of_one_address(titles[other], title);
                  });
    };
    if (!of_one_work(matched.kind, evidence.name, name_of(title), evidence.year, title.year)
        && (cover_of(title.logo_url) != cover_of(evidence.cover) || title.added_at != evidence.added
            || title.year != evidence.year
            || (catalog_.source_type == PLAYLIST_SOURCE && !evidence.identifier.empty()
                && !title.provider_id.empty() && title.provider_id != evidence.identifier
                && !own_recorded_picture()))) {
        return true;
    }
    // A cover is a title's own picture: another title that bears the recorded one, where this one does not,
    // is the one the entry was saved for, or a sign that the list has been dealt anew. One whose name shares
    // no word with the recorded bears a placeholder that the two shared, which this one has left.
    if (!cover_of(evidence.cover).empty() && cover_of(title.logo_url) != cover_of(evidence.cover)
        && !index_.all_with_cover(matched.kind, evidence.cover, [&](ItemIndex index) {
               return index == matched.index || !share_a_word(evidence.name, name_of(titles[index]));
           })) {
        return true;
    }
    const std::string name = folded(evidence.name);
    if (name.empty()) {
        return false;
    }
    const auto whole_name = [&](const CatalogItem& other) {
        return other.year == evidence.year && folded(name_of(other)) == name;
    };
    const bool named_so = whole_name(title);
    // A playlist's backup stream of the title: at another address, bearing the recorded name and all else
    // that the title and the record bear, picture, time added and group, where a title alike in all to the
    // record was listed beside it when the entry last showed. It names nothing new against the address: it
    // was there then, beside the title that the entry showed on.
    const auto backup_stream = [&](const CatalogItem& other) {
        return catalog_.source_type == PLAYLIST_SOURCE && evidence.namesake_listed && whole_name(other)
               && cover_of(title.logo_url) == cover_of(evidence.cover)
               && cover_of(other.logo_url) == cover_of(evidence.cover) && title.added_at == evidence.added
               && other.added_at == evidence.added && category_of(title) == evidence.category
               && category_of(other) == evidence.category;
    };
    // Also where no work is made of the name (of no letter a to z). A remake of another year is another work.
    // The listings of a playlist's stream in other groups are the stream itself, whatever year a group gives.
    for (const ItemIndex index : index_.versions(matched.kind, evidence.name)) {
        const CatalogItem& other = titles[index];
        if (index == matched.index
            || (catalog_.source_type == PLAYLIST_SOURCE && listings_of_one_address(other, title))
            || (other.year != evidence.year && other.year != 0 && evidence.year != 0)
            || backup_stream(other)) {
            continue;
        }
        // A namesake of the whole name agrees in a cover, or a time added, that is recorded as none as well.
        const bool namesake = whole_name(other);
        // But one of another category than the recorded is told from the title in the recorded one, which is
        // never found by its name: a stream renamed with a tag, or translated where it bears the recorded
        // picture (all else as recorded, above), beside a copy of it in another group. Of no picture, a
        // translation shares only its year with the name, and the copy is the one witness left.
        const bool other_group =
            !evidence.category.empty() && category_of(title) == evidence.category
            && category_of(other) != evidence.category
            && (of_one_work(matched.kind, evidence.name, name_of(title), evidence.year, title.year)
                || (!cover_of(evidence.cover).empty()
                    && index_.all_with_cover(matched.kind, evidence.cover, [&](ItemIndex bearer) {
                           return bearer == matched.index || listings_of_one_address(titles[bearer], title)
                                  || whole_name(titles[bearer]);
                       })));
        if ((namesake && !named_so && !other_group)
            || (namesake && cover_of(other.logo_url) == cover_of(evidence.cover)
                && cover_of(title.logo_url) != cover_of(evidence.cover))
            || ((namesake || !other.added_at.empty()) && other.added_at == evidence.added
                && title.added_at != evidence.added && (namesake || !title.added_at.empty()))) {
            return true;
        }
    }
    return false;
}

std::optional<std::int32_t> place_episode(const Catalog& catalog, Position series, std::string_view part,
                                          const EpisodeEvidence& evidence, bool shown_before)
{
    const CatalogItem& record = catalog.item(series);
    const auto& episodes = record.episode_items;
    const auto agrees = [&](const EpisodeItem& episode) {
        if (!evidence.identifier.empty() || !evidence.address.empty()) {
            return (!evidence.identifier.empty() && own_identifier(episode) == evidence.identifier)
                   || same_address(evidence.address, episode.stream_url);
        }
        return folded(episode.title) == folded(evidence.name);
    };
    const auto bears_recorded = [&](const EpisodeItem& episode) {
        const EpisodeNumbers numbers = episode_numbers(episode);
        return numbers.season == evidence.season && numbers.number == evidence.number
               && folded(episode.title) == folded(evidence.name);
    };
    // Beside its id, the provider's time added and picture tell one episode from another, where it gives
    // them; a record written before they were kept says nothing of them.
    const auto given_otherwise = [&](const EpisodeItem& episode) {
        const std::string_view added = episode.added_at;
        const std::string_view picture = cover_of(episode.logo_url);
        return (evidence.added && !evidence.added->empty() && !added.empty() && *evidence.added != added)
               || (evidence.picture && !evidence.picture->empty() && !picture.empty()
                   && cover_of(*evidence.picture) != picture);
    };
    const bool marked_by_provider =
        evidence.added && evidence.picture && (!evidence.added->empty() || !evidence.picture->empty());
    const auto bears_marks = [&](const EpisodeItem& episode) {
        return marked_by_provider && episode.added_at == *evidence.added
               && cover_of(episode.logo_url) == cover_of(*evidence.picture);
    };
    std::vector<std::int32_t> named;
    std::vector<std::int32_t> by_evidence;
    std::vector<std::int32_t> by_name;
    std::vector<std::int32_t> bearers; ///< of the recorded name and number, at any stream
    std::vector<std::int32_t> marked;  ///< of the recorded time added and picture
    for (std::size_t index = 0; index < episodes.size(); ++index) {
        const EpisodeItem& episode = episodes[index];
        const auto at = static_cast<std::int32_t>(index);
        if (bears_marks(episode)) {
            marked.push_back(at);
        }
        if (episode_part(record, episode) == part) {
            named.push_back(at);
        }
        if ((!evidence.identifier.empty() && own_identifier(episode) == evidence.identifier)
            || same_address(evidence.address, episode.stream_url)) {
            by_evidence.push_back(at);
        }
        // At another stream than the recorded one, an episode of its name and number is another: one
        // listed again under it, say, which took its number from it.
        const bool other_stream = !evidence.address.empty() && !episode.stream_url.empty()
                                  && stream_path(evidence.address) != stream_path(episode.stream_url);
        if (bears_recorded(episode)) {
            bearers.push_back(at);
            if (!other_stream) {
                by_name.push_back(at);
            }
        }
    }
    // As for a title, a second witness against a match by identifier or address: the matched episode bears
    // a time added or a picture other than the recorded one, as when ids are dealt anew; or another episode
    // bears the recorded name and number where the matched one does not. That is told apart from an episode
    // put in before it, which moves the others' names and numbers on, only where the matched one alone bears
    // the recorded time added and picture: then it follows its id. Else either could be, so it shows on
    // neither. And one that showed nowhere in the list before, whose episode may have left and its id gone
    // to another, comes back only as it was.
    const auto witnessed = [&](std::int32_t matched) -> std::optional<std::int32_t> {
        const auto& episode = episodes[static_cast<std::size_t>(matched)];
        if (given_otherwise(episode)) {
            return std::nullopt;
        }
        if (marked.size() == 1 && marked.front() == matched) {
            return matched;
        }
        const bool against = !bears_recorded(episode) && (!bearers.empty() || !shown_before);
        return against ? std::nullopt : std::optional(matched);
    };
    // The same three steps within the series.
    if (named.size() == 1 && agrees(episodes[static_cast<std::size_t>(named.front())])) {
        return witnessed(named.front());
    }
    // An episode's title is often given later ("Ep Dois" becomes "Episódio 2", or its own name): at its
    // recorded season and number, its own identifier or address names it whatever its title now says.
    if (by_evidence.size() == 1) {
        const EpisodeItem& episode = episodes[static_cast<std::size_t>(by_evidence.front())];
        const EpisodeNumbers numbers = episode_numbers(episode);
        if (share_a_word(evidence.name, episode.title)
            || (numbers.season == evidence.season && numbers.number == evidence.number)) {
            return witnessed(by_evidence.front());
        }
    }
    // Where its identifier or address is listed, its episode is there under another name. As for a title,
    // an episode that showed nowhere in the list before may have left, and another been renamed to its name
    // and number since.
    if (by_evidence.empty() && by_name.size() == 1 && shown_before) {
        return by_name.front();
    }
    return std::nullopt;
}

} // namespace vesko
