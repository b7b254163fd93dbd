// A menu as a backend shows it: plain data, rendered afresh each time it is shown or attached.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/image.hpp"

namespace framework {

// Items whose action the backend performs itself.
enum class PredefinedAction {
    separator,
    copy,
    cut,
    paste,
    select_all,
    undo,
    redo,
    minimize,
    maximize,
    fullscreen,
    close_window,
    quit,
};

// A key with its modifiers; the key is a name like "A", "7", "F9", "Enter" or "PageDown".
struct Accelerator {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    std::string key;
    friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

struct MenuEntry {
    enum class Kind { normal, check, icon, submenu, predefined } kind = Kind::normal;
    std::uint64_t key = 0;  // reported back when the user activates the entry
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<Accelerator> accelerator;
    std::optional<Image> icon;
    PredefinedAction action = PredefinedAction::separator;
    std::vector<MenuEntry> children;
};

// Called on the event loop's thread with the key of the entry the user chose.
using MenuActivated = std::function<void(std::uint64_t key)>;

}  // namespace framework
