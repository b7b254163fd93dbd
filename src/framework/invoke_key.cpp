#include "framework/invoke_key.hpp"

#include <random>

namespace framework {

std::string make_invoke_key() {
    std::random_device device;  // the system's entropy source
    static constexpr char hex[] = "0123456789abcdef";
    std::string key;
    for (int word = 0; word < 8; ++word) {
        unsigned value = device();
        for (int nibble = 0; nibble < 8; ++nibble, value >>= 4) key += hex[value & 0xF];
    }
    return key;
}

}  // namespace framework
