// "path": path text helpers and the user's standard folders.
#include "framework/plugins/path.hpp"

#include <array>
#include <filesystem>
#include <system_error>

#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"
#include "platform/user_folders.hpp"

namespace framework::plugins {
namespace path {
namespace {

namespace fs = std::filesystem;

bool is_separator(char c) {
    return c == '/' || c == static_cast<char>(fs::path::preferred_separator);
}

bool ends_with_separator(std::string_view text) {
    return !text.empty() && is_separator(text.back());
}

// Trailing separators go, except the one that is the root itself.
std::string without_trailing_separators(std::string_view text) {
    std::string trimmed(text);
    std::size_t root = fs::path(trimmed).root_path().string().size();
    while (trimmed.size() > std::max<std::size_t>(root, 1) && ends_with_separator(trimmed))
        trimmed.pop_back();
    return trimmed;
}

std::string quoted(std::string_view text) {
    return "`" + std::string(text) + "`";
}

}  // namespace

std::expected<std::string, std::string> basename(std::string_view text,
                                                 std::optional<std::string_view> ext) {
    std::string name = fs::path(without_trailing_separators(text)).filename().string();
    if (name.empty()) return std::unexpected("the path " + quoted(text) + " has no last component");
    if (ext && !ext->empty() && name.size() > ext->size() && name.ends_with(*ext))
        name.resize(name.size() - ext->size());
    return name;
}

std::expected<std::string, std::string> dirname(std::string_view text) {
    fs::path path(without_trailing_separators(text));
    fs::path parent = path.parent_path();
    if (parent.empty() || path == path.root_path())
        return std::unexpected("the path " + quoted(text) + " has no parent folder");
    return without_trailing_separators(parent.string());
}

std::expected<std::string, std::string> extname(std::string_view text) {
    auto name = basename(text, std::nullopt);
    if (!name) return name;
    std::string extension = fs::path(*name).extension().string();
    if (extension.size() < 2)
        return std::unexpected("the path " + quoted(text) + " has no extension");
    return extension.substr(1);
}

bool is_absolute(std::string_view text) {
    return fs::path(text).is_absolute();
}

std::string normalize(std::string_view text) {
    std::string normal = fs::path(text).lexically_normal().string();
    if (normal.empty()) return ".";
    // The library marks a folder reached through ".." with a separator the text did not have.
    if (!ends_with_separator(text)) normal = without_trailing_separators(normal);
    return normal;
}

std::string join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += static_cast<char>(fs::path::preferred_separator);
        joined += part;
    }
    return normalize(joined);
}

std::string resolve(std::string_view base, const std::vector<std::string>& parts) {
    fs::path resolved(base);
    for (const auto& part : parts)
        if (!part.empty()) resolved /= part;  // an absolute part replaces what came before
    return without_trailing_separators(normalize(resolved.string()));
}

}  // namespace path

namespace {

struct NamedFolder {
    std::string_view name;
    platform::UserFolder base;
    bool for_the_app;  // the application's own folder inside it, named by its identifier
    std::string_view below = {};
};

constexpr std::array folders = {
    NamedFolder{"home", platform::UserFolder::home, false},
    NamedFolder{"config", platform::UserFolder::config, false},
    NamedFolder{"data", platform::UserFolder::data, false},
    NamedFolder{"localData", platform::UserFolder::local_data, false},
    NamedFolder{"cache", platform::UserFolder::cache, false},
    NamedFolder{"runtime", platform::UserFolder::runtime, false},
    NamedFolder{"temp", platform::UserFolder::temp, false},
    NamedFolder{"desktop", platform::UserFolder::desktop, false},
    NamedFolder{"documents", platform::UserFolder::documents, false},
    NamedFolder{"downloads", platform::UserFolder::downloads, false},
    NamedFolder{"music", platform::UserFolder::music, false},
    NamedFolder{"pictures", platform::UserFolder::pictures, false},
    NamedFolder{"public", platform::UserFolder::public_share, false},
    NamedFolder{"templates", platform::UserFolder::templates, false},
    NamedFolder{"videos", platform::UserFolder::videos, false},
    NamedFolder{"appConfig", platform::UserFolder::config, true},
    NamedFolder{"appData", platform::UserFolder::data, true},
    NamedFolder{"appLocalData", platform::UserFolder::local_data, true},
    NamedFolder{"appCache", platform::UserFolder::cache, true},
    NamedFolder{"appLog", platform::UserFolder::local_data, true, "logs"},
};

std::string folder_names() {
    std::string names;
    for (const auto& folder : folders)
        names += (names.empty() ? "" : ", ") + std::string(folder.name);
    return names;
}

CommandResult resolve_directory(Invoke& invoke, AppHandle& app) {
    return read_args(invoke, arg<std::string>("directory"), optional_arg<std::string>("path"))
        .then([&](const std::string& name,
                  const std::optional<std::string>& inside) -> CommandResult {
            const NamedFolder* folder = nullptr;
            for (const auto& candidate : folders)
                if (candidate.name == name) folder = &candidate;
            if (!folder)
                return std::unexpected(invalid_args_text(
                    "directory", invoke.command,
                    "unknown folder `" + name + "`, expected one of " + folder_names()));
            if (inside && path::is_absolute(*inside))
                return std::unexpected(invalid_args_text(
                    "path", invoke.command, "the path must be relative to the folder"));
            auto base = platform::user_folder(folder->base);
            if (!base) return std::unexpected(base.error());
            std::vector<std::string> parts{*base};
            if (folder->for_the_app) parts.push_back(app.context().config.identifier);
            parts.emplace_back(folder->below);
            if (inside) parts.push_back(*inside);
            return path::join(parts);
        });
}

// A command of one "path" argument.
template <class Result>
Command on_path(Result (*function)(std::string_view)) {
    return [function](Invoke& invoke, AppHandle&) -> CommandResult {
        return read_args(invoke, arg<std::string>("path"))
            .then([&](const std::string& text) -> CommandResult { return function(text); });
    };
}

}  // namespace

std::unique_ptr<Plugin> path_plugin() {
    CommandTable<AppHandle> commands{
        {"basename",
         [](Invoke& invoke, AppHandle&) -> CommandResult {
             return read_args(invoke, arg<std::string>("path"), optional_arg<std::string>("ext"))
                 .then([](const std::string& text,
                          const std::optional<std::string>& ext) -> CommandResult {
                     return path::basename(text, ext);
                 });
         }},
        {"dirname", on_path(&path::dirname)},
        {"extname", on_path(&path::extname)},
        {"is_absolute", on_path(&path::is_absolute)},
        {"normalize", on_path(&path::normalize)},
        {"join",
         [](Invoke& invoke, AppHandle&) -> CommandResult {
             return read_args(invoke, arg<std::vector<std::string>>("paths"))
                 .then([](const std::vector<std::string>& parts) -> CommandResult {
                     return path::join(parts);
                 });
         }},
        {"resolve",
         [](Invoke& invoke, AppHandle&) -> CommandResult {
             return read_args(invoke, arg<std::vector<std::string>>("paths"))
                 .then([](const std::vector<std::string>& parts) -> CommandResult {
                     std::error_code error;
                     auto here = std::filesystem::current_path(error);
                     if (error)
                         return std::unexpected("the current folder is unknown: " +
                                                error.message());
                     return path::resolve(here.string(), parts);
                 });
         }},
        {"resolve_directory", &resolve_directory},
    };
    return std::make_unique<CommandTablePlugin>("path", std::move(commands));
}

}  // namespace framework::plugins
