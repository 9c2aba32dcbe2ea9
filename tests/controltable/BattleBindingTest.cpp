// The window's control table against the battle side's names: every bound
// control finds its handler, every handler is bound by one control, and every
// game-state field is a text field of the window. A slip in either table
// would otherwise show only when the window is built or a field is read.
#include "battle/Commands.h"
#include "battle/GameWindow.h"
#include "window/ControlTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using window::Binding;
using window::ControlRow;

TEST(BattleBinding, EveryBoundControlHasAHandlerAndEveryHandlerOneControl) {
    std::map<std::string, int> boundBy;
    for (const ControlRow& row : window::controlTable()) {
        const std::string handler = window::handlerName(row);
        if (row.binding == Binding::None) {
            EXPECT_TRUE(handler.empty()) << row.name;
            continue;
        }
        ++boundBy[handler];
        if (row.binding == Binding::KeyDown)
            EXPECT_EQ(handler, battle::kKeyHookHandler) << row.name;
        else
            EXPECT_NE(battle::findCommand(handler), nullptr) << row.name << " has no " << handler;
    }
    for (const battle::Command& command : battle::commands()) {
        const std::string handler(command.handler);
        EXPECT_EQ(boundBy[handler], 1)
            << handler << " is bound by " << boundBy[handler] << " controls";
        EXPECT_EQ(battle::findCommand(handler), &command) << handler << " is not unique";
    }
    EXPECT_EQ(boundBy[std::string(battle::kKeyHookHandler)], 1);
}

TEST(BattleBinding, EveryGameStateFieldNamesATextFieldRow) {
    for (const battle::FieldControl& field : battle::kFieldControls) {
        const ControlRow* row = window::findControl(field.control);
        ASSERT_NE(row, nullptr) << field.control;
        EXPECT_EQ(row->controlClass, platform::ControlClass::TextField) << field.control;
    }
}
