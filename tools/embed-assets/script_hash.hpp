// The content-security-policy source expression of a script: "'sha256-" + Base64 + "'".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zolan::embed {

// Nothing only when the digest cannot be computed (OpenSSL out of memory).
std::optional<std::string> script_hash_text(std::string_view script);

}  // namespace zolan::embed
