// The program's identity, fixed at build time.
#pragma once

namespace zolan::identity {

inline constexpr const char* product_name = "ZolanZazevavora";
inline constexpr const char* main_binary_name = "zolan-zazevavora";
// Must parse as a semantic version: package_info() throws otherwise, and build_app_context() then
// fails. The configuration receives this same text as it stands.
inline constexpr const char* version = "1.0.0";
inline constexpr const char* identifier = "ir.zolan.zazevavora";
inline constexpr const char* authors = "";
inline constexpr const char* description = "Zolan desktop shell";
inline constexpr const char* package_name = "zolan-zazevavora";

}  // namespace zolan::identity
