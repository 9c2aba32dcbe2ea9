/*
 * Holds the eleven menu rows as one static constexpr array and serves them in two ways: the whole
 * table as a span in creation order, or a single row found by exact name through a linear scan.
 */
#include "menubar/MenuTable.h"

#include <algorithm>
#include <array>

namespace menubar {

namespace {

using enum MenuItemClass;
using enum MenuBuilder;

// Marks the two separator rows, whose shortcut is never set, as distinct from the empty shortcut
// "" of the titles and of the Clear item.
constexpr std::optional<std::string_view> kNeverSet = std::nullopt;

// clang-format off
constexpr std::array<MenuRow, 11> kRows{{
    {"FileMenu",      MenuItem,     "ファイル",     "",      "",         Untitled0},
    {"FileQuit",      QuitMenuItem, "終了",         "Cmd+Q", "FileMenu", Untitled0},
    {"EditMenu",      MenuItem,     "編集",         "",      "",         Untitled1},
    {"EditUndo",      MenuItem,     "元に戻す",     "Cmd+Z", "EditMenu", Untitled1},
    {"UntitledMenu1", MenuItem,     "-",            kNeverSet, "EditMenu", Untitled1},
    {"EditCut",       MenuItem,     "カット",       "Cmd+X", "EditMenu", Untitled1},
    {"EditCopy",      MenuItem,     "コピー",       "Cmd+C", "EditMenu", Untitled1},
    {"EditPaste",     MenuItem,     "貼り付け",     "Cmd+V", "EditMenu", Untitled1},
    {"EditClear",     MenuItem,     "削除",         "",      "EditMenu", Untitled1},
    {"UntitledMenu0", MenuItem,     "-",            kNeverSet, "EditMenu", Untitled1},
    {"EditSelectAll", MenuItem,     "すべてを選択", "Cmd+A", "EditMenu", Untitled1},
}};
// clang-format on

} // namespace

std::span<const MenuRow> menuTable() {
    return kRows;
}

const MenuRow* findMenuItem(std::string_view name) {
    const auto found = std::find_if(kRows.begin(), kRows.end(),
                                    [name](const MenuRow& row) { return row.name == name; });
    // Names are compared whole, so "Edit" finds nothing. Each name appears once, so at most one
    // row matches. The pointer refers into the static array and stays valid for the program's
    // life.
    return found == kRows.end() ? nullptr : &*found;
}

} // namespace menubar
