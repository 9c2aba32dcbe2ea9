// The context menu of the real game window's text controls against the one
// Qt itself makes for the same control in the same state: the same items,
// enabled alike, with the same keys beside them. The window's Edit menu
// holds Ctrl+Z, X, C, V and A while its items are enabled, and Qt's menu
// leaves out a key that a shortcut takes.
#include "window/mein.h"

#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "support/GuiTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using window::mein;

// Each item as "text|on" or "text|off", a separator as "-", one a line.
std::string itemsOf(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions()) {
        items << (action->isSeparator()
                      ? QStringLiteral("-")
                      : action->text() +
                            (action->isEnabled() ? QStringLiteral("|on") : QStringLiteral("|off")));
    }
    return items.join(QLatin1Char('\n')).toStdString();
}

struct State {
    const char* what;
    std::function<void(QWidget*)> prepare;
};

// Selects the characters [start, start + length) of a field or an area.
void select(QWidget* widget, int start, int length) {
    if (auto* field = qobject_cast<platform::TextField*>(widget)) {
        field->setSelection(start, length);
        return;
    }
    auto* area = static_cast<platform::TextArea*>(widget);
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
}

int lengthOf(QWidget* widget) {
    if (auto* field = qobject_cast<platform::TextField*>(widget))
        return static_cast<int>(field->text().size());
    return static_cast<int>(static_cast<platform::TextArea*>(widget)->toPlainText().size());
}

const State kStates[] = {
    {"untouched", [](QWidget*) {}},
    {"typed into", [](QWidget* widget) { QTest::keyClicks(widget, "x"); }},
    {"part selected", [](QWidget* widget) { select(widget, 1, 2); }},
    {"all selected", [](QWidget* widget) { select(widget, 0, lengthOf(widget)); }},
    {"emptied",
     [](QWidget* widget) {
         select(widget, 0, lengthOf(widget));
         QTest::keyClick(widget, Qt::Key_Delete);
     }},
};

class EditContextMenuTest : public GuiTest,
                            public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        window = mein::implicitInstance();
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QPointer<mein> window;
};

TEST_P(EditContextMenuTest, ItemsKeysAndStatesAreQtsOwn) {
    const QString name = QString::fromLatin1(std::get<0>(GetParam()));
    const State& state = kStates[std::get<1>(GetParam())];
    mein::Accessor<platform::TabPanel>(window, "TabPanel1")->setCurrentIndex(0);
    QWidget* widget = window->ControlByName(name)->controlWidget();
    auto* area = qobject_cast<platform::TextArea*>(widget);
    QWidget* surface = area ? area->viewport() : widget;
    QGuiApplication::clipboard()->setText(QStringLiteral("名前"));
    widget->setFocus();
    ASSERT_TRUE(widget->hasFocus());
    state.prepare(widget);

    const QPoint at = surface->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
    QCoreApplication::sendEvent(surface, &event);
    auto* ours =
        widget->findChild<QMenu*>(QStringLiteral("qt_edit_menu"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(ours, nullptr);
    const std::string shown = itemsOf(*ours);
    ours->close();

    const std::unique_ptr<QMenu> qts(
        area ? area->createStandardContextMenu()
             : static_cast<platform::TextField*>(widget)->createStandardContextMenu());
    EXPECT_EQ(shown, itemsOf(*qts)) << state.what;
}

INSTANTIATE_TEST_SUITE_P(Controls, EditContextMenuTest,
                         ::testing::Combine(::testing::Values("TextField3", "TextArea2"),
                                            ::testing::Range(0,
                                                             static_cast<int>(std::size(kStates)))),
                         [](const auto& info) {
                             std::string what = std::string(std::get<0>(info.param)) + "_" +
                                                kStates[std::get<1>(info.param)].what;
                             std::replace(what.begin(), what.end(), ' ', '_');
                             return what;
                         });

} // namespace
