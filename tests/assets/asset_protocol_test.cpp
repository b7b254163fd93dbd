#include "framework/asset_protocol.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brotli_streams.hpp"
#include "embedded_asset_table.hpp"
#include "generated_asset_table.hpp"
#include "table_maker.hpp"

namespace {

using framework::resolve_asset_request;
using zolan::EmbeddedAssetProvider;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Built on first use and then shared, so the cases run against one provider.
const EmbeddedAssetProvider& fixture() {
    static const EmbeddedAssetProvider provider(zolan::generated_asset_table());
    return provider;
}

struct Case {
    std::string url;
    std::string served;  // the key whose bytes come back
    std::string content_type;
};

// The rows take a URL apart step by step. "/pos" names no file and ends at "/pos/index.html"; a
// trailing slash makes no difference; the query and fragment are cut off, whichever comes first;
// "%2F" is decoded before the lookup and so works as a separator. A path that matches nothing gets
// "/index.html".
TEST(AssetProtocol, ResolvesRequestsWithFallbacksAndTypes) {
    const std::vector<Case> cases = {
        {"app://localhost/", "/index.html", "text/html"},
        {"app://localhost", "/index.html", "text/html"},
        {"app://localhost/pos", "/pos/index.html", "text/html"},
        {"app://localhost/pos/", "/pos/index.html", "text/html"},
        {"app://localhost/404", "/404.html", "text/html"},
        {"app://localhost/404/", "/404.html", "text/html"},
        {"app://localhost/pos/index.html?x=1#y", "/pos/index.html", "text/html"},
        {"app://localhost/pos#y?x", "/pos/index.html", "text/html"},
        {"app://localhost//index.html", "/index.html", "text/html"},
        {"app://localhost/\\index.html", "/index.html", "text/html"},
        {"app://localhost/pos/./index.html", "/pos/index.html", "text/html"},
        {"app://localhost/help/first%20steps.txt", "/help/first steps.txt", "text/plain"},
        {"app://localhost/pos%2Findex.html", "/pos/index.html", "text/html"},
        {"app://localhost/_next/static/chunks/missing-0123456789abcdef.js", "/index.html",
         "text/html"},
        {"app://localhost/_next/static/chunks/webpack-3f1c9a7e5b2d8046.js",
         "/_next/static/chunks/webpack-3f1c9a7e5b2d8046.js", "text/javascript"},
        {"app://localhost/_next/static/media/vazirmatn-arabic-wght-normal.woff2",
         "/_next/static/media/vazirmatn-arabic-wght-normal.woff2", "application/font-woff"},
        {"app://localhost/brand/zolan.svg", "/brand/zolan.svg", "image/svg+xml"},
        {"app://localhost/manifest.webmanifest", "/manifest.webmanifest", "text/html"},
        {"app://localhost/index.txt", "/index.txt", "text/plain"},
        // The type comes from the request, not from the page served in its place.
        {"app://localhost/missing.svg", "/index.html", "image/svg+xml"},
        // Only our own origin has a path; "..", kept as a segment, names nothing.
        {"https://example.com/pos/", "/index.html", "text/html"},
        {"app://localhostpos/", "/index.html", "text/html"},
        {"app://localhost/../pos/index.html", "/index.html", "text/html"},
    };
    for (const auto& c : cases) {
        // Adds the URL to each failure message, since the expectations below do not print it.
        SCOPED_TRACE(c.url);
        auto response = resolve_asset_request(fixture(), c.url);
        // ASSERT leaves the test here, before a missing response could be dereferenced; the
        // remaining rows are then not run.
        ASSERT_TRUE(response.has_value()) << response.error();
        // Bodies are compared, not keys, so two keys that hold the same bytes count as equal here.
        EXPECT_EQ(text(response->body), text(*fixture().find_asset(c.served)));
        EXPECT_EQ(response->content_type, c.content_type);
        // The whole list is compared, so an additional header would fail the test as well.
        EXPECT_EQ(response->headers, (std::vector<std::pair<std::string, std::string>>{
                                         {"Access-Control-Allow-Origin", "app://localhost"}}));
    }
}

TEST(AssetProtocol, PagesGoOutAsUtf8TextAndOtherFilesByteForByte) {
    // D8 B3 is a complete two-byte letter and must survive. FF never occurs in UTF-8, and D9 opens
    // a two-byte sequence that "<" does not continue, so each of them becomes one U+FFFD, written
    // EF BF BD in the expected text.
    const std::string broken_page = "<!DOCTYPE html><p>\xD8\xB3\xFF\xD9</p>";
    const std::string broken_script = "var s = '\xFF';";
    auto page = zolan::embed::compress_one(broken_page);
    auto script = zolan::embed::compress_one(broken_script);
    // The provider refers to the table's streams rather than copying them, so the made table is
    // declared first and outlives it.
    zolan::testing::MadeTable made({{"/index.html", *page}, {"/a.js", *script}});
    EmbeddedAssetProvider provider(made.table());

    auto served_page = resolve_asset_request(provider, "app://localhost/");
    ASSERT_TRUE(served_page.has_value());
    EXPECT_EQ(text(served_page->body), "<!DOCTYPE html><p>\xD8\xB3\xEF\xBF\xBD\xEF\xBF\xBD</p>");
    auto served_script = resolve_asset_request(provider, "app://localhost/a.js");
    ASSERT_TRUE(served_script.has_value());
    // The same kind of stray byte in a script has to come back as it was stored.
    EXPECT_EQ(text(served_script->body), broken_script);
}

// Without a start page a path can go unanswered; the error names the decoded path.
TEST(AssetProtocol, FailsNamingThePathWhenNothingMatches) {
    auto script = zolan::embed::compress_one("1;");
    // With no "/index.html" in the table, the last fall-back fails too and the error becomes
    // visible.
    zolan::testing::MadeTable made({{"/a.js", *script}});
    EmbeddedAssetProvider provider(made.table());
    // The message shows the path without its outer slashes, and an empty path as "index.html".
    // "%D9%81" decodes to a whole letter, while the lone "%D8" after it is an unfinished sequence
    // and turns into U+FFFD. "100%" and "%zz" are not valid escapes, so they stay as written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"app://localhost/", "asset not found: index.html"},
        {"app://localhost/b%20c/", "asset not found: b c"},
        {"app://localhost/%D9%81%D8", "asset not found: \xD9\x81\xEF\xBF\xBD"},
        {"app://localhost/100%", "asset not found: 100%"},
        {"app://localhost/%zz", "asset not found: %zz"},
    };
    for (const auto& [url, message] : cases) {
        auto response = resolve_asset_request(provider, url);
        ASSERT_FALSE(response.has_value()) << url;
        EXPECT_EQ(response.error(), message);
    }
}

// A signature in the bytes wins over the extension, so "a.js" with PNG bytes is image/png; a name
// ending in .svg is the exception.
TEST(AssetProtocol, ContentTypeFromSignatureThenExtension) {
    using namespace std::string_literals;
    struct TypeCase {
        std::string path;
        // Rows with NUL bytes need the s suffix: without it "\0asm" would end at its first byte
        // and give an empty string.
        std::string bytes;
        std::string type;
    };
    // HTML is recognised after leading white space and in either letter case. In "v1.2/pos" the
    // dot belongs to the folder, so "pos" has no extension and gets text/html, the same as the
    // unlisted .webmanifest. An empty body has no signature, so "a.js" is typed by its name.
    const std::vector<TypeCase> cases = {
        {"f.woff2", "wOF2\0\1\0\0"s, "application/font-woff"},
        {"f.woff", "wOFF\0\1\0\0"s, "application/font-woff"},
        {"a.js", "\x89PNG\r\n\x1A\n\0\0"s, "image/png"},
        {"a", "\xFF\xD8\xFF\xE0"s, "image/jpeg"},
        {"a", "GIF89a..", "image/gif"},
        {"a", "GIF87a..", "image/gif"},
        {"a", "\0\0\1\0\1\0"s, "image/vnd.microsoft.icon"},
        {"a", "%PDF-1.7", "application/pdf"},
        {"a", "PK\3\4...."s, "application/zip"},
        {"a", "\x1F\x8B\x08\0"s, "application/gzip"},
        {"a.txt", "\0asm\1\0\0\0"s, "application/wasm"},
        {"a.txt", "<!DOCTYPE html><html>", "text/html"},
        {"a.txt", "\n  <!doctype HTML>", "text/html"},
        {"a.txt", "<html lang=\"fa\">", "text/html"},
        {"a.txt", "<p>x</p>", "text/html"},
        {"a.txt", "<!-- note -->", "text/html"},
        // Not a tag opening, or cut short: the extension decides.
        {"a.txt", "<pre>", "text/plain"},
        {"a.txt", "<html", "text/plain"},
        // An .svg request is typed by its name even when its bytes look like something else.
        {"x.svg", "<!DOCTYPE html><html>", "image/svg+xml"},
        {"x.svg", "\x89PNG\r\n\x1A\n"s, "image/svg+xml"},
        // Text without a signature: the extension table.
        {"a.bin", "1", "application/octet-stream"},
        {"a.css", "1", "text/css"},
        {"a.less", "1", "text/css"},
        {"a.sass", "1", "text/css"},
        {"a.styl", "1", "text/css"},
        {"a.csv", "1", "text/csv"},
        {"a.html", "1", "text/html"},
        {"a.ico", "1", "image/vnd.microsoft.icon"},
        {"a.js", "1", "text/javascript"},
        {"a.mjs", "1", "text/javascript"},
        {"a.json", "{}", "application/json"},
        {"a.jsonld", "{}", "application/ld+json"},
        {"a.mp4", "1", "video/mp4"},
        {"a.rtf", "1", "application/rtf"},
        {"a.svg", "1", "image/svg+xml"},
        {"a.txt", "1", "text/plain"},
        {"manifest.webmanifest", "{}", "text/html"},
        {"pos", "1", "text/html"},
        {"v1.2/pos", "1", "text/html"},
        {"a.js", "", "text/javascript"},
    };
    for (const auto& c : cases) {
        auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(framework::content_type_of(c.path, bytes), c.type) << c.path << " " << c.bytes;
    }
}

}  // namespace
