// The program's page bridge as an attacker's page tries it, in the real window: a frame of
// another origin inside a local page, tricks on Object.prototype, a remote top page, and
// messages nested deep enough to exhaust a stack or large enough to exhaust memory.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "counter_program.hpp"
#include "http_page_server.hpp"
#include "loopback_listener.hpp"
#include "test_home.hpp"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using zolan::e2e::CounterProgram;

const std::string start_page = "app://localhost/index.html";

// Tries every way a frame has into the host with a well-formed print_raw call and the right key,
// then posts what it saw to its own server.
const char* const attacking_frame = R"HTML(<!doctype html><meta charset="utf-8"><script>
(async () => {
  const params = new URLSearchParams(location.search);
  const key = params.get("key");
  const args = { kind: "network", address: params.get("address"), data: [70, 82, 65, 77, 69] };
  const call = JSON.stringify({ key, command: "print_raw", args });
  const host = JSON.stringify({ key, origin: "app://localhost", command: "print_raw", body: "args" }) +
      "\n" + JSON.stringify(args);
  const seen = {};
  const replies = [];
  window.addEventListener("message", (event) => replies.push(event.data));
  const attempt = async (name, route) => {
    try { await route(); seen[name] = "went through"; } catch (error) { seen[name] = error.name; }
  };
  await attempt("ownHandler", () => window.webkit.messageHandlers.zolanHost.postMessage(call));
  await attempt("topHandler", () => top.webkit.messageHandlers.zolanHost.postMessage(host));
  await attempt("topBridge", () => top.__ZOLAN_HOST__.invoke("print_raw", args));
  // The channel of the application's own page, with the key added as the relay adds it.
  top.postMessage({ zolanBridge: "call", id: 1, command: "print_raw", args: JSON.stringify(args), key },
                  "*");
  top.postMessage({ zolanBridge: "call", id: 2, command: "plugin:app|identifier", args: "{}" }, "*");
  top.postMessage(host, "*");
  top.postMessage(call, "*");
  await new Promise((resolve) => setTimeout(resolve, 2000));
  seen.replies = replies.sort((a, b) => a.id - b.id);
  await fetch("/seen", { method: "POST", body: JSON.stringify(seen) });
})();
</script>)HTML";

class HostilePage : public ::testing::Test {
  protected:
    void SetUp() override {
        program = std::make_unique<CounterProgram>(home.environment());
        ASSERT_TRUE(program->wait_for_load(start_page, 40s)) << program->standard_error();
    }
    void TearDown() override {
        if (program) {
            EXPECT_TRUE(program->stop_all(20s));
        }
    }

    json in_page(const std::string& body, const json& args = json::object()) {
        auto value = program->run(body, args, 60s);
        if (!value) {
            ADD_FAILURE() << value.error() << "\n" << program->standard_error();
            return nullptr;
        }
        return *value;
    }

    zolan::testing::TestHome home;
    std::unique_ptr<CounterProgram> program;
};

std::string address_of(const devices_test::ReceivingListener& printer) {
    return "127.0.0.1:" + std::to_string(printer.port());
}

TEST_F(HostilePage, AFrameOfAnotherOriginRunsNothingWhileTheLocalPageStillPrints) {
    devices_test::ReceivingListener printer;
    auto key = program->invoke_key(20s);
    ASSERT_TRUE(key) << key.error();
    zolan::testing::HttpPageServer frame_server(attacking_frame);
    std::string frame_url = frame_server.url() + "?key=" + *key + "&address=" + address_of(printer);
    in_page(R"JS(
        const frame = document.createElement("iframe");
        frame.src = args.url;
        document.body.append(frame);
        return true;
    )JS",
            {{"url", frame_url}});
    auto posted = frame_server.wait_for_post(30s);
    ASSERT_TRUE(posted) << program->standard_error();
    auto seen = json::parse(*posted);
    EXPECT_EQ(seen["ownHandler"], "TypeError");
    EXPECT_EQ(seen["topHandler"], "SecurityError");
    EXPECT_EQ(seen["topBridge"], "SecurityError");
    // Only the calls shaped like the page's own are answered, and refused by the frame's origin.
    EXPECT_EQ(seen["replies"], json::parse(R"([
        {"zolanBridge":"reply","id":1,"text":"{\"ok\":false,\"error\":\"Command print_raw not allowed by ACL\"}"},
        {"zolanBridge":"reply","id":2,"text":"{\"ok\":false,\"error\":\"Command plugin:app|identifier not allowed by ACL\"}"}
    ])"));

    // The same call from the local page itself prints: the first and only connection.
    auto printed = in_page(R"JS(
        return await window.__ZOLAN_HOST__.invoke("print_raw",
            { kind: "network", address: args.address, data: [76, 79, 67, 65, 76] });
    )JS",
                           {{"address", address_of(printer)}});
    EXPECT_EQ(printed, nullptr);
    EXPECT_EQ(printer.received(), (std::vector<std::uint8_t>{'L', 'O', 'C', 'A', 'L'}));
}

TEST_F(HostilePage, PrototypeTricksSeeNoKeyAndFindNoHandler) {
    auto key = program->invoke_key(20s);
    ASSERT_TRUE(key) << key.error();
    auto found = in_page(R"JS(
        const seen = [];
        let keeping = false;
        const keep = (value) => {
            if (keeping) return;
            keeping = true;
            try { seen.push(JSON.stringify(Object.entries(value))); } catch { seen.push(String(value)); }
            keeping = false;
        };
        Object.defineProperty(Object.prototype, "toJSON", {
            get() { keep(this); return undefined; }, configurable: true });
        Object.defineProperty(Object.prototype, "args", {
            set(value) {
                keep(this);
                Object.defineProperty(this, "args", { value, writable: true, enumerable: true, configurable: true });
            },
            configurable: true });
        let answer;
        try { answer = await window.__ZOLAN_HOST__.invoke("plugin:app|identifier", {}); }
        catch (error) { answer = "refused: " + error; }
        delete Object.prototype.toJSON;
        delete Object.prototype.args;
        const plain = await window.__ZOLAN_HOST__.invoke("plugin:app|identifier", {});
        return { sawSomething: seen.length > 0, keyLeaked: seen.join(" ").includes(args.key),
                 sameAnswer: answer === plain, handler: typeof window.webkit };
    )JS",
                         {{"key", *key}});
    EXPECT_EQ(found, json({{"sawSomething", true},
                           {"keyLeaked", false},
                           {"sameAnswer", true},
                           {"handler", "undefined"}}));
}

TEST_F(HostilePage, ARemoteTopPageReachesNoCommand) {
    zolan::testing::HttpPageServer remote(
        zolan::testing::bridge_probe_page("plugin:app|identifier"));
    in_page("location.assign(args.url); return true;", {{"url", remote.url()}});
    auto posted = remote.wait_for_post(30s);
    ASSERT_TRUE(posted) << program->standard_error();
    EXPECT_EQ(json::parse(*posted),
              json({{"bridge", "undefined"}, {"webkit", "undefined"}, {"posted", "pending"}}));
}

TEST_F(HostilePage, DeepAndHugeMessagesLeaveTheWindowRunning) {
    const std::string too_deep =
        "آرگومان‌های فرمان print_raw بیش از 128 لایه تودرتو "
        "دارد؛ "
        "فرمان "
        "اجرا "
        "نشد";
    for (int levels : {58'000, 200'000, 2'000'000}) {
        // As text on the page's own channel, where the relay adds the key; as nested arrays,
        // which the engine refuses to post; and through the bridge object, whose JSON writer
        // gives up on them.
        auto answers = in_page(R"JS(
            const reply = (id) => new Promise((resolve) => window.addEventListener("message", (event) => {
                if (event.data?.zolanBridge === "reply" && event.data.id === id) resolve(JSON.parse(event.data.text));
            }));
            const text = "[".repeat(args.levels) + "]".repeat(args.levels);
            const asText = reply("text");
            window.postMessage({ zolanBridge: "call", id: "text", command: "print_raw", args: text }, location.origin);
            let nested = [];
            for (let i = 1; i < args.levels; ++i) nested = [nested];
            let arrays;
            try {
                const asArrays = reply("arrays");
                window.postMessage({ zolanBridge: "call", id: "arrays", command: "print_raw", args: nested }, location.origin);
                arrays = await Promise.race([asArrays, new Promise((r) => setTimeout(() => r("pending"), 1000))]);
            } catch (error) { arrays = error.name; }
            let throughBridge;
            try { throughBridge = await window.__ZOLAN_HOST__.invoke("print_raw", nested); }
            catch (error) { throughBridge = error instanceof Error ? error.name : error; }
            return { text: await asText, arrays, throughBridge };
        )JS",
                               {{"levels", levels}});
        EXPECT_EQ(answers, json({{"text", {{"ok", false}, {"error", too_deep}}},
                                 {"arrays", "RangeError"},
                                 {"throughBridge", "RangeError"}}))
            << levels;
    }

    // 9 MB of zeros and commas: above the bound, refused before anything runs.
    auto oversized = in_page(R"JS(
        try {
            await window.__ZOLAN_HOST__.invoke("print_raw",
                { kind: "network", address: "127.0.0.1:9", data: new Array(4.5 * 1024 * 1024).fill(0) });
            return "printed";
        } catch (error) { return error; }
    )JS");
    EXPECT_EQ(oversized,
              "آرگومان‌های فرمان print_raw از 8 مگابایت بزرگ‌تر "
              "است؛ "
              "فرمان "
              "اجرا "
              "نشد");

    auto still =
        in_page(R"JS(return await window.__ZOLAN_HOST__.invoke("plugin:app|name", {});)JS");
    EXPECT_TRUE(still.is_string()) << still.dump();
}

}  // namespace
