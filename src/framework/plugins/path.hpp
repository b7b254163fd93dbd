// Path text helpers of the "path" plug-in: they only compute, no file is looked at.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework::plugins::path {

// The last component, less `ext` when it ends with it (and is more than it).
std::expected<std::string, std::string> basename(std::string_view path,
                                                 std::optional<std::string_view> ext);
std::expected<std::string, std::string> dirname(std::string_view path);
// The extension without its dot.
std::expected<std::string, std::string> extname(std::string_view path);
bool is_absolute(std::string_view path);
// "." and ".." worked out in the text; "." for an empty path; a trailing separator is kept.
std::string normalize(std::string_view path);
// The parts one after the other, then normalized.
std::string join(const std::vector<std::string>& parts);
// From `base`, each part in turn (an absolute part starts over), normalized.
std::string resolve(std::string_view base, const std::vector<std::string>& parts);

}  // namespace framework::plugins::path
