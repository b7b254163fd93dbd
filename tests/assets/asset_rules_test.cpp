// The request rules and script hashes over a folder made to tell them apart (rules-web-dist):
// every candidate of a fall-back holds bytes of its own, the scripts' hashes are out of order
// by path, and one Persian path is requested with lower-case escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded_asset_table.hpp"
#include "framework/asset_protocol.hpp"
#include "generated_asset_table.hpp"

namespace {

const zolan::EmbeddedAssetProvider& rules_fixture() {
    static const zolan::EmbeddedAssetProvider provider(zolan::generated_asset_table());
    return provider;
}

// The fixture files' contents, as written there.
const std::string start_page = "<!DOCTYPE html><title>start page</title>\n";
const std::string not_found_page = "<!DOCTYPE html><title>not-found page</title>\n";
const std::string not_found_folder = "<!DOCTYPE html><title>not-found route folder</title>\n";
const std::string notes_file = "the file named notes\n";
const std::string notes_page = "<!DOCTYPE html><title>notes page</title>\n";
const std::string daily_sales = "فروش روزانه\n";

struct Case {
    std::string url;
    const std::string& body;
    std::string content_type;
};

TEST(AssetRules, EachFallBackIsTriedInItsOrder) {
    const std::vector<Case> cases = {
        // The path, then ".html", then "/index.html", then the start page.
        {"app://localhost/notes", notes_file, "text/html"},
        {"app://localhost/notes.html", notes_page, "text/html"},
        {"app://localhost/404", not_found_page, "text/html"},
        {"app://localhost/404/", not_found_page, "text/html"},
        {"app://localhost/404/index.html", not_found_folder, "text/html"},
        {"app://localhost/missing", start_page, "text/html"},
        // Hexadecimal digits of an escape in either case.
        {"app://localhost/%d8%b1%d8%a7%d9%87%d9%86%d9%85%d8%a7/%d9%81%d8%b1%d9%88%d8%b4.txt",
         daily_sales, "text/plain"},
        {"app://localhost/%D8%B1%D8%a7%d9%87%D9%86%d9%85%D8%A7/%D9%81%D8%B1%D9%88%D8%B4.txt",
         daily_sales, "text/plain"},
        {"app://localhost/404%2findex.html", not_found_folder, "text/html"},
    };
    for (const auto& c : cases) {
        auto response = framework::resolve_asset_request(rules_fixture(), c.url);
        ASSERT_TRUE(response.has_value()) << c.url << ": " << response.error();
        EXPECT_EQ(std::string(response->body.begin(), response->body.end()), c.body) << c.url;
        EXPECT_EQ(response->content_type, c.content_type) << c.url;
    }
}

TEST(AssetRules, ScriptHashesAreSortedByTextNotByPath) {
    // By path the scripts are a, app/d (the same bytes as a), b, c; their hashes, from
    // `openssl dgst -sha256 -binary FILE | base64`, in that order: 4U8B.., 4U8B.., hq+1.., CsnN..
    std::vector<std::string> texts;
    for (const auto& hash : zolan::generated_asset_table().script_hashes)
        texts.emplace_back(hash.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "'sha256-4U8BJGzonz9nI0vjeRqtXoyLfHDq2Rv/BiHVd0lmIac='",
                         "'sha256-4U8BJGzonz9nI0vjeRqtXoyLfHDq2Rv/BiHVd0lmIac='",
                         "'sha256-CsnNiauT+sHmONu+Ell0nV4vKjVukYVdBWipIpFj7EU='",
                         "'sha256-hq+17SJzXcyHNNE7//BkANU2ogg8V7eDdQC6SCzUVJc='",
                     }));
}

}  // namespace
