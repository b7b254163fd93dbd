#include "framework/command_bridge.hpp"

#include <gtest/gtest.h>

#include "build_app_context.hpp"
#include "framework/command_args.hpp"

namespace {

using framework::InvokeReply;
using framework::PageCall;

// A plug-in that knows one command, "title", and keeps the arguments it was called with.
class PingPlugin final : public framework::Plugin {
  public:
    explicit PingPlugin(nlohmann::json* seen) : seen_(seen) {}
    std::string_view name() const override { return "window"; }
    std::expected<void, std::string> setup(const nlohmann::json&, framework::AppHandle&) override {
        return {};
    }
    bool handle(std::string_view command, framework::Invoke& invoke) override {
        if (command != "title") return false;
        *seen_ = std::get<nlohmann::json>(invoke.body);
        invoke.responder.resolve("pong");
        return true;
    }

  private:
    nlohmann::json* seen_;
};

// What the relay script posts: the header line, then the arguments' text.
std::string page_message(const std::string& key, const std::string& origin,
                         const std::string& command, const std::string& arguments,
                         const std::string& form = "args") {
    nlohmann::json header{{"key", key}, {"origin", origin}, {"command", command}, {"body", form}};
    return header.dump() + "\n" + arguments;
}

struct BridgeFixture : ::testing::Test {
    framework::acl::CommandAccess access{zolan::permission_manifests(),
                                         zolan::resolved_permission_table()};
    framework::PluginRegistry plugins;
    std::vector<std::string> handled;
    nlohmann::json plugin_arguments;
    // The bytes of "print_raw" as the host's dispatcher reads them.
    std::vector<std::uint8_t> printed;
    framework::CommandHandler handler = [this](framework::Invoke invoke) {
        handled.push_back(invoke.command);
        if (invoke.command == "print_raw") {
            for (const char* key : {"kind", "address"})
                if (auto text = framework::read_command_arg<std::string>(invoke, key); !text) {
                    invoke.responder.reject(text.error());
                    return true;
                }
            auto data = framework::take_command_bytes(invoke, "data");
            if (!data) {
                invoke.responder.reject(data.error());
                return true;
            }
            printed = std::move(*data);
            invoke.responder.resolve(nullptr);
            return true;
        }
        if (invoke.command != "list_printers") return false;
        invoke.responder.resolve(nlohmann::json::array());
        return true;
    };
    framework::CommandBridge bridge{"secret-key", access, plugins, handler};

    BridgeFixture() { plugins.emplace("window", std::make_unique<PingPlugin>(&plugin_arguments)); }

    // Posts a message as the relay would; what the page's promise received, if anything.
    std::optional<InvokeReply> post(std::string message, std::string window = "main") {
        std::optional<InvokeReply> reply;
        auto call = framework::parse_page_call(std::move(message));
        if (!call) return reply;
        call->window_label = window;
        call->webview_label = window;
        bridge.handle(std::move(*call),
                      framework::Responder([&](InvokeReply r) { reply = std::move(r); }));
        return reply;
    }

    std::optional<InvokeReply> call(std::string command, std::string origin = "app://localhost",
                                    std::string window = "main", std::string key = "secret-key",
                                    std::string arguments = "{}") {
        return post(page_message(key, origin, command, arguments), window);
    }
};

InvokeReply refused(const std::string& text) {
    return InvokeReply(std::unexpect, text);
}

TEST_F(BridgeFixture, RoutesAndRefusesAsTheChecksSay) {
    struct Case {
        std::string command, page, window;
        InvokeReply expected;
    };
    const Case cases[] = {
        {"plugin:window|title", "app://localhost", "main", InvokeReply("pong")},
        {"list_printers", "app://localhost", "main", InvokeReply(nlohmann::json::array())},
        {"list_printers", "app://localhost", "other", InvokeReply(nlohmann::json::array())},
        // A frame of another origin, in a local page or as the top page.
        {"list_printers", "http://127.0.0.1:9", "main",
         refused("Command list_printers not allowed by ACL")},
        {"print_raw", "http://127.0.0.1:9", "main",
         refused("Command print_raw not allowed by ACL")},
        {"print_raw", "null", "main", refused("Command print_raw not allowed by ACL")},
        {"list_printers", "app://localhost.example", "main",
         refused("Command list_printers not allowed by ACL")},
        {"plugin:window|title", "https://example.invalid", "main",
         refused("Command plugin:window|title not allowed by ACL")},
        {"plugin:window|title", "app://localhost", "other",
         refused("Command plugin:window|title not allowed by ACL")},
        {"plugin:window|title|x", "app://localhost", "main",
         refused("Command plugin:window|title|x not allowed by ACL")},
        {"plugin:window|theme", "app://localhost", "main", refused("Command theme not found")},
        {"plugin:tray|new", "app://localhost", "main", refused("plugin tray not found")},
        {"read_scales", "app://localhost", "main", refused("Command read_scales not found")},
    };
    for (const auto& c : cases) {
        auto reply = call(c.command, c.page, c.window);
        ASSERT_TRUE(reply) << c.command;
        EXPECT_EQ(*reply, c.expected) << c.command << " from " << c.page << " in " << c.window;
    }
}

TEST_F(BridgeFixture, WrongKeyIsDroppedWithOneLineAndNoAnswer) {
    ::testing::internal::CaptureStderr();
    auto reply = call("list_printers", "app://localhost", "main", "guess");
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reply);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    EXPECT_EQ(errors.find("secret-key"), std::string::npos);
    EXPECT_EQ(errors.find("guess"), std::string::npos);
}

TEST_F(BridgeFixture, CallsFromAnotherOriginRunNothing) {
    auto reply = call("print_raw", "http://127.0.0.1:8080", "main", "secret-key",
                      R"({"kind":"network","address":"127.0.0.1:9100","data":[1,2,3]})");
    EXPECT_EQ(reply, refused("Command print_raw not allowed by ACL"));
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(printed.empty());
}

TEST(LocalOrigin, OnlyTheApplicationsOwnSchemeAndHost) {
    EXPECT_TRUE(framework::is_local_origin("app://localhost"));
    for (const char* other : {"app://localhostx", "app://localhost:80", "app://localhost.example",
                              "http://localhost", "http://127.0.0.1:8080", "null", ""})
        EXPECT_FALSE(framework::is_local_origin(other)) << other;
}

TEST(PageCallHeader, IsReadWithoutTheArguments) {
    auto call = framework::parse_page_call(
        page_message("k", "app://localhost", "print_raw", "[not even json", "bytes"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->key, "k");
    EXPECT_EQ(call->origin, "app://localhost");
    EXPECT_EQ(call->command, "print_raw");
    EXPECT_EQ(call->form, framework::ArgumentsForm::bytes);
    EXPECT_EQ(call->arguments_text(), "[not even json");
}

TEST(PageCallHeader, MessagesThatAreNoCallAreDropped) {
    const std::string long_command(64 * 1024, 'x');
    const std::string not_calls[] = {
        "",
        R"({"key":"k","origin":"app://localhost","command":"c","body":"args"})",  // no line end
        "[1]\n{}",
        R"({"origin":"app://localhost","command":"c","body":"args"})"
        "\n{}",
        R"({"key":"k","command":"c","body":"args"})"
        "\n{}",
        R"({"key":"k","origin":"app://localhost","command":1,"body":"args"})"
        "\n{}",
        R"({"key":"k","origin":"app://localhost","command":"c","body":"text"})"
        "\n{}",
        page_message("k", "app://localhost", long_command, "{}"),
    };
    for (const auto& message : not_calls)
        EXPECT_FALSE(framework::parse_page_call(message)) << message.substr(0, 80);
}

std::string nested_arrays(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

const std::string too_deep =
    "آرگومان‌های فرمان print_raw بیش از 128 لایه تودرتو دارد؛ "
    "فرمان "
    "اجرا "
    "نشد";

TEST_F(BridgeFixture, DeepNestingIsRefusedWithoutRunningOrCrashing) {
    for (std::size_t levels : {129u, 58'000u, 200'000u, 2'000'000u}) {
        std::string arguments = nested_arrays(levels);
        EXPECT_EQ(call("print_raw", "app://localhost", "main", "secret-key", arguments),
                  refused(too_deep))
            << levels;
        EXPECT_FALSE(call("print_raw", "app://localhost", "main", "guess", arguments)) << levels;
        EXPECT_EQ(call("print_raw", "app://localhost", "main", "secret-key",
                       R"({"data":)" + arguments + "}"),
                  refused(too_deep))
            << levels;
    }
    EXPECT_TRUE(handled.empty());
    // 128 levels are read: the call reaches the handler, which finds no "kind" in an array.
    auto reply = call("print_raw", "app://localhost", "main", "secret-key", nested_arrays(128));
    ASSERT_TRUE(reply);
    EXPECT_EQ(handled, std::vector<std::string>{"print_raw"});
}

TEST_F(BridgeFixture, ArgumentsAboveTheSizeBoundAreRefusedAndNothingRuns) {
    const std::size_t bound = 8 * 1024 * 1024;
    auto padded = [](std::size_t size) {
        std::string start = R"({"kind":"network","address":"","data":[],"pad":")";
        return start + std::string(size - start.size() - 2, 'a') + "\"}";
    };
    ASSERT_EQ(padded(bound).size(), bound);
    EXPECT_EQ(call("print_raw", "app://localhost", "main", "secret-key", padded(bound + 1)),
              refused("آرگومان‌های فرمان print_raw از 8 مگابایت بزرگ‌تر است؛ "
                      "فرمان "
                      "اجرا "
                      "نشد"));
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(call("print_raw", "app://localhost", "main", "secret-key", padded(bound)),
              InvokeReply(nullptr));
}

TEST_F(BridgeFixture, ArgumentsThatAreNoJsonGetAClearError) {
    EXPECT_EQ(call("print_raw", "app://localhost", "main", "secret-key", R"({"kind":)"),
              refused("آرگومان‌های فرمان print_raw JSON درستی نیست: unexpected end "
                      "of "
                      "text "
                      "at "
                      "character 8"));
    EXPECT_EQ(
        post(page_message("secret-key", "app://localhost", "print_raw", "[1,256]", "bytes")),
        refused(
            "بایت‌های فرمان print_raw آرایه‌ای از عددهای 0 تا 255 "
            "نیست"));
    EXPECT_TRUE(handled.empty());
}

TEST_F(BridgeFixture, ByteArraysReadAsBytesWithTheArgumentErrorsOfArrays) {
    struct Case {
        std::string arguments;
        InvokeReply expected;
        std::vector<std::uint8_t> printed;
    };
    const std::string address = R"("address":"127.0.0.1:9100")";
    const Case cases[] = {
        {R"({"kind":"network",)" + address + R"(,"data":[27, 64,0,255 ,10]})",
         InvokeReply(nullptr),
         {27, 64, 0, 255, 10}},
        {R"({"kind":"network",)" + address + R"(,"data":[]})", InvokeReply(nullptr), {}},
        {R"({"kind":"network",)" + address + R"(,"data":[1,256]})",
         refused("invalid args `data` for command `print_raw`: invalid value: integer 256, "
                 "expected u8"),
         {}},
        {R"({"kind":"network",)" + address + R"(,"data":[1,-1]})",
         refused("invalid args `data` for command `print_raw`: invalid value: integer -1, "
                 "expected u8"),
         {}},
        {R"({"kind":"network",)" + address + R"(,"data":[1,2.5]})",
         refused("invalid args `data` for command `print_raw`: invalid type: floating point 2.5, "
                 "expected u8"),
         {}},
        {R"({"kind":"network",)" + address + R"(,"data":"AAEC"})",
         refused("invalid args `data` for command `print_raw`: invalid type: string \"AAEC\", "
                 "expected a sequence"),
         {}},
        {R"({"kind":[1,2],)" + address + R"(,"data":[1]})",
         refused("invalid args `kind` for command `print_raw`: invalid type: sequence, expected a "
                 "string"),
         {}},
        {R"({"kind":"network",)" + address + "}",
         refused("invalid args `data` for command `print_raw`: command print_raw missing required "
                 "key data"),
         {}},
    };
    for (const auto& c : cases) {
        printed.clear();
        EXPECT_EQ(call("print_raw", "app://localhost", "main", "secret-key", c.arguments),
                  c.expected)
            << c.arguments;
        EXPECT_EQ(printed, c.printed) << c.arguments;
    }
}

TEST_F(BridgeFixture, PluginCallsKeepTheirArraysAsArrays) {
    call("plugin:window|title", "app://localhost", "main", "secret-key",
         R"({"payload":[1,2,3],"empty":[]})");
    EXPECT_EQ(plugin_arguments, nlohmann::json::parse(R"({"payload":[1,2,3],"empty":[]})"));
    EXPECT_TRUE(plugin_arguments["payload"].is_array());
}

TEST(CallArguments, ReadAsNlohmannsReaderReadsThem) {
    const char* texts[] = {
        R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})",
        R"( [ -1 , 0 , 18446744073709551615 , -9223372036854775808 , 1.5 , 2e3 , -0.25E-2 ] )",
        R"(["plain","tab\tand \"quote\"","\u0627\u06cc","\ud83d\ude00","فارسی"])",
        R"({"a":{"b":{"c":[[],{},[{}]]}},"a2":""})",
        R"({"dup":1,"dup":2})",
        "99999999999999999999",
        R"("text")",
    };
    for (const char* text : texts) {
        auto read = framework::read_call_arguments(text, "c", {});
        ASSERT_TRUE(read) << text << ": " << read.error();
        EXPECT_EQ(std::get<nlohmann::json>(*read), nlohmann::json::parse(text)) << text;
    }
}

TEST(CallArguments, RefusesWhatIsNoJson) {
    for (const char* text :
         {"", "{", "[1,]", "[1 2]", "{\"a\"}", "{\"a\":}", "{a:1}", "01", "[00]", "-", "1.", "tru",
          "\"open", "\"a\u0001\"", "{} {}", "[1]]", "\"\\x\"", "nul"}) {
        auto read = framework::read_call_arguments(text, "c", {});
        ASSERT_FALSE(read) << text;
        EXPECT_TRUE(read.error().starts_with(
            "آرگومان‌های فرمان c JSON درستی نیست: "))
            << text;
    }
}

TEST(CallArguments, ByteArraysOfHostCommandsBecomeBinaryValues) {
    auto read = framework::read_call_arguments(R"({"data":[0,1,255],"n":[1,300],"e":[]})", "c",
                                               {.compact_byte_arrays = true});
    ASSERT_TRUE(read);
    const auto& value = std::get<nlohmann::json>(*read);
    ASSERT_TRUE(value["data"].is_binary());
    EXPECT_EQ(value["data"].get_binary(), std::vector<std::uint8_t>({0, 1, 255}));
    EXPECT_EQ(value["n"], nlohmann::json::parse("[1,300]"));
    EXPECT_EQ(value["e"], nlohmann::json::array());
}

}  // namespace
