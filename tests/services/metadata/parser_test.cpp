/*
 * Feeds raw playlist names to the title parser and compares the clean title, the year, the content
 * type and the episode check. Decoration is removed only in known forms and places, so each table
 * of names that change is matched by names that must stay as they are.
 */
#include "testing/fake_clock.h"

#include "vesko_play/services/metadata/parser.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vesko::test {
namespace {

using namespace metadata;

TEST(TitleParser, SeparatesOnlyAPlausibleFinalYear)
{
    const FakeClock in_2025;
    // The year must be in round brackets at the end, with only known tags behind it; empty square
    // brackets or a bare word block it. With the clock in 2025 the latest year accepted is 2027,
    // and 1887 is too early. Where cleaning would leave no title, as in HD (2020), the whole name
    // is kept as title and the year still counts.
    const std::vector<std::pair<const char*, ParsedTitle>> cases = {
        {"  01 - Filme: Matrix   (1999) [4K] [Dublado] ", {"Matrix", 1999}},
        {"Title( 2020 )[HD][DUB]", {"Title", 2020}},
        {"Blade Runner (1982) (2017)", {"Blade Runner (1982)", 2017}},
        {"Title (2020) []", {"Title (2020) []", {}}},
        {"Title (2020) Dublado", {"Title (2020)", {}}},
        {"Matrix 1999", {"Matrix 1999", {}}},
        {"Old (1887)", {"Old (1887)", {}}},
        {"Soon (2027)", {"Soon", 2027}},
        {"Later (2028)", {"Later (2028)", {}}},
        {"HD (2020)", {"HD (2020)", 2020}},
        {"(2020)", {"(2020)", {}}},
        {"HD", {"", {}}},
        {"", {"", {}}},
    };
    for (const auto& [name, expected] : cases) {
        const ParsedTitle parsed = extrair_titulo_ano(name, in_2025);
        EXPECT_EQ(parsed.titulo, expected.titulo) << name;
        EXPECT_EQ(parsed.ano, expected.ano) << name;
    }
}

TEST(TitleParser, RemovesEachKindOfDecorationOnce)
{
    // The order shows in the results. A leading number goes before the label, so the 01 behind
    // Filme: stays. The loose dash at the end goes after the quality tag, so the HD it uncovers
    // stays too.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"300 - A Ascensão", "A Ascensão"},
        {"01 | 02.Title", "Title"},
        {"01 - 9-1-1", "9-1-1"},
        {"Filme: 01 - X", "01 - X"},
        {"Vod | Movie - Title - HD - ", "Title - HD"},
        {"Title[HD]", "Title"},
        {"Title 4KHDR", "Title"},
        {"Title [web dl] | Legendado", "Title [web dl]"},
        {"Individual [Blu-Ray] dual", "Individual"},
        {"— Title –", "Title"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(limpar_titulo_ip_tv(name), expected) << name;
    }
}

TEST(TitleParser, KeepsWhatOnlyLooksLikeDecoration)
{
    // A number with a dot is a prefix only when no digit follows: 02.Title loses it, 11.22.63 and
    // 2.5 Dias do not. The long dash does not separate a number, and a tag with inner spaces is
    // not recognised.
    for (const char* name : {"Individual", "Titlesd", "9-1-1", "11.22.63", "2.5 Dias", "1917", "01 – Title",
                             "Title (Dublado)", "Title [ HD ]"}) {
        EXPECT_EQ(limpar_titulo_ip_tv(name), name);
    }
}

TEST(TitleParser, NeverInventsAType)
{
    EXPECT_EQ(normalize_content_type("VOD"), ContentType::Movie);
    EXPECT_EQ(normalize_content_type(" SÉRIE "), ContentType::Series);
    // Words match as a whole, so séries is refused although série is known.
    for (const char* word : {"movies", "film", "séries", "Canal", ""}) {
        EXPECT_EQ(normalize_content_type(word), std::nullopt) << word;
    }
}

TEST(TitleParser, RecognisesOnlyStrongEpisodeMarkers)
{
    for (const char* name : {"Show s1 e3", "Show.S01E02", "T02E05", "Temporada 3"}) {
        EXPECT_TRUE(parece_serie(name)) << name;
    }
    // A letter, underscore or extra digit that touches the marker voids it.
    for (const char* name : {"Show_S01E02", "S01E0234", "S01E02x", "S01.E02", "temporada3", "2ª Temporada"}) {
        EXPECT_FALSE(parece_serie(name)) << name;
    }
}

} // namespace
} // namespace vesko::test
