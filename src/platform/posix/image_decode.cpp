/*
 * Turns PNG or ICO bytes into tightly packed RGBA rows. A PNG goes straight to the GdkPixbuf
 * loader; an icon is first narrowed to one entry, which reaches the same loader as the PNG it
 * holds or as a rebuilt icon file. The size limits are applied to a bitmap's header and again when
 * the loader announces its size. Failures come back as text for the caller.
 */
#include "platform/image_decode.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <array>

#include "platform/posix/glib_memory.hpp"

namespace platform {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 4> ico_signature = {0, 0, 1, 0};

const char* format_of(std::span<const std::uint8_t> bytes) {
    // The length is compared first, so that input shorter than the signature is not read past its
    // end.
    auto starts_with = [&](const auto& signature) {
        return bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    if (starts_with(png_signature)) return "png";
    if (starts_with(ico_signature)) return "ico";
    return nullptr;
}

bool too_large(int width, int height) {
    // Zero and negative sizes go first, which keeps the casts to unsigned exact. The product is
    // taken in 64 bits: 8192 by 2048 is just the pixel limit and passes, 8192 by 2049 does not.
    return width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > max_decoded_edge ||
           static_cast<std::uint32_t>(height) > max_decoded_edge ||
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
               max_decoded_pixels;
}

// Takes the highest byte first, so the bytes 00 01 give 256. The caller makes sure that `at +
// width` lies within the bytes.
std::uint32_t little_endian(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

std::expected<RgbaImage, std::string> decode_as(const char* format,
                                                std::span<const std::uint8_t> bytes);

std::string too_large_text() {
    return "the image is larger than " + std::to_string(max_decoded_edge) + " pixels a side or " +
           std::to_string(max_decoded_pixels) + " pixels";
}

// GdkPixbuf's icon reader allocates what a bitmap's header asks for (its colour table above all)
// before it tells its size, so the header is judged here first: the size, and a colour table
// that the image's own bytes hold.
std::expected<void, std::string> check_bitmap_header(std::span<const std::uint8_t> data) {
    constexpr std::size_t info_header = 40;
    if (data.size() < info_header) return std::unexpected("the icon's bitmap header is cut short");
    std::uint64_t header_size = little_endian(data, 0, 4);
    // Sizes are read as signed, so one with its top bit set comes out negative and is refused as
    // too large. A 32 by 32 icon stores a height of 64, halved here.
    auto width = static_cast<std::int32_t>(little_endian(data, 4, 4));
    // The height counts the colour image and the transparency mask below it.
    auto height = static_cast<std::int32_t>(little_endian(data, 8, 4)) / 2;
    if (too_large(width, height)) return std::unexpected(too_large_text());
    std::uint32_t bits = little_endian(data, 14, 2);
    std::uint64_t colours = little_endian(data, 32, 4);
    // No colour count means the full table for the depth: 8 bits give 256 colours, which take 1024
    // bytes after the header. The sum stays in 64 bits, where a huge count cannot wrap round and
    // seem to fit.
    if (colours == 0 && bits <= 8) colours = std::uint64_t{1} << bits;
    if (header_size < info_header || header_size + colours * 4 > data.size())
        return std::unexpected("the icon's bitmap header asks for more than the file holds");
    return {};
}

// An icon file holds several images; the largest is taken. Its entries may be PNG streams,
// which GdkPixbuf's icon reader refuses, so the chosen entry is decoded on its own: a PNG as
// a PNG, a bitmap as an icon file of that one entry.
std::expected<RgbaImage, std::string> decode_icon(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t header = 6, entry_size = 16;
    // Input too short for the header counts as zero images and gets the same error as an empty
    // list.
    std::size_t count = bytes.size() >= header ? little_endian(bytes, 4, 2) : 0;
    if (count == 0 || bytes.size() < header + count * entry_size)
        return std::unexpected("the icon file's list of images is cut short");
    // `count` is no valid index, so it marks that no usable entry has been found yet.
    std::size_t best = count;
    std::uint64_t best_rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = header + i * entry_size;
        // An edge has a single byte in the entry, where 0 stands for 256.
        std::uint64_t edge_x = bytes[entry] ? bytes[entry] : 256,
                      edge_y = bytes[entry + 1] ? bytes[entry + 1] : 256;
        std::uint64_t size = little_endian(bytes, entry + 8, 4),
                      offset = little_endian(bytes, entry + 12, 4);
        // An entry whose bytes are not all in the file is skipped, so a cut file can still yield a
        // smaller image.
        if (size == 0 || offset + size > bytes.size()) continue;
        // The area outweighs the depth, which settles ties: 32 by 32 ranks 262176 at 32 bits and
        // 262152 at 8 bits. Of equal ranks the first entry stays.
        std::uint64_t rank = (edge_x * edge_y << 8) | little_endian(bytes, entry + 6, 2);
        if (best == count || rank > best_rank) best = i, best_rank = rank;
    }
    if (best == count) return std::unexpected("the icon file holds no whole image");
    std::size_t entry = header + best * entry_size;
    auto data =
        bytes.subspan(little_endian(bytes, entry + 12, 4), little_endian(bytes, entry + 8, 4));
    if (const char* inner = format_of(data); inner && std::string_view(inner) == "png")
        return decode_as("png", data);
    if (auto sound = check_bitmap_header(data); !sound) return std::unexpected(sound.error());
    // Builds the file anew: the six header bytes with the count set to 1, the entry's first twelve
    // bytes, then an offset of 6 + 16 = 22. The entry's size field stays right because the data is
    // copied whole.
    std::vector<std::uint8_t> single(bytes.begin(), bytes.begin() + header);
    single[4] = 1;
    single[5] = 0;
    single.insert(single.end(), bytes.begin() + entry, bytes.begin() + entry + 12);
    // The one image now follows the one entry.
    const std::uint8_t data_offset[] = {header + entry_size, 0, 0, 0};
    single.insert(single.end(), std::begin(data_offset), std::end(data_offset));
    single.insert(single.end(), data.begin(), data.end());
    return decode_as("ico", single);
}

std::expected<RgbaImage, std::string> decode_as(const char* format,
                                                std::span<const std::uint8_t> bytes) {
    GError* error = nullptr;
    glib::Owned<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(format, &error));
    if (!loader)
        return std::unexpected(glib::take_message(error, "this system cannot decode the image"));

    // Asking for a size of zero makes the loader stop before it allocates the pixels.
    bool refused = false;
    g_signal_connect(loader.get(), "size-prepared",
                     G_CALLBACK(+[](GdkPixbufLoader* self, int width, int height, gpointer flag) {
                         // Runs during the write or close below, while `refused` is still in
                         // scope.
                         if (!too_large(width, height)) return;
                         *static_cast<bool*>(flag) = true;
                         gdk_pixbuf_loader_set_size(self, 0, 0);
                     }),
                     &refused);
    bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &error);
    // A loader must be closed even after a failed write. `error` is then already set, and GLib
    // does not allow a second error to be stored over it, so none is asked for.
    bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &error : nullptr);
    std::string reported = glib::take_message(error, "the image does not decode");
    // Tested before the loader's own result, so that the caller hears of the size and not of an
    // error that stopping early caused.
    if (refused) return std::unexpected(too_large_text());
    if (!written || !closed) return std::unexpected(reported);
    // The loader keeps ownership of this pixbuf, so it is not released here.
    GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!decoded) return std::unexpected("the image does not decode");

    // The copy has four channels whatever the source had; FALSE means that no colour is made
    // transparent.
    glib::Owned<GdkPixbuf> rgba(gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
    if (!rgba) return std::unexpected("the image's pixels cannot be converted");
    int width = gdk_pixbuf_get_width(rgba.get());
    int height = gdk_pixbuf_get_height(rgba.get());
    int stride = gdk_pixbuf_get_rowstride(rgba.get());
    const guchar* pixels = gdk_pixbuf_read_pixels(rgba.get());
    RgbaImage image{.width = static_cast<std::uint32_t>(width),
                    .height = static_cast<std::uint32_t>(height)};
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Rows are copied one by one because the stride may include padding, while the result has
    // exactly four bytes a pixel and no gaps.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4,
                    image.rgba.data() + static_cast<std::size_t>(y) * width * 4);
    return image;
}

}  // namespace

std::expected<RgbaImage, std::string> decode_image(std::span<const std::uint8_t> bytes) {
    const char* format = format_of(bytes);
    if (!format) return std::unexpected("the bytes are neither a PNG nor an ICO image");
    // The string_view makes this compare the text, not the two pointers.
    if (format == std::string_view("ico")) return decode_icon(bytes);
    return decode_as(format, bytes);
}

}  // namespace platform
