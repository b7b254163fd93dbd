// The generator as the build runs it: a real process over real folders, and a small CMake
// project that embeds a folder and is rebuilt as files change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns a new folder for as long as the object lives. Its contents go with it, also when a failed
// ASSERT leaves the test early.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string. It
        // creates the folder under a name that is not yet taken, which keeps parallel test runs
        // apart.
        std::string pattern = (fs::temp_directory_path() / "zolan-embed-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The overload with an error code does not throw for a file it cannot remove, and a
        // destructor must not throw.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Creates missing parent folders first and replaces a file that already exists. The stream is a
// temporary that closes at the end of its statement, so the content is on disk before the next
// command runs.
void write(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Run {
    // The value std::system returns, which on POSIX is a wait status and not the plain exit code.
    // Compare it only with zero.
    int status;
    std::string output;
};

// Runs a shell command with its output in a file (no pipes to fill up).
Run run(const std::string& command, const fs::path& log) {
    // The log takes both output streams and is truncated by each command, so the text read back
    // belongs to this command alone even when a test reuses one log path.
    int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
    return {status, read(log)};
}

// Makes the shell take a path with spaces, such as "web dist", as one argument.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct FailureCase {
    std::string name;
    // Called with the web folder already created and empty. A case adds files to it or, for the
    // missing folder, removes it.
    std::function<void(const fs::path& web)> prepare;
    std::string message;
    std::string file;  // how the message names the file
};

TEST(Generator, StopsWithAMessageNamingTheFile) {
    const std::vector<FailureCase> cases = {
        {"a name that is not UTF-8",
         [](const fs::path& web) {
             write(web / "index.html", "<p>");
             // The byte FF never occurs in UTF-8. The message must show it as EF BF BD, the
             // replacement character, so that the output itself stays valid text.
             write(web / "scripts" / "bad\xFF-name.js", "1;");
         },
         "the file name is not valid UTF-8: ", "scripts/bad\xEF\xBF\xBD-name.js"},
        {"an unreadable file",
         [](const fs::path& web) {
             write(web / "index.html", "<p>");
             // A link whose target does not exist is listed in the folder but cannot be opened.
             // Unlike a file with its permissions removed, it also fails for the root user.
             fs::create_symlink(web / "nowhere.js", web / "gone.js");
         },
         "cannot read ", "gone.js"},
        {"a folder without files",
         [](const fs::path& web) { fs::create_directories(web / "empty" / "inner"); },
         " holds no files", "/web "},
        {"a missing folder", [](const fs::path& web) { fs::remove(web); }, " does not exist",
         "/web "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path web = temp.path() / "web";
        fs::create_directories(web);
        c.prepare(web);
        const fs::path out = temp.path() / "out";
        // The output folder does not exist yet at this point; the test only names it.
        auto result = run(std::string(ZOLAN_EMBED_ASSETS) + " " + quoted(web) + " " + quoted(out) +
                              " blob " + quoted(out / "assets.d"),
                          temp.path() / "log");
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.output.find("zolan-embed-assets: "), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // Searched for apart from the message, so the two may overlap: "/web " and " holds no
        // files" share the space between the path and the words.
        EXPECT_NE(result.output.find(c.file), std::string::npos) << result.output;
        // A failed run must not leave an index behind that a later build could compile.
        EXPECT_FALSE(fs::exists(out / "asset_index.cpp"));
    }
}

// A project of its own that embeds a folder and prints the table's keys.
void write_project(const fs::path& project, const fs::path& web) {
    const std::string source = ZOLAN_SOURCE_DIR;
    // The generator comes in as an imported executable, so this project runs the one already
    // built. The embedding rules are included from the real source tree, which puts the CMake
    // module itself under test.
    write(project / "CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.25)\n"
          "project(embed_check LANGUAGES CXX ASM)\n"
          "set(CMAKE_CXX_STANDARD 23)\n"
          "add_executable(zolan-embed-assets IMPORTED)\n"
          "set_target_properties(zolan-embed-assets PROPERTIES IMPORTED_LOCATION "
          "\"" ZOLAN_EMBED_ASSETS
          "\")\n"
          "add_library(zolan_context INTERFACE)\n"
          "target_include_directories(zolan_context INTERFACE \"" +
              source + "/context\" \"" + source +
              "/src\")\n"
              "include(\"" +
              source +
              "/cmake/EmbedAssets.cmake\")\n"
              "zolan_embed_assets(check_assets \"" +
              web.string() +
              "\")\n"
              "add_executable(list_keys main.cpp)\n"
              "target_link_libraries(list_keys PRIVATE check_assets)\n");
    // Prints one key per line and stops at the first entry with an empty stream. Such an entry
    // therefore shows up as a line count that is too low.
    write(
        project / "main.cpp",
        "#include <iostream>\n"
        "#include \"generated_asset_table.hpp\"\n"
        "int main() {\n"
        "    for (const auto& entry : zolan::generated_asset_table().assets.entries)\n"
        "        if (entry.value.stream.empty()) return 1; else std::cout << entry.key << '\\n';\n"
        "}\n");
}

// Counts line ends, so a last line without one is not counted. The key listing ends each key with
// one.
std::size_t line_count(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST(Generator, TheBuildEmbedsAgainExactlyWhenTheFolderChanges) {
    TempFolder temp;
    // The spaces in this name and in the build folder's name check that paths stay whole through
    // CMake, Ninja and the generator's command line.
    const fs::path web = temp.path() / "web dist";
    const fs::path project = temp.path() / "project";
    const fs::path build = temp.path() / "build dir";
    const fs::path log = temp.path() / "log";
    write(web / "index.html", "<!DOCTYPE html><h1>زولان</h1>");
    write(web / "help" / "first steps.txt", "راهنما");
    write(web / "_next" / "app.js", "1;");
    write_project(project, web);

    auto configure = run("cmake -G Ninja -S " + quoted(project) + " -B " + quoted(build) +
                             " -DCMAKE_CXX_COMPILER=" ZOLAN_CXX_COMPILER,
                         log);
    ASSERT_EQ(configure.status, 0) << configure.output;
    const std::string ninja = "ninja -C " + quoted(build);
    const std::string keys = quoted(build / "list_keys");
    // Text the embedding step prints when it runs. Finding it in Ninja's output tells a new
    // embedding from a mere recompile.
    const std::string embedding = "Embedding the web files";

    auto first = run(ninja, log);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find(embedding), std::string::npos);
    EXPECT_EQ(line_count(run(keys, log).output), 3u);
    // A second build straight after the first must find nothing to do. Otherwise the step would
    // run on every build.
    EXPECT_NE(run(ninja, log).output.find("no work to do"), std::string::npos);

    // The changes build on each other, so their order matters. From three files the counts go to 3
    // (changed), 4 (chunk.js added), 3 (first steps.txt removed) and 4 (pos/index.html added). The
    // changed file keeps its length, so its size alone cannot give the change away.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a changed file", [&] { write(web / "_next" / "app.js", "2;"); }},
        {"an added file", [&] { write(web / "_next" / "chunk.js", "3;"); }},
        {"a removed file", [&] { fs::remove(web / "help" / "first steps.txt"); }},
        {"an added folder", [&] { write(web / "pos" / "index.html", "<p>"); }},
    };
    const std::vector<std::size_t> counts = {3, 4, 3, 4};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i].first);
        changes[i].second();
        // Only Ninja is called here. Added and removed files must be noticed without configuring
        // the project again by hand.
        auto rebuilt = run(ninja, log);
        ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
        EXPECT_NE(rebuilt.output.find(embedding), std::string::npos) << rebuilt.output;
        EXPECT_EQ(line_count(run(keys, log).output), counts[i]);
        EXPECT_NE(run(ninja, log).output.find("no work to do"), std::string::npos);
    }

    // The counts alone would not show which files are embedded, so the last listing is checked for
    // a key that came and one that went.
    auto listed = run(keys, log).output;
    EXPECT_NE(listed.find("/pos/index.html\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("first steps"), std::string::npos) << listed;
}

}  // namespace
