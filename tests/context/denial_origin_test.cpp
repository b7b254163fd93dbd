// A denial refuses only callers its origin rule admits; its window patterns play no part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_app_context.hpp"

namespace {

using namespace framework::acl;

WildcardPattern pattern(const char* text) {
    return *WildcardPattern::compile(text);
}

const OriginRule local_rule = LocalOrigin{};
const OriginRule shop_rule = RemoteOrigin{pattern("https://shop.example/*")};

struct Case {
    const char* name;
    const OriginRule& denial_origin;
    const char* denial_window;
    CallerOrigin caller;
    bool admitted;
};

TEST(DenialOrigin, RefusesOnlyTheCallersItsRuleAdmits) {
    const Case cases[] = {
        {"a remote denial leaves local pages", shop_rule, "main", CallerIsLocal{}, true},
        {"a remote denial refuses its site", shop_rule, "main",
         CallerIsRemote{"https://shop.example/cart"}, false},
        {"a local denial leaves the remote site", local_rule, "main",
         CallerIsRemote{"https://shop.example/cart"}, true},
        {"a local denial refuses local pages", local_rule, "main", CallerIsLocal{}, false},
        {"a denial for another window still refuses", local_rule, "other", CallerIsLocal{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Granted to local pages and to the site, in "main"; then denied.
        ResolvedPermissionTable table;
        table.allowed["plugin:window|title"] = {
            {.origin = LocalOrigin{}, .windows = {pattern("main")}},
            {.origin = shop_rule, .windows = {pattern("main")}}};
        table.denied["plugin:window|title"] = {
            {.origin = c.denial_origin, .windows = {pattern(c.denial_window)}}};
        auto grants = lookup(table, "plugin:window|title", {"main", "main", c.caller});
        EXPECT_EQ(grants.has_value(), c.admitted);
    }
}

}  // namespace
