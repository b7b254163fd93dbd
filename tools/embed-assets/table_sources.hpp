// The files the build compiles: a small index in C++, an assembler file that links the blob
// with .incbin, and the dependency list for Ninja.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "asset_table_plan.hpp"
#include "web_dist.hpp"

namespace zolan::embed {

// `symbol` names the blob; it must be a C identifier.
std::string index_source(const AssetTablePlan& plan, std::string_view symbol);
std::string blob_assembly(const std::filesystem::path& blob, std::string_view symbol);
// "<target>: <every file> <every folder>"; a folder's time changes when a file is added or
// removed, so that counts as a change too.
std::string depfile_text(const std::filesystem::path& target, const WebDist& dist);

}  // namespace zolan::embed
