// zolan-embed-assets <web folder> <output folder> <blob symbol> <depfile>
//
// Turns the web build's output folder into the embedded asset table: "asset_index.cpp",
// "asset_blob.S" and "asset_blob.bin" in the output folder, and a depfile that names every file
// and folder read, so that the build runs this again exactly when the web files change.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "asset_table_plan.hpp"
#include "table_sources.hpp"
#include "web_dist.hpp"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message) {
    std::cerr << "zolan-embed-assets: " << message << "\n";
    return 1;
}

// Written beside the target and renamed over it, so a failed run leaves no half file.
bool write_file(const fs::path& path, std::string_view content) {
    fs::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return fail(
            "usage: zolan-embed-assets <web folder> <output folder> <blob symbol> <depfile>");
    const fs::path web_folder = fs::absolute(argv[1]);
    const fs::path out_folder = fs::absolute(argv[2]);
    const std::string_view symbol = argv[3];
    const fs::path depfile = fs::absolute(argv[4]);

    auto dist = zolan::embed::read_web_dist(web_folder);
    if (!dist) return fail(dist.error());
    auto plan = zolan::embed::plan_asset_table(*dist);
    if (!plan) return fail(plan.error());

    std::error_code error;
    fs::create_directories(out_folder, error);
    if (error) return fail("cannot make " + out_folder.string() + ": " + error.message());
    const fs::path blob = out_folder / "asset_blob.bin";
    const fs::path index = out_folder / "asset_index.cpp";
    const std::pair<fs::path, std::string> outputs[] = {
        {blob, plan->blob},
        {out_folder / "asset_blob.S", zolan::embed::blob_assembly(blob, symbol)},
        {index, zolan::embed::index_source(*plan, symbol)},
        {depfile, zolan::embed::depfile_text(index, *dist)},
    };
    for (const auto& [path, content] : outputs)
        if (!write_file(path, content)) return fail("cannot write " + path.string());
    return 0;
}
