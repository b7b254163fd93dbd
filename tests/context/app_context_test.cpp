/*
 * Builds the application context from an empty asset table and compares its parts with the
 * settings written out here. Whole records are compared where possible, so a member that changes
 * unnoticed elsewhere makes a test fail. The last test covers the version parser on its own, with
 * text that must be accepted and text that must be refused.
 */
#include <gtest/gtest.h>

#include "build_app_context.hpp"

namespace {

using zolan::build_app_context;

TEST(AppContext, HoldsIdentityPackageAndOneWindow) {
    auto context = build_app_context(zolan::EmbeddedAssetTable{});
    EXPECT_EQ(context.config.product_name, "ZolanZazevavora");
    EXPECT_EQ(context.config.main_binary_name, "zolan-zazevavora");
    EXPECT_EQ(context.config.version, "1.0.0");
    EXPECT_TRUE(context.config.identifier.ends_with(".zazevavora"));
    EXPECT_FALSE(context.config.schema.has_value());
    ASSERT_EQ(context.config.app.windows.size(), 1u);

    EXPECT_EQ(context.package_info.name, "ZolanZazevavora");
    // The extra parentheses keep the preprocessor from splitting the braced value at its commas.
    EXPECT_EQ(context.package_info.version,
              (framework::SemanticVersion{.major = 1, .minor = 0, .patch = 0}));
    EXPECT_EQ(context.package_info.authors, "");
    EXPECT_EQ(context.package_info.description, "Zolan desktop shell");
    EXPECT_FALSE(context.buffer.has_value());
    EXPECT_FALSE(context.plugin_global_scripts.has_value());
    // Even an empty table must give an asset provider; the pointer is not left null.
    ASSERT_NE(context.assets, nullptr);
    ASSERT_NE(context.command_access, nullptr);
}

// Works in two steps. The seven inequalities prove that each value really differs from the
// framework's default. Setting those seven on a default window and comparing the whole then proves
// that no eighth value differs.
TEST(AppContext, WindowDiffersFromDefaultsInExactlySevenValues) {
    framework::WindowConfig window = zolan::main_window_config();
    framework::WindowConfig expected;  // the framework's defaults
    EXPECT_NE(expected.title, window.title);
    EXPECT_NE(expected.width, window.width);
    EXPECT_NE(expected.height, window.height);
    EXPECT_NE(expected.min_width, window.min_width);
    EXPECT_NE(expected.min_height, window.min_height);
    EXPECT_NE(expected.center, window.center);
    EXPECT_NE(expected.maximized, window.maximized);
    expected.title = "زولان zavazezi";
    expected.width = 1366.0;
    expected.height = 820.0;
    expected.min_width = 1024.0;
    expected.min_height = 640.0;
    expected.center = true;
    expected.maximized = true;
    EXPECT_EQ(window, expected);
    // The label, the URL and the missing maximum width are not among the seven, so they come from
    // the framework's defaults. Naming them here shows when a default the application relies on
    // changes.
    EXPECT_EQ(window.label, "main");
    // std::get throws if the URL holds another alternative, which fails the test as well.
    EXPECT_EQ(std::get<framework::AppPath>(window.url).path, "index.html");
    EXPECT_FALSE(window.max_width.has_value());
}

TEST(AppContext, DefaultWindowIconIsLoadedAtThirtyTwoWhenTheSystemSizeIsUnknown) {
    auto context = build_app_context(zolan::EmbeddedAssetTable{});
    ASSERT_TRUE(context.default_window_icon.has_value());
    EXPECT_EQ(context.default_window_icon->width, 32u);
    EXPECT_EQ(context.default_window_icon->height, 32u);
    // Four bytes per pixel make 4096 bytes. This must hold before the pixels below are read by
    // index.
    ASSERT_EQ(context.default_window_icon->rgba.size(), 32u * 32u * 4u);
    // The brand mark's corner is transparent, its middle opaque.
    EXPECT_EQ(context.default_window_icon->rgba[3], 0);
    // Row 16, column 4: pixel 516 starts at byte 2064, and its alpha is the fourth byte, 2067.
    EXPECT_EQ(context.default_window_icon->rgba[(16 * 32 + 4) * 4 + 3], 255);
}

// Every member written out, so a default changed in the framework's records shows here too.
TEST(AppContext, SectionsHoldTheBuildTimeSettings) {
    EXPECT_EQ(zolan::build_config(),
              (framework::BuildConfig{.frontend_dist = framework::FrontendDirectory{"../web-dist"},
                                      .dev_url = std::nullopt,
                                      .before_dev_command = std::nullopt,
                                      .before_build_command = std::nullopt,
                                      .before_bundle_command = std::nullopt,
                                      .features = {},
                                      .additional_watch_folders = {}}));
    EXPECT_EQ(zolan::bundle_config().icon,
              (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                        "icons/128x128@2x.png", "icons/icon.ico"}));
    EXPECT_EQ(zolan::security_config(),
              (framework::SecurityConfig{.csp = std::nullopt,
                                         .dev_csp = std::nullopt,
                                         .headers = std::nullopt,
                                         .capabilities = {},
                                         .dangerous_disable_asset_csp_modification = false,
                                         .asset_protocol = {.enable = false, .scope = {}},
                                         .pattern = framework::Pattern::brownfield,
                                         .freeze_prototype = false}));

    // Copies the section out, since the context it belongs to is a temporary that ends with this
    // statement.
    const auto app = build_app_context(zolan::EmbeddedAssetTable{}).config.app;
    EXPECT_FALSE(app.tray_icon.has_value());
    EXPECT_FALSE(app.windows_webview_install_mode.has_value());
    EXPECT_FALSE(app.macos_private_api || app.with_global_framework || app.enable_gtk_app_id);

    auto plugins = zolan::plugin_config();
    ASSERT_EQ(plugins.size(), 1u);
    // Comparing the whole text also catches a member that was added, not only a changed value.
    EXPECT_EQ(plugins.at("updater").dump(), R"({"endpoints":[],"pubkey":""})");
}

TEST(SemanticVersion, ParsesAndRefuses) {
    // Has every part a version can have. The minor number has two digits and both suffixes contain
    // a dot, so a parser that reads single digits or stops at the first dot of a suffix fails.
    auto parsed = framework::parse_semantic_version("2.10.3-rc.1+build.5");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->major, 2u);
    EXPECT_EQ(parsed->minor, 10u);
    EXPECT_EQ(parsed->patch, 3u);
    EXPECT_EQ(parsed->pre_release, "rc.1");
    EXPECT_EQ(parsed->build_metadata, "build.5");
    // Writing the parsed version back must give the same text, so no part is lost or reordered.
    EXPECT_EQ(framework::to_string(*parsed), "2.10.3-rc.1+build.5");
    // In order: nothing at all, too few numbers, a letter for a number, a leading zero, an empty
    // pre-release, an empty number, and an empty piece within the build metadata.
    for (const char* bad : {"", "1", "1.0", "1.0.x", "01.0.0", "1.0.0-", "1..0", "1.0.0+a..b"})
        EXPECT_FALSE(framework::parse_semantic_version(bad)) << bad;
}

}  // namespace
