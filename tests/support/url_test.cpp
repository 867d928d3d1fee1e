/*
 * Checks that addresses are split without being changed, and that normalising and validating are
 * left to the accessors of the parts. Escaping and query building are then tested apart from
 * splitting. The two escape spaces differently: a component gets %20, a query gets a plus sign.
 */
#include "vesko_play/support/url.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

TEST(Url, SplitKeepsEveryComponentAsWritten)
{
    // The delimiters recur on purpose: the first "?" starts the query and the second belongs to
    // it, while the last "@" ends the user info, so the password may hold one.
    const auto parts = url::split("HTTPS://ana:p@ss@TV.Example:8080/a/../b%2f?x=1?y#top#2");
    EXPECT_EQ(parts.scheme, "HTTPS");
    EXPECT_EQ(parts.authority, "ana:p@ss@TV.Example:8080");
    EXPECT_EQ(parts.path, "/a/../b%2f");
    EXPECT_EQ(parts.query, "x=1?y");
    EXPECT_EQ(parts.fragment, "top#2");
    EXPECT_EQ(parts.user_info(), "ana:p@ss");
}

TEST(Url, ReadsHostAndPortOnlyFromAWellFormedAuthority)
{
    // A port that cannot be used is dropped and the host kept: 65536 is one above the 16-bit
    // limit. An unbalanced bracket or a missing "//" leaves no host at all.
    const struct {
        std::string_view address;
        bool is_http;
        std::string_view host;
        std::optional<int> port;
    } cases[] = {
        {"HTTP://u:p@TV.Example:8080?a", true, "tv.example", 8080},
        {"http://[::1]:80/", true, "::1", 80},
        {"http://host:65536", true, "host", {}},
        {"http://host:-1", true, "host", {}},
        {"http://[::1/", false, "", {}},
        {"http://host]/", false, "", {}},
        {"http:host", false, "", {}},
        {"http://", false, "", {}},
        {"rtmp://host/live", false, "host", {}},
        {"10.0.0.1:8080", false, "", {}},
        {"", false, "", {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.address);
        const auto parts = url::split(expected.address);
        EXPECT_EQ(parts.is_http(), expected.is_http);
        EXPECT_EQ(parts.host(), expected.host);
        EXPECT_EQ(parts.port(), expected.port);
    }
}

TEST(Url, EncodesEveryReservedByteAndDecodesOnce)
{
    EXPECT_EQ(url::encode("a+ /#%é-._~"), "a%2B%20%2F%23%25%C3%A9-._~");
    // "%2520" gives "%20" and not a space, since decoded output is not read again. Incomplete or
    // non-hexadecimal escapes stay as they are.
    EXPECT_EQ(url::decode("%2520+%c3%A9%zz%4"), "%20+é%zz%4");
    EXPECT_EQ(url::decode("%41"), "A");
}

TEST(Url, QueriesKeepTheirOrderAndSurviveARoundTrip)
{
    const url::Query query{{"user", "a b"}, {"password", "1+1&=#"}, {"empty", ""}};
    EXPECT_EQ(url::with_query("http://h/p", query), "http://h/p?user=a+b&password=1%2B1%26%3D%23&empty=");
    EXPECT_EQ(url::with_query("http://h/p?a=1", {{"b", "2"}}), "http://h/p?a=1&b=2");
    // The round trip also covers the empty value, which must come back as an entry.
    EXPECT_EQ(url::decode_query(url::encode_query(query)), query);
}

} // namespace
} // namespace vesko::test
