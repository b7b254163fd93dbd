// The plain parts of the built-in plug-ins, without a window: path text, accelerators, the menu
// tree, the resource table, event names and host listeners, image decoding.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/plugins/event_hub.hpp"
#include "framework/plugins/menu_model.hpp"
#include "framework/plugins/path.hpp"
#include "framework/plugins/resource_table.hpp"
#include "platform/image_decode.hpp"

namespace {

namespace path = framework::plugins::path;
using framework::plugins::MenuKind;
using framework::plugins::MenuNode;

// Ok texts as they are, errors as "error: ...".
std::string shown(const std::expected<std::string, std::string>& result) {
    // Putting both outcomes into one string lets a table row expect a value or an error in the
    // same column.
    return result ? *result : "error: " + result.error();
}

TEST(PathHelpers, AnswerTheTableOfCases) {
    struct Case {
        std::string path, basename, dirname, extname, normalized;
    };
    // Only normalize() works out the dots; the others cut the text as it stands. For
    // `/a//b/./c/../d.tar.gz` dirname keeps `/a//b/./c/..`, while normalizing drops the empty part
    // and `.`, and lets `..` cancel `c`, leaving `/a/b/d.tar.gz`. A leading `..` stays in a
    // relative path but is dropped at the root: `/../x` becomes `/x`. A dot that begins the name,
    // as in `.profile`, starts no extension.
    const Case cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b", "txt", "/a/b/c.txt"},
        {"a/b/", "b", "a", "error: the path `a/b/` has no extension", "a/b/"},
        {"/", "error: the path `/` has no last component",
         "error: the path `/` has no parent folder", "error: the path `/` has no last component",
         "/"},
        {"file", "file", "error: the path `file` has no parent folder",
         "error: the path `file` has no extension", "file"},
        {"", "error: the path `` has no last component", "error: the path `` has no parent folder",
         "error: the path `` has no last component", "."},
        {"/a//b/./c/../d.tar.gz", "d.tar.gz", "/a//b/./c/..", "gz", "/a/b/d.tar.gz"},
        {".profile", ".profile", "error: the path `.profile` has no parent folder",
         "error: the path `.profile` has no extension", ".profile"},
        {"a/..", "..", "a", "error: the path `a/..` has no extension", "."},
        {"../../x", "x", "../..", "error: the path `../../x` has no extension", "../../x"},
        {"/../x", "x", "/..", "error: the path `/../x` has no extension", "/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(path::basename(c.path, std::nullopt)), c.basename) << c.path;
        EXPECT_EQ(shown(path::dirname(c.path)), c.dirname) << c.path;
        EXPECT_EQ(shown(path::extname(c.path)), c.extname) << c.path;
        EXPECT_EQ(path::normalize(c.path), c.normalized) << c.path;
    }
    EXPECT_EQ(shown(path::basename("/a/report.pdf", ".pdf")), "report");
    // A name that consists of the suffix alone is kept whole, since cutting it would leave
    // nothing.
    EXPECT_EQ(shown(path::basename("/a/.pdf", ".pdf")), ".pdf");
    // The empty part is skipped and the rest is normalized: `a/b/../c` gives `a/c`.
    EXPECT_EQ(path::join({"a", "", "b/", "../c"}), "a/c");
    EXPECT_EQ(path::join({"/x", "/y"}), "/x/y");
    EXPECT_EQ(path::join({}), ".");
    EXPECT_EQ(path::resolve("/home/u", {"a", "../b"}), "/home/u/b");
    // Unlike join(), which turns `/x` and `/y` into `/x/y`, resolve() starts afresh at an absolute
    // part: `/etc` discards `/home/u/a`, and the slash at the end of `x/` is dropped.
    EXPECT_EQ(path::resolve("/home/u", {"a", "/etc", "x/"}), "/etc/x");
    EXPECT_EQ(path::resolve("/home/u", {}), "/home/u");
    EXPECT_TRUE(path::is_absolute("/a"));
    EXPECT_FALSE(path::is_absolute("a/b"));
}

TEST(Accelerators, ParseModifiersAndOneKeyAndRefuseTheRest) {
    using framework::Accelerator;
    struct Case {
        std::string text;
        std::expected<Accelerator, std::string> expected;
    };
    // The text is split at `+`; the last part has to be a key and those before it modifiers. So
    // `Ctrl+` fails for its empty last part, and `Shift+Ctrl` because a modifier stands where the
    // key belongs. Keys come back in one spelling, `s` as `S` and `Return` as `Enter`, and F24 is
    // accepted where F25 is not.
    const Case cases[] = {
        {"CmdOrCtrl+Shift+s", Accelerator{.control = true, .shift = true, .key = "S"}},
        {"alt+F4", Accelerator{.alt = true, .key = "F4"}},
        {"F24", Accelerator{.key = "F24"}},
        {"Super+PageDown", Accelerator{.super = true, .key = "PageDown"}},
        {"Ctrl+Return", Accelerator{.control = true, .key = "Enter"}},
        {"Ctrl+7", Accelerator{.control = true, .key = "7"}},
        {"Ctrl+", std::unexpected("the accelerator `Ctrl+` has an empty part")},
        {"", std::unexpected("the accelerator `` has an empty part")},
        {"Ctrl+F25",
         std::unexpected("the accelerator `Ctrl+F25` ends in `F25`, which is not a key")},
        {"Ctrl+Hyper+A",
         std::unexpected("the accelerator `Ctrl+Hyper+A` has `Hyper`, which is not a modifier")},
        {"Shift+Ctrl",
         std::unexpected("the accelerator `Shift+Ctrl` ends in `Ctrl`, which is not a key")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framework::plugins::parse_accelerator(c.text), c.expected) << c.text;
}

std::shared_ptr<MenuNode> node(MenuKind kind, std::string id) {
    // Counts on through all tests of this file, so nodes made here have different keys even where
    // they share an id, as the `leaf` items do.
    static std::uint64_t key = 1;
    auto made = std::make_shared<MenuNode>(kind, key++);
    made->id = std::move(id);
    return made;
}

TEST(MenuTree, RefusesCyclesMenusInMenusAndPlacesPastTheEnd) {
    auto menu = node(MenuKind::menu, "menu");
    auto file = node(MenuKind::submenu, "file");
    auto recent = node(MenuKind::submenu, "recent");
    auto open = node(MenuKind::normal, "open");
    // The menu functions are called without their namespace: the compiler finds them through the
    // MenuNode arguments, which live in framework::plugins.
    ASSERT_TRUE(insert_menu_items(*menu, 0, {file}));
    ASSERT_TRUE(insert_menu_items(*file, 0, {recent, open}));

    // The tree is now menu > file > (recent, open). Putting `file` into `recent` would close a
    // loop, and walking the tree would not end.
    EXPECT_EQ(insert_menu_items(*recent, 0, {file}).error(),
              "an item cannot be put into itself or into one of its own submenus");
    EXPECT_EQ(insert_menu_items(*file, 0, {file}).error(),
              "an item cannot be put into itself or into one of its own submenus");
    EXPECT_EQ(insert_menu_items(*file, 0, {menu}).error(),
              "a menu cannot be put into another menu");
    EXPECT_EQ(insert_menu_items(*open, 0, {recent}).error(), "a menu item holds no items");
    // An insertion may name the place just after the last item, as position 0 of an empty menu did
    // above, so with 2 items 3 is the first refused position. A removal needs an existing item, so
    // there it is already 2.
    EXPECT_EQ(insert_menu_items(*file, 3, {node(MenuKind::normal, "x")}).error(),
              "position 3 is past the end of the 2 items");
    EXPECT_EQ(remove_menu_item_at(*file, 2).error(), "no item at position 2 of the 2 items");
    // Only the menu's direct items are looked at: `open` is inside `file`, one level down.
    EXPECT_EQ(remove_menu_item(*menu, *open).error(), "the item is not in this menu");

    // The same item in two submenus is found once, depth first.
    ASSERT_TRUE(insert_menu_items(*recent, 0, {open}));
    EXPECT_EQ(find_menu_item(*menu, "open"), open);
    // The search covers what the menu holds and not the menu itself.
    EXPECT_EQ(find_menu_item(*menu, "menu"), nullptr);
    auto entries = menu_entries(*menu);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].kind, framework::MenuEntry::Kind::submenu);
    // The children are `recent` and `open`, and the next line finds `open` again inside `recent`:
    // a shared item is written out in each place that holds it.
    EXPECT_EQ((*entries)[0].children.size(), 2u);
    EXPECT_EQ((*entries)[0].children[0].children.size(), 1u);

    // Removal hands back the node and touches this one list; the same item stays in `recent`.
    auto removed = remove_menu_item_at(*file, 1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, open);
    EXPECT_EQ(file->items.size(), 1u);
}

TEST(MenuTree, MenusNestedTooDeepAreNotShown) {
    auto menu = node(MenuKind::menu, "menu");
    auto parent = menu;
    // With `<=` the loop nests 17 submenus, one more than the 16 levels of the message. Building
    // them succeeds; the depth is judged only when the entries are made.
    for (std::size_t level = 0; level <= framework::plugins::max_menu_depth; ++level) {
        auto child = node(MenuKind::submenu, "level");
        ASSERT_TRUE(insert_menu_items(*parent, 0, {child}));
        parent = child;
    }
    EXPECT_EQ(menu_entries(*menu).error(), "menus are nested deeper than 16 levels");
}

// Four submenus, each holding the next one a hundred times: 100^4 entries if shown in full.
TEST(MenuTree, MenusThatExpandTooFarAreNotShown) {
    auto menu = node(MenuKind::menu, "menu");
    auto parent = menu;
    for (int level = 0; level < 4; ++level) {
        auto child = node(MenuKind::submenu, "level");
        ASSERT_TRUE(insert_menu_items(*parent, 0, {child}));
        // The outermost submenu goes in once and the three below it 100 times each. Every place
        // holds the same node, still empty at this point, so what is put into it in the next round
        // appears in all 100 places.
        for (int copy = 1; copy < 100 && level > 0; ++copy)
            ASSERT_TRUE(insert_menu_items(*parent, 0, {child}));
        parent = child;
    }
    for (int copy = 0; copy < 100; ++copy)
        ASSERT_TRUE(insert_menu_items(*parent, 0, {node(MenuKind::normal, "leaf")}));
    // The innermost submenu holds 100 leaves, so 104 nodes below the menu stand for 100,000,000
    // leaves. The limit has to stop the expansion while it runs, as a count taken afterwards would
    // first need them all in memory.
    EXPECT_EQ(menu_entries(*menu).error(), "the menu expands to more than 10000 entries");

    // 1 + 99 * 101 = 10,000 entries in all are shown.
    auto shown = node(MenuKind::menu, "shown");
    // One node placed 99 times counts each time, with itself and its 100 leaves: 101 entries a
    // place, 9,999 together with the first item's place still free.
    auto shared = node(MenuKind::submenu, "shared");
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(insert_menu_items(*shared, 0, {node(MenuKind::normal, "leaf")}));
    ASSERT_TRUE(insert_menu_items(*shown, 0, {node(MenuKind::normal, "first")}));
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(insert_menu_items(*shown, 0, {shared}));
    EXPECT_TRUE(menu_entries(*shown));
    ASSERT_TRUE(insert_menu_items(*shown, 0, {node(MenuKind::normal, "one too many")}));
    EXPECT_EQ(menu_entries(*shown).error(), "the menu expands to more than 10000 entries");
}

struct Item final : framework::plugins::Resource {
    // The text a failed lookup puts in its error for the resource it found, as in `resource 2 is
    // something else, not an item`.
    std::string_view kind_name() const override { return "an item"; }
};
struct Other final : framework::plugins::Resource {
    std::string_view kind_name() const override { return "something else"; }
};

TEST(ResourceTable, GivesIdsOnceChecksKindsAndStartsEmptyForANewPage) {
    framework::plugins::PageResources pages;
    auto& table = pages.of("main", 1);
    auto first = table.add(std::make_shared<Item>());
    auto second = table.add(std::make_shared<Other>());
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_TRUE(table.get<Item>(first, "an item"));
    EXPECT_EQ(table.get<Item>(second, "an item").error(),
              "resource 2 is something else, not an item");
    EXPECT_TRUE(table.close(first));
    EXPECT_EQ(table.close(first).error(), "no resource has the id 1");
    // The closed id 1 is not handed out again, so a page that still holds it gets an error and not
    // somebody else's resource.
    EXPECT_EQ(table.add(std::make_shared<Item>()), 3u);

    EXPECT_EQ(&pages.of("main", 1), &table);
    // Ids 2 and 3 are left after the first was closed.
    EXPECT_EQ(pages.of("main", 1).size(), 2u);
    EXPECT_EQ(pages.of("main", 2).size(), 0u);
    // Id 2 was still open under serial 1; a page loaded later cannot reach it.
    EXPECT_EQ(pages.of("main", 2).find(2).error(), "no resource has the id 2");
}

TEST(Events, NamesFollowTheRuleAndHostListenersGetWhatIsMeantForThem) {
    for (const char* good : {"a", "menu:activated", "sale/done", "A-b_9"})
        EXPECT_TRUE(framework::plugins::is_valid_event_name(good)) << good;
    // The last name holds a backslash followed by the letter n, not a line break.
    for (const char* bad : {"", "a b", "a.b", "رویداد", "a\"b", "a\\nb"})
        EXPECT_FALSE(framework::plugins::is_valid_event_name(bad)) << bad;

    framework::plugins::EventHub hub;
    std::vector<std::string> heard;
    auto record = [&](std::string who) {
        // `who` is copied into the listener, as the parameter is gone once record() returns;
        // `heard` outlives the hub's calls and is held by reference.
        return [&heard, who](const framework::plugins::EventMessage& message) {
            heard.push_back(who + " " + message.event + " " + message.payload.dump());
        };
    };
    // A listener without a target hears emit() but not emit_to(), even for `main`: the expected
    // list has no `any sale 2`.
    hub.listen("sale", std::nullopt, record("any"));
    auto main_only = hub.listen("sale", std::string("main"), record("main"));
    hub.listen("other", std::nullopt, record("other"));
    hub.emit("sale", 1);
    hub.emit_to("main", "sale", 2);
    hub.emit_to("elsewhere", "sale", 3);
    hub.unlisten("other", main_only);  // names another event: nothing is removed
    hub.unlisten("sale", main_only);
    // Removing the same listener twice does no harm, and the emit_to() after it reaches nobody.
    hub.unlisten("sale", main_only);
    hub.emit_to("main", "sale", 4);
    EXPECT_EQ(heard, (std::vector<std::string>{"any sale 1", "main sale 1", "main sale 2"}));
    // The `any` and `other` listeners remain.
    EXPECT_EQ(hub.size(), 2u);
}

// The CRC of a PNG chunk (ISO 3309, as PNG uses it).
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        // Takes the bits from the low end. `0 - (crc & 1)` is all ones when the lowest bit is set
        // and zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Encodes the pixbuf in the given format. GdkPixbuf allocates the buffer and the caller owns it,
// so the bytes are copied out before g_free(). If saving fails, the null buffer and zero size give
// an empty vector.
std::vector<std::uint8_t> saved(GdkPixbuf* pixbuf, const char* type) {
    gchar* buffer = nullptr;
    gsize size = 0;
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr));
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    g_free(buffer);
    return bytes;
}

TEST(ImageDecoding, ReadsPngAndIcoAndRefusesOtherBytesAndHugeImages) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 3, 2);
    gdk_pixbuf_fill(pixbuf, 0x11223344);
    for (const char* type : {"png", "ico"}) {
        auto image = platform::decode_image(saved(pixbuf, type));
        ASSERT_TRUE(image) << type << ": " << image.error();
        EXPECT_EQ(image->width, 3u) << type;
        EXPECT_EQ(image->height, 2u) << type;
        // 3 by 2 pixels of 4 bytes each, with no padding between the rows.
        ASSERT_EQ(image->rgba.size(), 24u) << type;
        EXPECT_EQ(std::vector<std::uint8_t>(image->rgba.begin(), image->rgba.begin() + 4),
                  (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}))
            << type;
    }
    // The program's own icon file: its images are PNG streams, which GdkPixbuf alone refuses.
    std::ifstream icon_file(std::string(ZOLAN_ICONS_DIR) + "/icon.ico", std::ios::binary);
    auto largest = platform::decode_image(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(icon_file), {}));
    ASSERT_TRUE(largest) << largest.error();
    EXPECT_EQ(largest->width, 256u);
    EXPECT_EQ(largest->height, 256u);

    GdkPixbuf* opaque = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 5, 1);
    // This pixbuf has no alpha channel, so the 00 at the end of the fill colour is ignored and the
    // 0xFF expected below has to be supplied by the decoder.
    gdk_pixbuf_fill(opaque, 0xFF000000);
    auto without_alpha = platform::decode_image(saved(opaque, "png"));
    ASSERT_TRUE(without_alpha);
    EXPECT_EQ(without_alpha->rgba[3], 0xFF);
    g_object_unref(opaque);
    // JPEG is a format GdkPixbuf reads, but not one taken here.
    EXPECT_EQ(platform::decode_image(saved(pixbuf, "jpeg")).error(),
              "the bytes are neither a PNG nor an ICO image");
    g_object_unref(pixbuf);

    // A valid PNG header that claims 100000 by 100000 pixels: refused before the pixels exist.
    std::vector<std::uint8_t> huge = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,
                                      0,    13,  'I',  'H',  'D',  'R',  0,    1,    0x86, 0xA0,
                                      0,    1,   0x86, 0xA0, 8,    6,    0,    0,    0};
    auto end_chunk = [&huge](std::size_t type_at) {
        // A chunk's CRC covers its type and data but not its length, hence the offset of the type.
        // It is computed in full before the first push_back, which may move the bytes the span
        // points to, and written high byte first.
        std::uint32_t crc = crc32_of(std::span(huge).subspan(type_at));
        for (int shift : {24, 16, 8, 0}) huge.push_back(static_cast<std::uint8_t>(crc >> shift));
    };
    end_chunk(12);
    // The reader learns the size once the first data chunk begins.
    huge.insert(huge.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    // This chunk has no data, so its type is the last 4 bytes.
    end_chunk(huge.size() - 4);
    EXPECT_EQ(platform::decode_image(huge).error(),
              "the image is larger than 8192 pixels a side or 16777216 pixels");
    // 20 bytes end right after the width, before the height.
    std::vector<std::uint8_t> truncated(huge.begin(), huge.begin() + 20);
    EXPECT_FALSE(platform::decode_image(truncated));
    EXPECT_FALSE(platform::decode_image({}));
}

// An icon file of one bitmap entry whose header gives these dimensions, bits per pixel and
// colour count, followed by `pixel_bytes` bytes.
std::vector<std::uint8_t> icon_file(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                    std::uint32_t colours, std::size_t pixel_bytes,
                                    std::uint32_t header_size = 40) {
    std::vector<std::uint8_t> bytes;
    // Icon files store numbers low byte first: 40 in four bytes is 28 00 00 00 in hexadecimal.
    auto put = [&bytes](std::uint64_t value, int width_in_bytes) {
        for (int i = 0; i < width_in_bytes; ++i) bytes.push_back((value >> (8 * i)) & 0xFF);
    };
    put(0, 2), put(1, 2), put(1, 2);  // icon file, one image
    // Counts the 40 bytes really written below, even when `header_size` claims another length.
    std::uint32_t data_size = 40 + static_cast<std::uint32_t>(pixel_bytes);
    // The directory entry gives the height of the picture, half of the one in the bitmap header,
    // which counts the colour rows and the mask rows together. The 22 is where the bitmap starts:
    // 6 bytes of file header and 16 of this entry.
    put(width & 0xFF, 1), put((height / 2) & 0xFF, 1), put(0, 1), put(0, 1), put(1, 2),
        put(bits, 2), put(data_size, 4), put(22, 4);
    put(header_size, 4), put(static_cast<std::uint32_t>(width), 4),
        put(static_cast<std::uint32_t>(height), 4), put(1, 2), put(bits, 2), put(0, 4), put(0, 4),
        put(0, 4), put(0, 4), put(colours, 4), put(0, 4);
    bytes.resize(bytes.size() + pixel_bytes, 0);
    return bytes;
}

TEST(ImageDecoding, IconHeadersAreJudgedBeforeTheDecoderAllocates) {
    // 90 bytes whose header asks for a colour table of 0x1B000000 entries, 1.8 GB.
    auto greedy = icon_file(16, 32, 8, 0x1B000000, 28);
    // 22 + 40 + 28 bytes.
    ASSERT_EQ(greedy.size(), 90u);
    const std::string asks_too_much = "the icon's bitmap header asks for more than the file holds";
    struct Case {
        std::vector<std::uint8_t> file;
        std::string error;
    };
    // The heights are passed doubled, as the bitmap header has them. 5000 by 5000 stays under 8192
    // a side but makes 25,000,000 pixels, above 16,777,216, so it is the second half of the limit
    // that refuses it. Header lengths that are far too large or, at 12, shorter than the 40 bytes
    // get the same answer as an oversized colour table.
    const Case cases[] = {
        {greedy, asks_too_much},
        // Eight bits a pixel and no count: 256 colours, 1 KB the 28 bytes do not hold.
        {icon_file(16, 32, 8, 0, 28), asks_too_much},
        {icon_file(16, 32, 32, 0, 28, 0x7FFFFFFF), asks_too_much},
        {icon_file(16, 32, 32, 0, 28, 12), asks_too_much},
        {icon_file(100'000, 200'000, 32, 0, 28),
         "the image is larger than 8192 pixels a side or 16777216 pixels"},
        {icon_file(5000, 2 * 5000, 32, 0, 28),
         "the image is larger than 8192 pixels a side or 16777216 pixels"},
        {icon_file(-16, 32, 32, 0, 28),
         "the image is larger than 8192 pixels a side or 16777216 pixels"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::decode_image(c.file).error(), c.error);

    auto cut = icon_file(16, 32, 32, 0, 0);
    cut.resize(22 + 20);
    // Byte 14 is the low byte of the entry's size field: 6 bytes of file header and 8 into the
    // entry. With it the entry agrees with the 42 bytes of the file, so the short header is the
    // one thing left to report.
    cut[14] = 20;  // the entry's size: 20 bytes, half a header
    EXPECT_EQ(platform::decode_image(cut).error(), "the icon's bitmap header is cut short");

    // A sound 2 by 2 icon of 32 bits a pixel: 16 bytes of colour, a mask of 2 rows of 4 bytes.
    auto sound = icon_file(2, 4, 32, 0, 16 + 8);
    // The pixels begin at 62 = 22 + 40, and the fourth byte of each is its alpha. Setting it makes
    // the four black pixels opaque.
    for (std::size_t at = 62; at < 62 + 16; at += 4) sound[at + 3] = 0xFF;
    auto image = platform::decode_image(sound);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, 2u);
    EXPECT_EQ(image->height, 2u);
}

}  // namespace
