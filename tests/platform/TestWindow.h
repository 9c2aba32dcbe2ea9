#pragma once
// A small window class of the tests' own, a fixture with a fresh one (on
// GuiTest), and helpers that build property lists and controls the way a
// window's creation step does.
#include "support/GuiTest.h"

#include "platform/ControlClass.h"
#include "platform/RectControl.h"
#include "platform/Window.h"
#include "platform/core/PropertyList.h"
#include "platform/core/PropertyTarget.h"
#include "platform/core/RuntimeCheckCast.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

class TestWindow : public platform::Window {
public:
    QStringList hooksRun;
    std::function<void(TestWindow&)> onLayout;
    std::function<void(TestWindow&)> onCreateControls;

    QString implicitName() const override { return QStringLiteral("TestWindow"); }

protected:
    void Layout() override {
        hooksRun << QStringLiteral("Layout");
        if (onLayout)
            onLayout(*this);
    }
    void CreateControls() override {
        hooksRun << QStringLiteral("CreateControls");
        if (onCreateControls)
            onCreateControls(*this);
    }
};

// The items every control's list begins with, in their usual order.
inline platform::PropertyListWriter controlList(const QString& name, int left, int top, int width,
                                                int height, int page = 0, int tabIndex = 0) {
    platform::PropertyListWriter list;
    list.string("Name", name)
        .int32("Index", std::numeric_limits<std::int32_t>::min())
        .int32("Left", left)
        .int32("Top", top)
        .int32("Width", width)
        .int32("Height", height)
        .boolean("LockLeft", true)
        .boolean("LockTop", true)
        .boolean("LockRight", false)
        .boolean("LockBottom", false)
        .int32("TabPanelIndex", page)
        .int32("TabIndex", tabIndex);
    return list;
}

// The list of an ImageWell or a Separator: the common items, then the few
// that such a control has.
inline platform::PropertyListWriter plainControlList(const QString& name, int left, int top,
                                                     int width, int height, int page = 0,
                                                     int tabIndex = 0) {
    platform::PropertyListWriter list = controlList(name, left, top, width, height, page, tabIndex);
    list.boolean("TabStop", true)
        .string("InitialParent", "")
        .boolean("Visible", true)
        .string("HelpTag", "")
        .boolean("AutoDeactivate", true)
        .boolean("Enabled", true);
    return list;
}

// Creates a control in the window, registers it and applies its list.
template <class T>
T* makeControl(platform::Window& window, platform::ControlClass controlClass, const QString& name,
               const QByteArray& list) {
    platform::RectControl* control = window.New(controlClass);
    control->Constructor();
    window.AddControl(name, control);
    T* typed = platform::RuntimeCheckCast<T>(window.ControlByName(name));
    platform::SetProperties(*typed, list);
    return typed;
}

// A fresh window for every test, on the shared fixture: a modal window left
// open fails the test, and every window goes after it.
template <class W = TestWindow> class WindowFixture : public GuiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        window = new W;
    }

    W* window = nullptr;
};
