#pragma once
// The eleven items of the menu bar MenuBar1, in the order in which the bar
// builds them: each menu title first, then its items top to bottom. Pure
// data; the menu bar builds its items from it. Texts are UTF-8.
#include <optional>
#include <span>
#include <string_view>

namespace menubar {

enum class MenuItemClass { MenuItem, QuitMenuItem };

// The bar's method that builds the row: Untitled0 the File menu, Untitled1
// the Edit menu.
enum class MenuBuilder { Untitled0, Untitled1 };

struct MenuRow {
    std::string_view name;
    MenuItemClass itemClass;
    std::string_view text;
    // The shortcut text as set on the item; std::nullopt where it is never
    // set at all (the two separators), which is not the same as the empty text.
    std::optional<std::string_view> keyboardShortcut;
    // The menu title it is appended to; empty for a title, which goes on the bar.
    std::string_view parent;
    MenuBuilder builder;
};

// All rows, in creation order.
std::span<const MenuRow> menuTable();

// The row of the item with exactly this name, or nullptr.
const MenuRow* findMenuItem(std::string_view name);

} // namespace menubar
