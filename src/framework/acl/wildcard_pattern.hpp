#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace framework::acl {

// A label pattern: "*" matches any run of characters, "?" any one character, everything else
// itself, case-sensitively. Compiled once, matched many times.
class WildcardPattern {
  public:
    static std::expected<WildcardPattern, std::string> compile(std::string_view text);
    bool matches(std::string_view label) const;
    const std::string& text() const { return text_; }

  private:
    enum class Kind { literal, any_run, any_one };
    struct Token {
        Kind kind;
        std::string literal;
    };
    std::string text_;
    std::vector<Token> tokens_;
};

}  // namespace framework::acl
