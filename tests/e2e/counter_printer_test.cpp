// The counter's printer and scale, driven through the program's test build in its real window as
// a person at the counter uses them: the device card from the start page, a private CUPS server,
// printers on loopback ports, a pseudo terminal as the scale, and a receipt of a quick sale.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "child_process.hpp"
#include "counter_program.hpp"
#include "loopback_listener.hpp"
#include "private_cups_server.hpp"
#include "pseudo_terminal.hpp"
#include "test_home.hpp"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using zolan::e2e::CounterProgram;
namespace fs = std::filesystem;

const std::string start_page = "app://localhost/index.html";
const std::string harness_page = "app://localhost/e2e/";

// The device card's test page: ESC @, centred, the title, LF, the digits, feed 4, partial cut.
std::vector<std::uint8_t> test_print_bytes() {
    std::vector<std::uint8_t> bytes{0x1b, 0x40, 0x1b, 0x61, 0x01};
    for (char c : std::string("ZOLAN TEST PRINT\n1234567890")) bytes.push_back(c);
    bytes.insert(bytes.end(), {0x1b, 0x64, 0x04, 0x1d, 0x56, 0x42, 0x00});
    return bytes;
}

fs::path output_dir() {
    fs::path dir = fs::path(ZOLAN_TEST_OUTPUT) / "e2e";
    fs::create_directories(dir);
    return dir;
}

std::string port_text(std::uint16_t port) {
    return std::to_string(port);
}

class Counter : public ::testing::Test {
  protected:
    zolan::testing::TestHome home;

    // The program on its start page, with the home folder of this test.
    std::unique_ptr<CounterProgram> start(std::vector<std::string> environment = {}) {
        environment.push_back("TZ=Asia/Tehran");
        auto program = std::make_unique<CounterProgram>(home.environment(std::move(environment)));
        EXPECT_TRUE(program->wait_for_load(start_page, 40s)) << program->standard_error();
        return program;
    }

    // Stops the program and checks that none of its processes is left.
    static void stop(std::unique_ptr<CounterProgram> program) {
        EXPECT_TRUE(program->stop_all(20s)) << "a process of the program outlived it";
    }
};

// Runs the script in the program's page; a failing script fails the test with its error.
json in_page(CounterProgram& program, const std::string& body, const json& args = json::object()) {
    auto value = program.run(body, args, 60s);
    if (!value) {
        ADD_FAILURE() << value.error() << "\nthe program's standard error:\n"
                      << program.standard_error();
        return nullptr;
    }
    return *value;
}

// Opens the device card from the start page by its link, as a person does; a script that was
// waiting in a page that the settings page replaced is run again in the new one.
void open_device_card(CounterProgram& program) {
    in_page(program, "await clickDeviceCardLink(); return true;");
    const std::string wait =
        "await waitFor(() => field('printerKind'), 'the device card'); return true;";
    auto shown = program.run(wait, json::object(), 60s);
    if (!shown && shown.error() == "the page was replaced")
        shown = program.run(wait, json::object(), 60s);
    EXPECT_TRUE(shown) << shown.error() << "\n" << program.standard_error();
}

TEST_F(Counter, UsbOffersTheSpoolersQueuesAndTheTestPrintReachesTheChosenOne) {
    devices_test::PrivateCupsServer cups;
    auto program = start({std::string("CUPS_SERVER=") + cupsServer()});
    // The card asks for the printers when it opens: the queues are there by then.
    devices_test::ReceivingListener printer;
    devices_test::ClosedPort elsewhere;
    cups.add_queue("Counter_Receipt", "socket://127.0.0.1:" + port_text(printer.port()));
    cups.add_queue("Back_Office", "socket://127.0.0.1:" + port_text(elsewhere.port()));

    open_device_card(*program);
    auto offered = in_page(*program, R"JS(
        choose(field("printerKind"), "usb");
        const list = await waitFor(() => field("printerAddress")?.options.length > 2 && field("printerAddress"),
                                   "the spooler's printers");
        return [...list.options].map((option) => [option.value, option.textContent]);
    )JS");
    EXPECT_EQ(offered, json::array({json::array({"", "انتخاب کنید"}),
                                    json::array({"Back_Office", "Back_Office"}),
                                    json::array({"Counter_Receipt", "Counter_Receipt"})}));

    auto shown = in_page(*program, R"JS(
        choose(field("printerAddress"), "Counter_Receipt");
        await waitFor(() => field("printerAddress").value === "Counter_Receipt", "the chosen printer");
        return pressTestPrint();
    )JS");
    EXPECT_EQ(shown, "ارسال شد");
    EXPECT_EQ(printer.received(), test_print_bytes());
    stop(std::move(program));
}

TEST_F(Counter, NetworkPrinterPrintsReportsARefusalInPersianAndSurvivesARestart) {
    auto program = start();
    devices_test::ReceivingListener printer;
    devices_test::ClosedPort nobody;

    open_device_card(*program);
    auto shown = in_page(*program, R"JS(
        choose(field("printerKind"), "network");
        typeInto(await waitFor(() => field("printerAddress"), "the address field"), args.address);
        return pressTestPrint();
    )JS",
                         {{"address", "127.0.0.1:" + port_text(printer.port())}});
    EXPECT_EQ(shown, "ارسال شد");
    EXPECT_EQ(printer.received(), test_print_bytes());

    auto refused = in_page(*program, R"JS(
        typeInto(field("printerAddress"), args.address);
        return pressTestPrint();
    )JS",
                           {{"address", "127.0.0.1:" + port_text(nobody.port())}});
    EXPECT_EQ(refused, "اتصال به چاپگر: Connection refused (os error 111)");

    auto chosen = in_page(*program, R"JS(
        choose(field("paper"), "58");
        field("autoPrint").click();
        field("openDrawerOnCash").click();
        typeInto(field("scalePort"), "/dev/ttyUSB0");
        await waitFor(() => field("scalePort").value === "/dev/ttyUSB0" && field("paper").value === "58",
                      "the changes on the card");
        return cardState();
    )JS");
    const json expected{{"kind", "network"},
                        {"address", "127.0.0.1:" + port_text(nobody.port())},
                        {"paper", "58"},
                        {"autoPrint", true},
                        {"openDrawerOnCash", true},
                        {"scalePort", "/dev/ttyUSB0"}};
    EXPECT_EQ(chosen, expected);
    EXPECT_TRUE(program->close_window(30s)) << program->standard_error();
    program.reset();

    auto again = start();
    open_device_card(*again);
    auto restored = in_page(*again, R"JS(
        await waitFor(() => field("printerAddress"), "the stored printer");
        return cardState();
    )JS");
    EXPECT_EQ(restored, expected);
    stop(std::move(again));
}

// Puts a network printer at this address on the device card, with automatic printing and the
// cash drawer on, as the counter has it before its first sale.
void set_up_receipt_printer(CounterProgram& program, const std::string& address) {
    open_device_card(program);
    auto state = in_page(program, R"JS(
        choose(field("printerKind"), "network");
        typeInto(await waitFor(() => field("printerAddress"), "the address field"), args.address);
        field("autoPrint").click();
        field("openDrawerOnCash").click();
        await waitFor(() => field("openDrawerOnCash").checked, "the drawer switch");
        return cardState();
    )JS",
                         {{"address", address}});
    EXPECT_EQ(state["address"], address);
    EXPECT_EQ(state["autoPrint"], true);
}

// Opens the harness page of the test build, where the scripts find the pages' modules.
void open_harness(CounterProgram& program) {
    in_page(program, "location.assign('/e2e/'); return true;");
    ASSERT_TRUE(program.wait_for_load(harness_page, 30s)) << program.standard_error();
    in_page(program, "await waitFor(() => window.counter, 'the harness'); return true;");
}

// 1404/01/01 09:05 in Tehran: both browsers print this moment.
constexpr long long printed_at_ms = 1742535300000;

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& data, std::size_t from,
                                std::size_t count) {
    if (from + count > data.size()) return {};
    return {data.begin() + static_cast<std::ptrdiff_t>(from),
            data.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST_F(Counter, QuickSaleReceiptArrivesAsOneRasterImageAndLooksAsChromiumDrawsIt) {
    auto program = start();
    devices_test::ReceivingListener printer;
    set_up_receipt_printer(*program, "127.0.0.1:" + port_text(printer.port()));
    open_harness(*program);
    auto printed = in_page(*program, R"JS(
        const { counter } = window;
        counter.fixClock(args.printedAt);
        const printed = await counter.autoPrintReceipt(counter.sampleSale, counter.sampleShop, true);
        return { printed, webFont: counter.webFontLoaded() };
    )JS",
                           {{"printedAt", printed_at_ms}});
    EXPECT_EQ(printed, (json{{"printed", true}, {"webFont", true}}));

    // 80 mm paper: 72 bytes a row; the sample sale's 13 rows and margins are 514 dots high.
    const std::size_t rows = 514, row_bytes = 72;
    auto received = printer.received();
    ASSERT_EQ(received.size(), 2 + 8 + rows * row_bytes + 3 + 4 + 5);
    EXPECT_EQ(slice(received, 0, 10),
              bytes({0x1b, 0x40, 0x1d, 0x76, 0x30, 0x00, 72, 0, 0x02, 0x02}));
    EXPECT_EQ(slice(received, received.size() - 12, 12),
              bytes({0x1b, 0x64, 0x04, 0x1d, 0x56, 0x42, 0x00, 0x1b, 0x70, 0x00, 0x19, 0xfa}));

    auto received_path = output_dir() / "receipt-received.bin";
    std::ofstream(received_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(received.data()),
               static_cast<std::streamsize>(received.size()));
    std::string command = std::string("TZ=Asia/Tehran timeout 120 '") + ZOLAN_NODE + "' '" +
                          ZOLAN_SOURCE_DIR + "/tests/e2e/compare-receipt.mjs' '" +
                          received_path.string() + "' '" + ZOLAN_E2E_PAGES + "' " +
                          std::to_string(printed_at_ms) + " '" + output_dir().string() + "' 2>&1";
    fs::remove(output_dir() / "receipt-findings.json");
    std::string output = zolan::testing::shell_output(command);
    std::ifstream findings_file(output_dir() / "receipt-findings.json");
    auto findings = json::parse(findings_file, nullptr, false);
    ASSERT_TRUE(findings.is_object()) << output;

    // What the independent reader makes of the stream: one raster image, feed, cut and drawer.
    const json commands = json::parse(R"([
        {"command": "ESC @", "params": []},
        {"command": "GS v0", "params": [0, 72, 0, 2, 2]},
        {"command": "ESC d", "params": [4]},
        {"command": "GS V", "params": [66, 0]},
        {"command": "ESC p", "params": [0, 25, 250]}
    ])");
    EXPECT_EQ(findings["webkit"]["commands"], commands) << output;
    EXPECT_EQ(findings["chromium"]["commands"], commands) << output;
    ASSERT_EQ(findings["webkit"]["rasters"].size(), 1u) << output;
    EXPECT_EQ(findings["webkit"]["rasters"][0]["width"], 576);
    EXPECT_EQ(findings["webkit"]["rasters"][0]["height"], rows);
    EXPECT_EQ(findings["chromiumWebFont"], true);

    // The same face in both engines: dot for dot the pictures differ only where glyphs drift by a
    // dot or two along a line (the script's REACH); nearly every dot has its match close by.
    ASSERT_TRUE(findings.contains("unmatched")) << output;
    double dots = findings["dots"].get<double>();
    EXPECT_GT(findings["webkit"]["rasters"][0]["inked"].get<double>() / dots, 0.03) << output;
    EXPECT_LT(findings["unmatched"].get<double>() / dots, 0.003) << findings.dump();
    stop(std::move(program));
}

TEST_F(Counter, ScaleOnTheCardsPortIsReadThroughTheBridge) {
    devices_test::PseudoTerminal scale;
    auto program = start();
    open_device_card(*program);
    auto port = in_page(*program, R"JS(
        typeInto(field("scalePort"), args.port);
        await waitFor(() => field("scalePort").value === args.port, "the port");
        return field("scalePort").value;
    )JS",
                        {{"port", scale.slave_path()}});
    EXPECT_EQ(port, scale.slave_path());
    open_harness(*program);

    // An empty line, then a reading with blanks around it and a CR LF end, waiting in the port.
    scale.send("\r\n  ST,GS,+ 0012.345 kg \r\n");
    auto reading = in_page(*program, R"JS(
        const { counter } = window;
        const settings = counter.loadDeviceSettings();
        const line = await counter.getDevice().readScale(settings.scalePort, settings.scaleBaud);
        return { line, weight: counter.parseScaleReading(line) };
    )JS");
    EXPECT_EQ(reading, (json{{"line", "ST,GS,+ 0012.345 kg"}, {"weight", 12.345}}));
    stop(std::move(program));
}

}  // namespace
