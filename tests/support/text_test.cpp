/*
 * Checks folding, trimming, splitting, UTF-8 repair and pattern matching against literal results.
 * The fold table runs similar inputs through several recipes, so a change meant for one recipe
 * shows up beside the others. The remaining cases mix one-byte and multi-byte characters, because
 * counting or cutting by bytes would pass on plain ASCII.
 */
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <gmock/gmock.h>

namespace vesko {
namespace {

using testing::ElementsAre;
using text::Fold;

TEST(Text, FoldsDifferOnlyWhereTheirRecipesDo)
{
    constexpr Fold SPACES{.separators = Fold::Separators::CollapseSpaces};
    constexpr Fold WORDS{.separators = Fold::Separators::AsciiWords};
    constexpr Fold LOWER_WORDS{.letter_case = Fold::Case::Lower, .separators = Fold::Separators::AsciiWords};
    constexpr Fold COMPATIBLE{.form = Fold::Form::Compatibility};
    // The two word recipes differ on ß: the default case folding gives "ss", while lowering keeps
    // ß, which is no ASCII letter and so becomes a space: "stra e".
    const std::tuple<Fold, const char*, const char*> cases[] = {
        {SPACES, " Ação \u00a0\x1c e\tAVENTURA! ", "acao e aventura!"},
        {SPACES, "Ac\u0327a\u0303o Straße ﬁm Ёж", "acao strasse fim еж"},
        {WORDS, "¡Olá, mundo — 2²!", "ola mundo 2"},
        {WORDS, "Straße", "strasse"},
        {LOWER_WORDS, "Straße", "stra e"},
        {COMPATIBLE, "ᴴᴰ ² Ⅱ", "hd 2 ii"},
        {Fold{}, "ᴴᴰ ²", "ᴴᴰ ²"},
    };
    for (const auto& [recipe, input, expected] : cases) {
        EXPECT_EQ(text::fold(input, recipe), expected) << input;
    }
}

TEST(Text, CountsAndCutsWholeCodePoints)
{
    EXPECT_EQ(text::length("ação🎬"), 5U);
    EXPECT_EQ(text::left("🎬ção", 2), "🎬ç");
    EXPECT_EQ(text::trim("\u2003\x1f à\u00a0"), "à");
    EXPECT_EQ(text::trim("–-à–", "-–"), "à");
    EXPECT_THAT(text::split_words(" a\u00a0é  c "), ElementsAre("a", "é", "c"));
}

TEST(Text, MendsMalformedBytesAndKeepsTheRest)
{
    // A lead byte without its continuation becomes one mark, and so does the cut-off pair F0 9F,
    // but an encoded surrogate (ED A0 80) becomes three.
    EXPECT_EQ(text::mend_utf8("a\xE7\xE3o \xF0\x9F é\xED\xA0\x80"),
              "a\uFFFD\uFFFDo \uFFFD é\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(text::from_latin1("a\xE7\xE3o"), "ação");
}

TEST(Pattern, FollowsUnicodeRules)
{
    EXPECT_FALSE(Pattern(R"(\bação\b)").found_in("reação"));
    EXPECT_TRUE(Pattern("AÇÃO", Pattern::Case::Ignore).found_in("\xFF ação"));
    EXPECT_EQ(Pattern(R"(\s+|[\s_]x)").replace("a\x1c\u2003z_x", "."), "a.z.");
    // The empty match is found before, between and after the two letters, never between the two
    // bytes of one é.
    EXPECT_EQ(Pattern("x*").replace("éé", "-"), "-é-é-");
    // The first alternative matches just "a", so a full match has to go on to the second.
    EXPECT_TRUE(Pattern("a|ab").full_match("ab"));
    EXPECT_FALSE(Pattern("a").full_match("a\n"));
    EXPECT_FALSE(Pattern("(a)|(b)").search("b")->has(1));
}

} // namespace
} // namespace vesko
