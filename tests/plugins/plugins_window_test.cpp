// The built-in plug-ins through the page bridge of a test application, in a real window on a
// virtual display with a window manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app_under_test.hpp"
#include "child_process.hpp"
#include "test_home.hpp"
#include "x_window.hpp"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using zolan::testing::AppUnderTest;
namespace fs = std::filesystem;

// Must equal the identifier that test_context() in test_app.cpp sets, since both the app's own
// answer and the expected data folder below are compared against it.
constexpr const char* identifier = "ir.zolan.zazevavora.plugintest";

// A home of the test's own whose downloads folder has a Persian name.
struct PluginHome : zolan::testing::TestHome {
    // Has to run before the app starts, so each test declares its PluginHome first. The temporary
    // stream closes at the end of its statement, so the file is complete by then. No documents
    // folder is named here, which is why "documents" is expected under the plain name while
    // "downloads" follows this entry.
    PluginHome() {
        fs::create_directories(path() / "config");
        std::ofstream(path() / "config" / "user-dirs.dirs")
            << "XDG_DOWNLOAD_DIR=\"$HOME/دانلود\"\n";
    }
};

// The test app on one of its pages (pages/), reading its image files from the icons folder.
AppUnderTest plugin_test_app(const PluginHome& home, const std::string& page) {
    // The page name and the files folder travel as environment variables. The object is built
    // directly in the caller's variable, so the child process is never copied or moved on return.
    return AppUnderTest({ZOLAN_PLUGIN_TEST_APP},
                        home.environment({"ZOLAN_TEST_PAGE=" + page,
                                          "ZOLAN_TEST_FILES=" + std::string(ZOLAN_ICONS_DIR)}));
}

// The pages report a settled call as an object with "ok" and either "value" or "error". Comparing
// against the whole object checks the answer and also that nothing else came with it; ok(nullptr)
// is a call that resolved with null.
json ok(json value) {
    return {{"ok", true}, {"value", std::move(value)}};
}
// The text is compared in full, so rewording an error message in the framework means changing the
// expectation here too.
json refused(const std::string& text) {
    return {{"ok", false}, {"error", text}};
}
json size(int width, int height) {
    return {{"width", width}, {"height", height}};
}

// Each of the three steps compares what the page was told with what the X server shows. The window
// must hold still for that, so go_on() is sent after a step's checks and not before.
TEST(WindowPlugin, AnswersAgreeWithTheWindowManagerAndTheToggleMaximizesAndRestores) {
    PluginHome home;
    auto app = plugin_test_app(home, "window.html");
    // The X window is looked up once and used through all three steps. The assertion ends the test
    // when there is none, because `*window` is dereferenced from here on.
    auto window = zolan::testing::wait_for_window(app.pid(), 30s);
    ASSERT_TRUE(window) << app.standard_error();

    auto maximized = app.report("maximized");
    const auto& state = maximized["state"];
    EXPECT_EQ(state["title"], "زولان zavazezi");
    // The title is checked twice: against the fixed text and against what the window system holds,
    // so an answer merely remembered by the app would not be enough.
    EXPECT_EQ(state["title"], zolan::testing::window_title(*window));
    EXPECT_EQ(state["is_maximized"], true);
    EXPECT_TRUE(zolan::testing::is_maximized(*window));
    auto size_now = zolan::testing::settled_size(*window);
    ASSERT_TRUE(size_now);
    EXPECT_EQ(state["inner_size"], size(size_now->width, size_now->height));
    // The JSON library compares numbers by value across integer and floating types, so a scale
    // factor written as 1 equals 1.0 here.
    EXPECT_EQ(state["scale_factor"], 1.0);
    for (const char* flag : {"is_decorated", "is_resizable", "is_maximizable", "is_minimizable",
                             "is_closable", "is_visible", "is_enabled"})
        EXPECT_EQ(state[flag], true) << flag;
    for (const char* flag : {"is_fullscreen", "is_minimized", "is_always_on_top"})
        EXPECT_EQ(state[flag], false) << flag;
    // Both values pass because the test does not choose a theme; any other text or null fails.
    EXPECT_TRUE(state["theme"] == "light" || state["theme"] == "dark") << state["theme"];
    // The frame the window manager draws lies around the content.
    EXPECT_LE(state["outer_position"]["y"].get<int>(), state["inner_position"]["y"].get<int>());
    // Equality passes here and for y above, so a frame that adds nothing at the top is accepted.
    // With an inner height of 1050, for example, an outer height of 1050 or 1080 passes and 1040
    // fails.
    EXPECT_GE(state["outer_size"]["height"].get<int>(), state["inner_size"]["height"].get<int>());

    // The virtual display's one screen.
    const auto& monitors = maximized["monitors"];
    // An assertion, since element 0 is read next. That one screen then serves as the reference the
    // primary, current and at-point answers must equal in full.
    ASSERT_EQ(monitors["available"].size(), 1u) << monitors.dump();
    const auto& screen = monitors["available"][0];
    EXPECT_EQ(screen["size"], size(1920, 1080));
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
    // without them the commas inside would split the macro's arguments.
    EXPECT_EQ(screen["position"], (json{{"x", 0}, {"y", 0}}));
    EXPECT_EQ(screen["scaleFactor"], 1.0);
    EXPECT_EQ(monitors["primary"], screen);
    EXPECT_EQ(monitors["current"], screen);
    EXPECT_EQ(monitors["atPoint"], screen);
    EXPECT_TRUE(monitors["offScreen"].is_null());
    const auto& other = maximized["other"];
    EXPECT_TRUE(other["cursor"]["x"].is_number() && other["cursor"]["y"].is_number())
        << other.dump();
    EXPECT_TRUE(other["activity"].is_null());
    EXPECT_TRUE(other["scene"].is_null());
    EXPECT_EQ(other["windows"], json::array({"main"}));
    EXPECT_EQ(other["byLabel"], "زولان zavazezi");

    // The go-ahead names the step just reported, not the one to come; the page then moves on and
    // reports "restored".
    app.go_on("maximized");
    auto restored = app.report("restored")["state"];
    EXPECT_EQ(restored["is_maximized"], false);
    EXPECT_FALSE(zolan::testing::is_maximized(*window));
    size_now = zolan::testing::settled_size(*window);
    ASSERT_TRUE(size_now);
    EXPECT_EQ(restored["inner_size"], size(size_now->width, size_now->height));
    // Agreement with the window system alone would accept any size, so the size to come back to is
    // fixed as well: 1366 by 820.
    EXPECT_EQ(restored["inner_size"], size(1366, 820));

    app.go_on("restored");
    // A second round shows that the toggle works from the restored state too, and not just once
    // from the state the window started in.
    auto again = app.report("maximized-again")["state"];
    EXPECT_EQ(again["is_maximized"], true);
    EXPECT_TRUE(zolan::testing::is_maximized(*window));
    size_now = zolan::testing::settled_size(*window);
    ASSERT_TRUE(size_now);
    EXPECT_EQ(again["inner_size"], size(size_now->width, size_now->height));
}

// The page makes its calls first and sends one report with all the answers, so no go-ahead is
// needed and the order of the checks below does not matter.
TEST(BuiltinPlugins, MainCommandsAnswerThroughThePageBridge) {
    PluginHome home;
    auto app = plugin_test_app(home, "commands.html");
    auto answers = app.report("commands");
    // report() has already recorded the failure when it returns null; stopping here keeps the
    // checks below from indexing into nothing.
    ASSERT_FALSE(answers.is_null());

    // The whole object is compared, so an added or dropped field fails the test. "listenerId" is
    // expected as the name of a type because the id handed out is not fixed by the test.
    EXPECT_EQ(answers["app"], (json{{"version", "1.0.0"},
                                    {"name", "ZolanZazevavora"},
                                    {"identifier", identifier},
                                    {"framework_version", "1.0.0"},
                                    {"bundle_type", nullptr},
                                    {"supports_multiple_windows", false},
                                    {"listenerId", "number"},
                                    {"removed", nullptr}}));

    // "ping" reached the page's other listener, which answered with "pong", and the host's.
    EXPECT_EQ(answers["events"]["payloads"], (json::array({{{"echo", {{"n", 1}}}}, "to main"})));
    EXPECT_EQ(answers["events"]["names"], json::array({"pong", "pong"}));
    EXPECT_EQ(answers["events"]["listenerIds"], json::array({true, true}));
    // seen() does not wait. It works here because report() stores lines of other kinds while it
    // reads towards the REPORT line, so a HOST_EVENT written earlier is already kept. A vector of
    // one element also rules out a second delivery.
    EXPECT_EQ(app.seen("HOST_EVENT"),
              (std::vector<json>{{{"event", "ping"}, {"payload", {{"n", 1}}}}}));

    std::string h = home.path().string();
    std::string data = h + "/data/" + identifier;
    // "resolve" is expected under the test's own working directory, so it holds only while the app
    // runs in that same directory. "downloads" shows `$HOME` from user-dirs.dirs replaced by the
    // test home, and "normalize" shows that a trailing slash is kept.
    EXPECT_EQ(answers["paths"],
              (json{
                  {"basename", ok("report")},
                  {"dirname", ok("/srv/نسخه")},
                  {"extname", ok("gz")},
                  {"noExtension", refused("the path `/srv/README` has no extension")},
                  {"isAbsolute", ok(true)},
                  {"isRelative", ok(false)},
                  {"join", ok("a/c/d.txt")},
                  {"normalize", ok("/a/c/")},
                  {"resolve", ok((fs::current_path() / "y").string())},
                  {"resolveAbsolute", ok("/etc/z")},
                  {"home", ok(h)},
                  {"appData", ok(data + "/db/main.sqlite")},
                  {"appLog", ok(data + "/logs")},
                  {"cache", ok(h + "/cache")},
                  {"documents", ok(h + "/Documents")},
                  {"downloads", ok(h + "/دانلود/a.pdf")},
              }));

    const auto& webviews = answers["webviews"];
    // json::array keeps the outer list an array, while the inner list of pairs with string keys
    // becomes an object: one web view with two fields.
    EXPECT_EQ(webviews["all"], (json::array({{{"label", "main"}, {"windowLabel", "main"}}})));
    EXPECT_EQ(webviews["position"], (json{{"x", 0}, {"y", 0}}));
    // Without a menu bar the web view fills the window's content. The menu test below covers the
    // case where a bar takes part of the height.
    EXPECT_EQ(webviews["size"], webviews["windowSize"]);
    EXPECT_EQ(webviews["devtools"], refused("Command internal_toggle_devtools not found"));

    const auto& images = answers["images"];
    // Must be the same folder that plugin_test_app() passes as ZOLAN_TEST_FILES, because the
    // refusals below repeat the path.
    std::string files = ZOLAN_ICONS_DIR;
    // The id is put into the expected text from the page's report, since the test does not fix it:
    // a madeId of 7 gives "no resource has the id 7". The refusal shows that closing really
    // removed the image.
    EXPECT_EQ(images["made"],
              (json{{"size", ok(size(3, 2))},
                    {"sameBytes", true},
                    {"closed", ok(nullptr)},
                    {"afterClose", refused("no resource has the id " + images["madeId"].dump())}}));
    // The pixel is four bytes in the order red, green, blue, alpha, so swapped channels would show
    // up as 30, 200, 10, 255.
    EXPECT_EQ(images["canvas"],
              (json{{"size", ok(size(4, 5))}, {"firstPixel", {10, 200, 30, 255}}}));
    EXPECT_EQ(images["png"], ok(size(32, 32)));
    EXPECT_EQ(images["ico"], ok(size(256, 256)));
    EXPECT_EQ(images["relative"], refused("`icons/32x32.png` is not an absolute path"));
    EXPECT_EQ(images["folder"], refused("`" + files + "` is not a regular file"));
    // The end of the message is the system's own text for a file that does not exist, so it
    // depends on the C library's wording and on an untranslated locale.
    EXPECT_EQ(images["missing"],
              refused("cannot read `" + files + "/none.png`: No such file or directory"));
    EXPECT_EQ(images["notAnImage"],
              refused("the image cannot be read: the bytes are neither a PNG nor an ICO image"));

    EXPECT_EQ(answers["tray"], refused("plugin tray not found"));
    // Of the 97 admitted commands, only the tray's and the developer tools' find nothing to serve
    // them; "plugin:process|restart" was not called.
    json unserved{
        {"plugin:webview|internal_toggle_devtools", "Command internal_toggle_devtools not found"}};
    // Twelve tray commands join the developer tools' entry, making 13 members. The comparison
    // below is exact, so a command that stops being served fails the test, and so does one of
    // these that starts to be.
    for (const char* command :
         {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
          "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
          "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"})
        unserved[std::string("plugin:tray|") + command] = "plugin tray not found";
    // The number follows the keys of the resolved permission table, which test_app.cpp hands to
    // the page. Admitting or withdrawing a command there changes it.
    EXPECT_EQ(answers["admittedCount"], 97);
    EXPECT_EQ(answers["unserved"], unserved);
    EXPECT_EQ(answers["titleAfterwards"], "زولان zavazezi");
}

// xdotool prints one window id per line, so counting newlines counts windows: "123\n456\n" gives
// 2. No match, or a failed xdotool, gives empty output and 0.
int visible_windows(int pid) {
    std::string ids = zolan::testing::shell_output("xdotool search --onlyvisible --pid " +
                                                   std::to_string(pid) + " 2>/dev/null");
    return static_cast<int>(std::count(ids.begin(), ids.end(), '\n'));
}

// The page builds the menu and reports on it, then shows it after the go-ahead. The choice is made
// from outside with real key presses, so the event takes the same way as a user's.
TEST(MenuPlugin, MenuBuiltByThePagePopsUpAndReportsTheChosenItem) {
    PluginHome home;
    auto app = plugin_test_app(home, "menu.html");
    auto built = app.report("built");
    ASSERT_FALSE(built.is_null());
    const auto& queries = built["queries"];
    EXPECT_EQ(queries["kinds"],
              json::array({"MenuItem", "Check", "Icon", "Predefined", "Submenu"}));
    EXPECT_EQ(queries["ids"][0], "open");
    EXPECT_TRUE(queries["missing"].is_null());
    EXPECT_EQ(queries["checked"], true);
    EXPECT_EQ(queries["unchecked"], false);
    EXPECT_EQ(queries["text"], "چاپ خودکار");
    EXPECT_EQ(queries["renamed"], "چاپ");
    EXPECT_EQ(queries["enabled"], true);
    EXPECT_EQ(queries["disabled"], false);
    EXPECT_EQ(queries["copyText"], "کپی");
    for (const char* change : {"accelerator", "noAccelerator", "iconCleared", "iconSet"})
        EXPECT_EQ(queries[change], ok(nullptr)) << change;
    EXPECT_EQ(queries["macosWindows"],
              refused("set_as_windows_menu_for_nsapp: not supported on this system"));
    EXPECT_EQ(queries["macosHelp"],
              refused("set_as_help_menu_for_nsapp: not supported on this system"));
    // The id at index 3 is not fixed by the test. It is read back from the page's query, so what
    // is checked is its place in the list.
    EXPECT_EQ(built["afterPut"], json::array({"first", "open", "second", "auto", "printer",
                                              queries["ids"][3], "more", "later"}));
    EXPECT_EQ(built["removedAt"], "first");
    // Of the eight items above, "first", "second" and "later" are gone, and the remaining five
    // keep their order.
    EXPECT_EQ(built["afterRemove"],
              json::array({"open", "auto", "printer", queries["ids"][3], "more"}));
    EXPECT_EQ(built["defaultItems"], json::array({"Submenu", "Submenu", "Submenu", "Submenu"}));
    EXPECT_EQ(built["windowMenu"], ok(nullptr));
    EXPECT_EQ(built["appMenu"], ok(nullptr));
    // The menu bar takes its height from the top of the web view.
    EXPECT_EQ(built["withBar"]["width"], built["before"]["width"]);
    EXPECT_LT(built["withBar"]["height"].get<int>(), built["before"]["height"].get<int>());
    // The bar's height reappears as the web view's offset, with nothing lost between them: for a
    // height of 820 and a bar of 30, the offset is 30 and the rest 790.
    EXPECT_EQ(built["barPosition"]["y"].get<int>() + built["withBar"]["height"].get<int>(),
              built["before"]["height"].get<int>());

    // Counted before the go-ahead, so that the popup cannot already be part of the base. A
    // difference is used because the program's usual number of visible windows need not be one.
    int windows_before = visible_windows(app.pid());
    app.go_on("built");
    // This report arrives before any key is sent, so the popup call resolves once the menu is
    // shown and does not wait for a choice.
    EXPECT_EQ(app.report("popup")["shown"], ok(nullptr));
    // A real popup: one more window of the program on the screen, until an item is chosen.
    bool popped = false;
    // Polls up to 50 times with 100 ms pauses, about 5 s plus the time xdotool takes. The pause
    // sits in the loop's step, so it also runs once after the window is found, just before the
    // screenshot.
    for (int i = 0; i < 50 && !popped; ++i, std::this_thread::sleep_for(100ms))
        popped = visible_windows(app.pid()) > windows_before;
    // Not an assertion, so the screenshot is still saved when no popup was found and shows what
    // was on the screen instead.
    EXPECT_TRUE(popped);
    fs::path pictures = fs::path(ZOLAN_TEST_OUTPUT) / "plugins";
    fs::create_directories(pictures);
    zolan::testing::save_screenshot((pictures / "menu-popup.png").string());
    // The keys go to whatever holds the keyboard, so the popup has to be up by now. Down moves
    // onto an item and Return chooses it; the item expected is "open".
    zolan::testing::shell_output("xdotool key Down Return");

    auto activated = app.report("activated");
    EXPECT_EQ(activated["activated"], (json::array({{{"id", "open"}}})));
    EXPECT_EQ(activated["titleAfterwards"], "زولان zavazezi");
    // HostListenerPlugin listens for "menu:activated" too, so this checks that the choice reached
    // the host as well as the page, once and with the same payload.
    EXPECT_EQ(app.seen("HOST_EVENT"),
              (std::vector<json>{{{"event", "menu:activated"}, {"payload", {{"id", "open"}}}}}));
    // Back at the count taken before the popup: choosing an item must also close the menu's
    // window.
    EXPECT_EQ(visible_windows(app.pid()), windows_before);
}

TEST(BuiltinPlugins, BadArgumentsAndUnknownResourcesGiveClearErrorsAndTheWindowWorksOn) {
    PluginHome home;
    auto app = plugin_test_app(home, "errors.html");
    auto errors = app.report("errors");
    ASSERT_FALSE(errors.is_null());
    // Pairs of command and error text, matched by position with the answers of errors.html. A new
    // case must go to the same place in both. It is a list and not a map because several commands
    // appear more than once, with different bad arguments.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"plugin:window|title",
         "invalid args `label` for command `title`: invalid type: integer 5, expected a string"},
        {"plugin:window|title", "no window labelled \"other\""},
        {"plugin:window|monitor_from_point",
         "invalid args `x` for command `monitor_from_point`: invalid type: string \"1\", expected "
         "f64"},
        {"plugin:window|monitor_from_point",
         "invalid args `y` for command `monitor_from_point`: command monitor_from_point missing "
         "required key y"},
        {"plugin:event|listen",
         "invalid args `event` for command `listen`: the event name \"bad name\" may hold only "
         "letters, "
         "digits, \"-\", \"/\", \":\" and \"_\""},
        {"plugin:event|listen",
         "invalid args `handler` for command `listen`: command listen missing required key "
         "handler"},
        {"plugin:event|emit", "invalid args `event` for command `emit`: the event name is empty"},
        {"plugin:event|emit_to",
         "invalid args `target` for command `emit_to`: a label may hold only letters, digits, "
         "\"-\", \"/\", "
         "\":\" and \"_\""},
        {"plugin:app|register_listener",
         "invalid args `event` for command `register_listener`: the event name \"a.b\" may hold "
         "only "
         "letters, digits, \"-\", \"/\", \":\" and \"_\""},
        {"plugin:image|new", "the RGBA bytes are 3 bytes, but 1 by 1 pixels need 4"},
        {"plugin:image|new",
         "invalid args `rgba` for command `new`: invalid value: integer 256, expected u8"},
        {"plugin:image|new", "an image needs a width and a height above zero"},
        {"plugin:image|size", "no resource has the id 424242"},
        {"plugin:image|size",
         "invalid args `rid` for command `size`: invalid value: integer -1, expected u32"},
        {"plugin:image|size", "resource 1 is a menu, not an image"},
        {"plugin:image|from_bytes",
         "invalid args `bytes` for command `from_bytes`: invalid type: string \"not bytes\", "
         "expected a sequence"},
        {"plugin:resources|close", "no resource has the id 424242"},
        {"plugin:menu|new",
         "invalid args `kind` for command `new`: unknown kind `Tray`, expected Menu, Submenu, "
         "MenuItem, Check, "
         "Icon or Predefined"},
        {"plugin:menu|new",
         "invalid args `options` for command `new`: field `item`: unknown predefined item `Hide`, "
         "expected one "
         "of Separator, Copy, Cut, Paste, SelectAll, Undo, Redo, Minimize, Maximize, Fullscreen, "
         "CloseWindow, "
         "Quit"},
        {"plugin:menu|new",
         "invalid args `options` for command `new`: field `text`: invalid type: integer 7, "
         "expected a string"},
        {"plugin:menu|new",
         "invalid args `options` for command `new`: field `icon`: no resource has the id 424242"},
        {"plugin:menu|append", "a menu cannot be put into another menu"},
        {"plugin:menu|append", "an item cannot be put into itself or into one of its own submenus"},
        {"plugin:menu|append", "a menu item holds no items"},
        {"plugin:menu|insert", "position 9 is past the end of the 1 items"},
        {"plugin:menu|remove_at", "no item at position 9 of the 1 items"},
        {"plugin:menu|set_accelerator",
         "invalid args `accelerator` for command `set_accelerator`: the accelerator `Ctrl+Nope` "
         "ends in "
         "`Nope`, which is not a key"},
        {"plugin:menu|is_checked", "a menu item has no checked state"},
        {"plugin:menu|text", "a menu has no text"},
        {"plugin:menu|popup", "an empty menu cannot be shown"},
        {"plugin:menu|popup", "invalid args `at` for command `popup`: missing field `y`"},
        {"plugin:path|join",
         "invalid args `paths` for command `join`: invalid type: string \"a\", expected a "
         "sequence"},
        {"plugin:path|resolve_directory",
         "invalid args `directory` for command `resolve_directory`: unknown folder `nowhere`, "
         "expected one of "
         "home, config, data, localData, cache, runtime, temp, desktop, documents, downloads, "
         "music, pictures, "
         "public, templates, videos, appConfig, appData, appLocalData, appCache, appLog"},
        {"plugin:path|resolve_directory",
         "invalid args `path` for command `resolve_directory`: the path must be relative to the "
         "folder"},
        {"plugin:path|basename",
         "invalid args `path` for command `basename`: command basename expected a value for key "
         "path but the "
         "IPC call used a bytes payload"},
        {"plugin:webview|internal_toggle_devtools", "Command internal_toggle_devtools not found"},
        {"plugin:tray|new", "plugin tray not found"},
    };
    const auto& answers = errors["answers"];
    // The lengths must agree before the loop, because reading past the end of a constant JSON
    // array is undefined. The dump shows which answer is missing or extra.
    ASSERT_EQ(answers.size(), expected.size()) << answers.dump(1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each answer is itself a pair: the command at 0, the settled result at 1. The index is
        // printed because the command alone does not identify a case.
        EXPECT_EQ(answers[i][0], expected[i].first) << i;
        EXPECT_EQ(answers[i][1], refused(expected[i].second)) << i << " " << expected[i].first;
    }
    EXPECT_EQ(errors["titleAfterwards"], "زولان zavazezi");

    // The page reloaded: what the page before it made is gone with it.
    auto reloaded = app.report("reloaded");
    EXPECT_EQ(reloaded["oldImage"]["ok"], false);
    // The message ends in an id the test does not know, so just its beginning is compared.
    EXPECT_TRUE(
        reloaded["oldImage"]["error"].get<std::string>().starts_with("no resource has the id "))
        << reloaded.dump();
    EXPECT_EQ(reloaded["titleAfterwards"], "زولان zavazezi");
}

// A call that its handler takes and never answers leaves the page's promise pending: it neither
// resolves nor rejects, nothing in the page fails, and the window answers the calls after it.
TEST(CommandBridge, ACallItsHandlerNeverAnswersStaysPending) {
    // In test_app.cpp the command "test_unanswered" is reported as handled without its responder
    // being used, so no other handler takes the call and no refusal is sent either.
    PluginHome home;
    auto app = plugin_test_app(home, "unanswered.html");
    auto asked = app.report("asked");
    EXPECT_EQ(asked["settled"], json("pending")) << asked.dump();
    // Of the two calls, only the title's was answered.
    EXPECT_EQ(asked["answers"], 1) << asked.dump();
    EXPECT_EQ(asked["title"], ok("زولان zavazezi"));

    std::this_thread::sleep_for(1s);  // time for a late answer to reach the page, were one sent
    // Sent after the pause, so that "waited" describes the page once that whole second has passed.
    app.go_on("asked");
    auto waited = app.report("waited");
    EXPECT_EQ(waited["settled"], json("pending")) << waited.dump();
    // json::array() is an empty array; a default json value is null and would not compare equal to
    // it.
    EXPECT_EQ(waited["errors"], json::array()) << waited.dump();
    EXPECT_EQ(waited["title"], ok("زولان zavazezi"));
    // The page cannot see what the host logs, so the app's error output is searched as well for a
    // complaint from the bridge.
    EXPECT_EQ(app.standard_error().find("command bridge"), std::string::npos)
        << app.standard_error();
}

}  // namespace
