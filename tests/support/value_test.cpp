/*
 * Fixes the exact behaviour of JSON parsing and writing, number reading, and the text, emptiness
 * and flag views of a value. The value tests build their inputs with the JSON parser, so a parser
 * failure shows up in them too. Refused input is expected as an empty optional, which keeps it
 * apart from a genuine zero or false.
 */
#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/value.h"

#include <gmock/gmock.h>

namespace vesko {
namespace {

TEST(Value, HasTheTextFormThatStoredHashesRelyOn)
{
    // A float keeps its ".0", so 12.0 and 12 have different texts. Exponents begin at 1e16 and
    // below 0.0001, with at least two digits: 1e-5 becomes "1e-05".
    const std::pair<const char*, const char*> cases[] = {
        {"12.0", "12.0"},  {"12", "12"},         {"1e6", "1000000.0"}, {"1e15", "1000000000000000.0"},
        {"1e16", "1e+16"}, {"0.0001", "0.0001"}, {"1e-5", "1e-05"},    {"true", "True"},
        {"null", "None"},  {R"("é")", "é"},
    };
    for (const auto& [json, expected] : cases) {
        EXPECT_EQ(text_form(*parse_json(json)), expected);
    }
}

TEST(Value, TellsEmptyFromMerelyOdd)
{
    for (const char* json : {"null", "false", "0", "0.0", R"("")", "[]", "{}"}) {
        EXPECT_TRUE(is_empty(*parse_json(json))) << json;
    }
    for (const char* json : {R"("0")", R"(" ")", "[0]", "0.5", "true"}) {
        EXPECT_FALSE(is_empty(*parse_json(json))) << json;
    }
}

TEST(Value, ReadsFlagsAsTruthValuesOrWholeNumbers)
{
    // Text counts only when it spells a number, so "1" is a flag and "true" in quotes is not. The
    // number 0.5 reads as false although it is not zero.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"true", true},
        {"false", false},
        {"1", true},
        {"0", false},
        {"-2", true},
        {"0.5", false},
        {R"("1")", true},
        {R"(" 0 ")", false},
        {R"("true")", std::nullopt},
        {R"("false")", std::nullopt},
        {R"("")", std::nullopt},
        {"null", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        EXPECT_EQ(to_flag(*parse_json(json)), expected) << json;
    }
}

TEST(Number, ReadsOnlyWholeLiteralsThatFit)
{
    EXPECT_EQ(parse_double(" +7.5 "), 7.5);
    // An underscore is allowed between digits only: this reads as 10 times 10, while "1_" and "_1"
    // below are refused.
    EXPECT_EQ(parse_double("1_0.e1"), 100.0);
    EXPECT_EQ(parse_integer("-٤٢"), -42);
    for (const char* bad : {"", "7,5", "0x10", "1 2", "+-1", "1_", "_1"}) {
        EXPECT_EQ(parse_double(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(parse_integer("7.0"), std::nullopt);
    // This is 2 to the 63rd, one more than a signed 64-bit integer holds.
    EXPECT_EQ(parse_integer("9223372036854775808"), std::nullopt);
    EXPECT_EQ(to_integer(1e19), std::nullopt);
    EXPECT_EQ(to_integer(-7.9), -7);
    // The nearest double to 2.675 lies slightly below it, hence 2.67. The exact tie 2.5 goes to
    // the even neighbour, 2.
    EXPECT_EQ(round_to(2.675, 2), 2.67);
    EXPECT_EQ(round_to(2.5), 2.0);
}

TEST(Json, WritesEachStyleExactly)
{
    const Json value = *parse_json(R"({"b":[1,2.0,{}],"a":"é🎬\n\u0001"})");
    EXPECT_EQ(dump_json(value), R"({"b":[1,2.0,{}],"a":"é🎬\n\u0001"})");
    // The emoji lies above U+FFFF, so ASCII output needs a surrogate pair of two escapes.
    EXPECT_EQ(dump_json(value, {.ascii_only = true, .spaced = true, .sorted_keys = true}),
              R"({"a": "\u00e9\ud83c\udfac\n\u0001", "b": [1, 2.0, {}]})");
    EXPECT_EQ(dump_json(*parse_json(R"({"a":[1,[]]})"), {.indent = 2}),
              "{\n  \"a\": [\n    1,\n    []\n  ]\n}");
}

TEST(Json, ToleratesLaxWritersButNotHostileDepth)
{
    // A lone surrogate is replaced, but an escaped backslash before "ud83c" is ordinary text.
    // Likewise NaN becomes null only outside a string.
    EXPECT_EQ(parse_json(R"(["\ud83c x", "\ud83c\udfac", "\\ud83c NaN", NaN, -Infinity])"),
              Json::array({"\uFFFD x", "🎬", "\\ud83c NaN", nullptr, nullptr}));
    // The brackets balance, so it is the depth alone that gets this refused.
    EXPECT_FALSE(parse_json(std::string(100'000, '[') + std::string(100'000, ']')));
    EXPECT_FALSE(parse_json("{\"a\":"));
}

} // namespace
} // namespace vesko
