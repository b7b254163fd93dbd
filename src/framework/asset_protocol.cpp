#include "framework/asset_protocol.hpp"

#include <array>
#include <optional>

#include "framework/app_origin.hpp"
#include "framework/utf8_text.hpp"

namespace framework {
namespace {

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes the byte XX; a "%" without two hexadecimal digits stays as it is.
std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes.push_back(text[i]);
    }
    return bytes;
}

// The decoded path below the application's origin; empty for a URL of any other origin. The
// origin must end where the path begins, so "app://localhost.example/x" is not ours.
std::string request_path(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    if (!url.starts_with(app_origin)) return "";
    std::string_view path = url.substr(app_origin.size());
    if (!path.empty() && path.front() != '/') return "";
    if (path.ends_with('/')) path.remove_suffix(1);
    return to_valid_utf8(percent_decode(path));
}

// "/" and the path's segments, split at "/" or "\", without empty and "." segments.
std::string asset_key(std::string_view candidate) {
    std::string key;
    std::size_t start = 0;
    while (start <= candidate.size()) {
        std::size_t end = candidate.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = candidate.size();
        std::string_view segment = candidate.substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            key += '/';
            key += segment;
        }
        start = end + 1;
    }
    return key.empty() ? "/" : key;
}

struct Found {
    std::string key;
    std::vector<std::uint8_t> bytes;
};

std::optional<Found> find_with_fallbacks(const AssetProvider& assets, const std::string& path) {
    const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html",
                                                   "index.html"};
    for (const auto& candidate : candidates) {
        std::string key = asset_key(candidate);
        if (auto bytes = assets.find_asset(key)) return Found{std::move(key), std::move(*bytes)};
    }
    return std::nullopt;
}

bool starts_with_bytes(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    return as_text(bytes).starts_with(prefix);
}

bool is_html_white_space(std::uint8_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

// An HTML document opens, after white space, with one of these tags (any case) followed by a
// blank or ">".
bool looks_like_html(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::string_view, 17> openings = {"<!DOCTYPE HTML",
                                                                  "<HTML",
                                                                  "<HEAD",
                                                                  "<SCRIPT",
                                                                  "<IFRAME",
                                                                  "<H1",
                                                                  "<DIV",
                                                                  "<FONT",
                                                                  "<TABLE",
                                                                  "<A",
                                                                  "<STYLE",
                                                                  "<TITLE",
                                                                  "<B",
                                                                  "<BODY",
                                                                  "<BR",
                                                                  "<P",
                                                                  "<!--"};
    std::size_t start = 0;
    while (start < bytes.size() && is_html_white_space(bytes[start])) ++start;
    std::string_view text = as_text(bytes.subspan(start));
    for (std::string_view opening : openings) {
        if (text.size() <= opening.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < opening.size() && same; ++i) {
            char c = text[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = c == opening[i];
        }
        char after = text[opening.size()];
        if (same && (after == ' ' || after == '>')) return true;
    }
    return false;
}

std::optional<std::string_view> type_from_signature(std::span<const std::uint8_t> bytes) {
    using namespace std::string_view_literals;
    struct Signature {
        std::string_view prefix;
        std::string_view type;
    };
    static constexpr std::array<Signature, 13> signatures = {{
        {"wOFF"sv, "application/font-woff"},
        {"wOF2"sv, "application/font-woff"},
        {"\x89PNG\r\n\x1A\n"sv, "image/png"},
        {"\xFF\xD8\xFF"sv, "image/jpeg"},
        {"GIF87a"sv, "image/gif"},
        {"GIF89a"sv, "image/gif"},
        {"\0\0\1\0"sv, "image/vnd.microsoft.icon"},
        {"%PDF-"sv, "application/pdf"},
        {"PK\3\4"sv, "application/zip"},
        {"PK\5\6"sv, "application/zip"},
        {"PK\7\x08"sv, "application/zip"},
        {"\x1F\x8B\x08"sv, "application/gzip"},
        {"\0asm"sv, "application/wasm"},
    }};
    for (const auto& signature : signatures)
        if (starts_with_bytes(bytes, signature.prefix)) return signature.type;
    if (looks_like_html(bytes)) return "text/html";
    return std::nullopt;
}

std::string_view type_from_extension(std::string_view path) {
    struct Extension {
        std::string_view name;
        std::string_view type;
    };
    static constexpr std::array<Extension, 16> extensions = {{
        {"bin", "application/octet-stream"},
        {"css", "text/css"},
        {"less", "text/css"},
        {"sass", "text/css"},
        {"styl", "text/css"},
        {"csv", "text/csv"},
        {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"jsonld", "application/ld+json"},
        {"mp4", "video/mp4"},
        {"rtf", "application/rtf"},
        {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
    }};
    std::size_t dot = path.rfind('.');
    std::string_view last = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& extension : extensions)
        if (extension.name == last) return extension.type;
    return "text/html";
}

}  // namespace

std::string content_type_of(std::string_view request_path, std::span<const std::uint8_t> bytes) {
    if (!request_path.ends_with(".svg"))
        if (auto type = type_from_signature(bytes)) return std::string(*type);
    return std::string(type_from_extension(request_path));
}

std::expected<AssetResponse, std::string> resolve_asset_request(const AssetProvider& assets,
                                                                std::string_view url) {
    std::string path = request_path(url);
    if (path.empty())
        path = "index.html";
    else if (path.front() == '/')
        path.erase(0, 1);

    auto found = find_with_fallbacks(assets, path);
    if (!found) return std::unexpected("asset not found: " + path);

    // Pages go out as UTF-8 text; no content-security policy is configured to add to them.
    if (found->key.ends_with(".html")) {
        std::string text = to_valid_utf8(as_text(found->bytes));
        if (text != as_text(found->bytes)) found->bytes.assign(text.begin(), text.end());
    }
    AssetResponse response;
    response.content_type = content_type_of(path, found->bytes);
    response.headers = {{"Access-Control-Allow-Origin", std::string(app_origin)}};
    response.body = std::move(found->bytes);
    return response;
}

}  // namespace framework
