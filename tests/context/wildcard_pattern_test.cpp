#include "framework/acl/wildcard_pattern.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WildcardPattern, MatchesStarsAndQuestionMarks) {
    struct Case {
        const char* pattern;
        const char* label;
        bool matches;
    };
    const Case cases[] = {
        {"main", "main", true},  {"main", "Main", false}, {"main", "main2", false},
        {"main", "mai", false},  {"main", "", false},     {"*", "", true},
        {"*", "anything", true}, {"m*n", "main", true},   {"m*n", "mains", false},
        {"ma?n", "main", true},  {"ma?n", "man", false},  {"*-*", "a-b", true},
        {"*-*", "ab", false},    {"a**b", "ab", true},    {"*ab", "aab", true},
        {"", "", true},          {"", "x", false},
    };
    for (const auto& c : cases) {
        auto pattern = framework::acl::WildcardPattern::compile(c.pattern);
        ASSERT_TRUE(pattern);
        EXPECT_EQ(pattern->matches(c.label), c.matches) << c.pattern << " ~ " << c.label;
    }
}

}  // namespace
