/*
 * Checks which texts parse as a literal IP address with a port, and how text is trimmed and tested
 * for valid UTF-8. The address tests look at the family, host bytes and port of a few results,
 * then run lists of accepted and refused texts. The text helpers get tables of their own. No state
 * passes between the tests, so a new case is one more list entry.
 */
#include <gtest/gtest.h>

#include "platform/tcp.hpp"
#include "unicode_trim.hpp"

namespace {

using platform::parse_socket_address;
using platform::SocketAddress;

TEST(SocketAddress, LiteralAddressesParse) {
    auto v4 = parse_socket_address("192.168.1.20:9100");
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->family, SocketAddress::Family::ipv4);
    // The host array has 16 bytes for either family; an IPv4 address sits in the first four, in
    // written order.
    EXPECT_EQ((std::array<std::uint8_t, 4>{v4->host[0], v4->host[1], v4->host[2], v4->host[3]}),
              (std::array<std::uint8_t, 4>{192, 168, 1, 20}));
    EXPECT_EQ(v4->port, 9100);

    auto v6 = parse_socket_address("[fe80::1:2]:65535");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->family, SocketAddress::Family::ipv6);
    // The bytes not named start as zero. In fe80::1:2 the last two groups are 1 and 2, so their
    // low bytes land at 13 and 15.
    std::array<std::uint8_t, 16> expected{0xfe, 0x80};
    expected[13] = 1;
    expected[15] = 2;
    EXPECT_EQ(v6->host, expected);
    EXPECT_EQ(v6->port, 65535);

    // The dotted tail fills bytes 12 to 15, after the ffff group at 10 and 11. Port 0 parses too.
    auto mapped = parse_socket_address("[::ffff:10.0.0.1]:0");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->host[10], 0xff);
    EXPECT_EQ(mapped->host[12], 10);
    EXPECT_EQ(mapped->host[15], 1);

    for (const char* text : {"0.0.0.0:1", "255.255.255.255:80", "[::]:1", "[::1]:9100",
                             "[1:2:3:4:5:6:7:8]:1", "[1::8]:1", "[1:2:3:4:5:6::]:1"})
        EXPECT_TRUE(parse_socket_address(text)) << text;
}

TEST(SocketAddress, AnythingButALiteralIsRefused) {
    // Without brackets, the 9100 in "fe80::1:9100" could be one more group. "[1:2:3:4:5:6:7::8]"
    // already has eight groups, which leaves none for the "::" to stand for.
    for (const char* text : {"printer.local:9100",
                             "localhost:9100",
                             "::1",
                             "fe80::1:9100",
                             "192.168.1.20:",
                             "192.168.1.20",
                             "256.1.1.1:80",
                             "1.2.3:80",
                             "1.2.3.4.5:80",
                             "01.2.3.4:80",
                             "1.2.3.4:65536",
                             "1.2.3.4:-1",
                             "1.2.3.4:+80",
                             "1.2.3.4: 80",
                             " 1.2.3.4:80",
                             "[::1]",
                             "[::1]:",
                             "[::1:80",
                             "[1:2:3:4:5:6:7:8:9]:1",
                             "[1::2::3]:1",
                             "[1:2:3:4:5:6:7::8]:1",
                             "[12345::]:1",
                             "[::1%1]:80",
                             ":80",
                             ""})
        EXPECT_FALSE(parse_socket_address(text)) << text;
}

TEST(UnicodeTrim, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    for (auto c : std::vector<Case>{
             {"  12.5 kg\r\n", "12.5 kg"},
             {"\t\v\f ST,GS,+  1.250kg \r", "ST,GS,+  1.250kg"},
             {"\u00a0\u3000وزن ۱۲\u2028\u0085", "وزن ۱۲"},
             {"\r\n", ""},
             {"", ""},
             {"\u200b1\u200b", "\u200b1\u200b"},  // a zero-width space is not white space
         })
        EXPECT_EQ(zolan::trim_unicode_white_space(c.text), c.trimmed) << c.text;
}

TEST(UnicodeTrim, RecognisesWellFormedUtf8) {
    EXPECT_TRUE(zolan::is_valid_utf8("وزن 12 kg \xf0\x9f\x98\x80\n"));
    // In order: a byte UTF-8 has no use for, an overlong "/", the surrogate U+D800, U+110000 just
    // past the last code point, and a three-byte sequence cut after two.
    for (std::string_view bad :
         {"\xff\n", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"})
        EXPECT_FALSE(zolan::is_valid_utf8(bad));
}

}  // namespace
