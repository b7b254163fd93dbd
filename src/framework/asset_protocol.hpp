// Answers the web view's requests of the application's own origin from the asset provider.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/asset_provider.hpp"

namespace framework {

struct AssetResponse {
    std::vector<std::uint8_t> body;
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Resolves a request URL ("app://localhost/pos/?x=1") to an asset, trying the path, then
// path + ".html", then path + "/index.html", then "index.html". Fails, naming the path, only
// when none of them is in the provider.
std::expected<AssetResponse, std::string> resolve_asset_request(const AssetProvider& assets,
                                                                std::string_view url);

// The content type of bytes served for `request_path`: their signature, unless the path ends in
// ".svg" or the signature is unknown; then the path's extension.
std::string content_type_of(std::string_view request_path, std::span<const std::uint8_t> bytes);

}  // namespace framework
