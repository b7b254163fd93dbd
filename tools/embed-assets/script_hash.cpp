#include "script_hash.hpp"

#include <openssl/evp.h>

namespace zolan::embed {

std::optional<std::string> script_hash_text(std::string_view script) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_size = 0;
    if (!EVP_Digest(script.data(), script.size(), digest, &digest_size, EVP_sha256(), nullptr))
        return std::nullopt;
    unsigned char base64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    int length = EVP_EncodeBlock(base64, digest, static_cast<int>(digest_size));
    return "'sha256-" + std::string(reinterpret_cast<const char*>(base64), length) + "'";
}

}  // namespace zolan::embed
