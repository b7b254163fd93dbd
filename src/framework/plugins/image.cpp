// "image": images from RGBA bytes or from PNG and ICO files, kept in the page's resource table.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"
#include "framework/plugins/image_resource.hpp"
#include "platform/image_decode.hpp"
#include "platform/system_error.hpp"

namespace framework::plugins {
namespace {

// An image file is a few kilobytes; anything this large is not one to decode here.
constexpr std::uintmax_t max_image_file = 64 * 1024 * 1024;

CommandResult keep(BuiltinState& state, Invoke& invoke, Image image) {
    return state.resources_of(invoke).add(std::make_shared<ImageResource>(std::move(image)));
}

CommandResult decode_and_keep(BuiltinState& state, Invoke& invoke,
                              std::span<const std::uint8_t> bytes) {
    auto decoded = platform::decode_image(bytes);
    if (!decoded) return std::unexpected("the image cannot be read: " + decoded.error());
    return keep(state, invoke, Image{std::move(decoded->rgba), decoded->width, decoded->height});
}

CommandResult new_image(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, arg<std::vector<std::uint8_t>>("rgba"), arg<std::uint32_t>("width"),
                     arg<std::uint32_t>("height"))
        .then([&](std::vector<std::uint8_t> rgba, std::uint32_t width,
                  std::uint32_t height) -> CommandResult {
            if (width == 0 || height == 0)
                return std::unexpected("an image needs a width and a height above zero");
            std::uint64_t needed = std::uint64_t{width} * height * 4;
            if (rgba.size() != needed)
                return std::unexpected("the RGBA bytes are " + std::to_string(rgba.size()) +
                                       " bytes, but " + std::to_string(width) + " by " +
                                       std::to_string(height) + " pixels need " +
                                       std::to_string(needed));
            return keep(state, invoke, Image{std::move(rgba), width, height});
        });
}

CommandResult from_bytes(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, arg<std::vector<std::uint8_t>>("bytes"))
        .then([&](const std::vector<std::uint8_t>& bytes) {
            return decode_and_keep(state, invoke, bytes);
        });
}

std::expected<std::vector<std::uint8_t>, std::string> read_image_file(const std::string& path) {
    namespace fs = std::filesystem;
    if (!fs::path(path).is_absolute())
        return std::unexpected("`" + path + "` is not an absolute path");
    std::error_code error;
    auto status = fs::status(path, error);
    if (error) return std::unexpected("cannot read `" + path + "`: " + error.message());
    if (!fs::is_regular_file(status))
        return std::unexpected("`" + path + "` is not a regular file");
    auto size = fs::file_size(path, error);
    if (error) return std::unexpected("cannot read `" + path + "`: " + error.message());
    if (size > max_image_file)
        return std::unexpected("`" + path + "` is too large for an image file");

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return std::unexpected("cannot read `" + path + "`: " + platform::system_message(errno));
    std::vector<std::uint8_t> bytes(size);
    std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()))
        return std::unexpected("cannot read `" + path + "`: " + platform::system_message(errno));
    bytes.resize(read);  // the file may have shrunk since its size was taken
    return bytes;
}

CommandResult from_path(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, arg<std::string>("path"))
        .then([&](const std::string& path) -> CommandResult {
            auto bytes = read_image_file(path);
            if (!bytes) return std::unexpected(bytes.error());
            return decode_and_keep(state, invoke, *bytes);
        });
}

// The image under "rid", given to `use`.
template <class Use>
CommandResult with_image(BuiltinState& state, Invoke& invoke, Use use) {
    return read_args(invoke, arg<ResourceId>("rid")).then([&](ResourceId rid) -> CommandResult {
        auto image = state.resources_of(invoke).get<ImageResource>(rid, "an image");
        if (!image) return std::unexpected(image.error());
        return use((*image)->image);
    });
}

}  // namespace

std::unique_ptr<Plugin> image_plugin(std::shared_ptr<BuiltinState> state) {
    CommandTable<AppHandle> commands{
        {"new", [state](Invoke& invoke, AppHandle&) { return new_image(*state, invoke); }},
        {"from_bytes", [state](Invoke& invoke, AppHandle&) { return from_bytes(*state, invoke); }},
        {"from_path", [state](Invoke& invoke, AppHandle&) { return from_path(*state, invoke); }},
        {"rgba",
         [state](Invoke& invoke, AppHandle&) {
             return with_image(*state, invoke, [](const Image& image) { return image.rgba; });
         }},
        {"size",
         [state](Invoke& invoke, AppHandle&) {
             return with_image(*state, invoke, [](const Image& image) {
                 return nlohmann::json{{"width", image.width}, {"height", image.height}};
             });
         }},
    };
    return std::make_unique<CommandTablePlugin>("image", std::move(commands),
                                                attach_at_setup(state));
}

}  // namespace framework::plugins
