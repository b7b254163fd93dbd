#include "framework/acl/wildcard_pattern.hpp"

namespace framework::acl {

std::expected<WildcardPattern, std::string> WildcardPattern::compile(std::string_view text) {
    WildcardPattern pattern;
    pattern.text_ = text;
    for (char c : text) {
        if (c == '*') {
            // Consecutive stars mean the same as one.
            if (pattern.tokens_.empty() || pattern.tokens_.back().kind != Kind::any_run)
                pattern.tokens_.push_back({Kind::any_run, {}});
        } else if (c == '?') {
            pattern.tokens_.push_back({Kind::any_one, {}});
        } else if (!pattern.tokens_.empty() && pattern.tokens_.back().kind == Kind::literal) {
            pattern.tokens_.back().literal += c;
        } else {
            pattern.tokens_.push_back({Kind::literal, std::string(1, c)});
        }
    }
    return pattern;
}

bool WildcardPattern::matches(std::string_view label) const {
    // Greedy match with one back-tracking point: the last star seen.
    std::size_t token = 0, pos = 0;
    std::size_t star_token = tokens_.size(), star_pos = 0;
    while (pos < label.size() || token < tokens_.size()) {
        if (token < tokens_.size()) {
            const Token& t = tokens_[token];
            if (t.kind == Kind::any_run) {
                star_token = token++;
                star_pos = pos;
                continue;
            }
            if (t.kind == Kind::any_one && pos < label.size()) {
                ++token;
                ++pos;
                continue;
            }
            if (t.kind == Kind::literal && label.substr(pos).starts_with(t.literal)) {
                ++token;
                pos += t.literal.size();
                continue;
            }
        }
        if (star_token == tokens_.size() || star_pos >= label.size()) return false;
        token = star_token + 1;
        pos = ++star_pos;
    }
    return true;
}

}  // namespace framework::acl
