// SetProperties: a list is read whole against the target's table, then
// applied in list order; a malformed list applies nothing.
#include "TestWindow.h"

#include "platform/ControlClasses.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyTable.h"
#include "platform/core/TypeName.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace platform;

namespace {

class PropertyTargetTest : public WindowFixture<> {
protected:
    // Makes a control of the given class with the window's New, registers it under the name with
    // AddControl, and casts it to T. RuntimeCheckCast raises RuntimeException if T does not match
    // the class that New made, so a mismatched pair fails before the test body runs.
    template <class T> T* create(ControlClass controlClass, const QString& name) {
        RectControl* control = window->New(controlClass);
        window->AddControl(name, control);
        return RuntimeCheckCast<T>(control);
    }
};

TEST_F(PropertyTargetTest, ItemsAreAppliedInListOrderSoALaterItemWins) {
    auto* field = create<TextField>(ControlClass::TextField, "Field");
    PropertyListWriter list;
    // Text appears twice. Applying items in list order means the second value, "second", is the
    // one left on the field.
    list.string("Text", "first").int32("Left", 5).string("Text", "second");
    SetProperties(*field, list.bytes());
    EXPECT_EQ(field->Text(), "second");
    EXPECT_EQ(field->Left(), 5);
}

// One malformed ending for a list: a label printed when the case fails, and the bytes that make
// the list bad.
struct MalformedCase {
    const char* what;
    QByteArray tail; // appended after a good item that would move the control
};

class MalformedListTest : public PropertyTargetTest,
                          public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedListTest, RaisesAndAppliesNothing) {
    auto* field = create<TextField>(ControlClass::TextField, "Field");
    PropertyListWriter list;
    list.int32("Left", 77).string("Text", "changed");
    // The good items come first and the bad tail last. Left stays 0 only if the reader checks the
    // whole list before it applies any item.
    const QByteArray bytes = list.bytes() + GetParam().tail;
    EXPECT_THROW(SetProperties(*field, bytes), PropertyListException) << GetParam().what;
    // Left still 0 and Text still empty show that neither good item was applied once the tail
    // failed.
    EXPECT_EQ(field->Left(), 0);
    EXPECT_EQ(field->Text(), "");
}

// Each tail breaks the list in its own way: a name no table has ("Colour"), a property of a class
// other than TextField ("Caption"), an Int32 with two of its four bytes, a String whose length
// field runs past the three bytes left, a Boolean byte outside the accepted values, and a final
// name with no space after it. The String tail is built from an explicit count of 7 because
// QByteArray stops a plain C string at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedListTest,
    ::testing::Values(MalformedCase{"unknown name", QByteArray("Colour ") + QByteArray(3, '\0')},
                      MalformedCase{"property of another class",
                                    QByteArray("Caption ") + QByteArray(4, '\0')},
                      MalformedCase{"Int32 cut short", QByteArray("Top ") + QByteArray(2, '\0')},
                      MalformedCase{"String longer than the list",
                                    QByteArray("HelpTag ") + QByteArray("\0\0\0\x09"
                                                                        "abc",
                                                                        7)},
                      MalformedCase{"Boolean byte 02", QByteArray("Visible \x02")},
                      MalformedCase{"name without a space", QByteArray("Visible")}));

// The names are given in a different letter case from the accessors ("Multiline" against
// MultiLine, "LEFT", "text"). The values still land, so lookup ignores case.
TEST_F(PropertyTargetTest, NamesMatchWithoutRegardToLetterCase) {
    auto* area = create<TextArea>(ControlClass::TextArea, "Area");
    PropertyListWriter list;
    list.boolean("Multiline", false)
        .boolean("ScrollbarHorizontal", true)
        .boolean("ScrollbarVertical", false)
        .int32("LEFT", 12)
        .string("text", "x");
    SetProperties(*area, list.bytes());
    EXPECT_FALSE(area->MultiLine());
    EXPECT_TRUE(area->ScrollBarHorizontal());
    EXPECT_FALSE(area->ScrollBarVertical());
    EXPECT_EQ(area->Left(), 12);
    EXPECT_EQ(area->Text(), "x");

    // Windows resolve names through their own table in the same case-insensitive way: "MacProcID"
    // sets what MacProcId returns.
    PropertyListWriter windowList;
    windowList.int32("MacProcID", 3);
    SetProperties(*window, windowList.bytes());
    EXPECT_EQ(window->MacProcId(), 3);
}

// Each class's table is probed directly. A null result means SetProperties would refuse that name
// for that class.
TEST_F(PropertyTargetTest, EachClassAcceptsOnlyItsOwnAndInheritedProperties) {
    auto* label = create<Label>(ControlClass::Label, "Label");
    auto* button = create<PushButton>(ControlClass::PushButton, "Button");
    // Labels take no part in the Tab chain; buttons have a caption, not a text.
    EXPECT_EQ(label->propertyTable().find("TabStop"), nullptr);
    EXPECT_NE(button->propertyTable().find("TabStop"), nullptr);
    EXPECT_EQ(button->propertyTable().find("Text"), nullptr);
    // Inherited from every control and from every control showing text.
    EXPECT_NE(label->propertyTable().find("InitialParent"), nullptr);
    EXPECT_NE(label->propertyTable().find("Underline"), nullptr);
    // A window's table has no Left, so control geometry names are not inherited by windows.
    EXPECT_EQ(window->propertyTable().find("Left"), nullptr);
}

// An empty String and a zero Int32 both take four bytes here. If either were read at another size,
// every later item would be read from the wrong place, and Top would not come out as 9.
TEST_F(PropertyTargetTest, AnEmptyStringAndAZeroInt32TakeTheSameFourBytes) {
    auto* field = create<TextField>(ControlClass::TextField, "Field");
    PropertyListWriter list;
    list.string("HelpTag", "").int32("TabIndex", 0).string("CueText", "").int32("Top", 9);
    SetProperties(*field, list.bytes());
    EXPECT_EQ(field->HelpTag(), "");
    EXPECT_EQ(field->CueText(), "");
    EXPECT_EQ(field->Top(), 9);
}

// A target whose class gives it the table of another class: the setters of
// that table cannot be called on it.
class MisTabled : public PropertyTarget {
public:
    // Hands out a TextField's table even though this object is no TextField. SetProperties must
    // notice that the table's setters do not fit this target.
    const PropertyTable& propertyTable() const override { return field->propertyTable(); }
    TextField* field = nullptr;
};

TEST_F(PropertyTargetTest, ATableOfAnotherClassIsRefusedBeforeAnyItemIsApplied) {
    MisTabled target;
    target.field = create<TextField>(ControlClass::TextField, "Field");
    PropertyListWriter list;
    list.int32("Left", 5).string("Text", "changed");
    // The refusal comes as RuntimeException before any item runs. The field that owns the table
    // keeps Left 0 and an empty Text.
    EXPECT_THROW(SetProperties(target, list.bytes()), RuntimeException);
    EXPECT_EQ(target.field->Left(), 0);
    EXPECT_EQ(target.field->Text(), "");
}

// Each row's name, factory, cast and properties belong to one class, the
// class of the row's ControlClass, and the control New makes carries the
// table of the row's properties.
TEST_F(PropertyTargetTest, EveryControlClassRowMakesAControlOfItsClassWithItsProperties) {
    // One Label is kept so that every other row's cast can be shown to reject an object of the
    // wrong class.
    RectControl* label = window->New(ControlClass::Label);
    // Rows are looked up by every ControlClass from 0 up to kControlClassCount minus one. Each row
    // must report the class it was looked up by.
    for (std::size_t at = 0; at < kControlClassCount; ++at) {
        const auto controlClass = static_cast<ControlClass>(at);
        const ControlClassRow& row = controlClassRow(controlClass);
        EXPECT_EQ(row.controlClass, controlClass);
        RectControl* control = window->New(controlClass);
        // The control's dynamic type, read through typeid, must have the name "platform::"
        // followed by the row's name.
        EXPECT_EQ(typeName(typeid(*control)).toStdString(), "platform::" + std::string(row.name));
        // The table the control reports must be built on the very property set stored in the row,
        // compared by address.
        EXPECT_EQ(&control->propertyTable().set(), row.properties) << row.name;
        EXPECT_EQ(row.checkCast(control), control) << row.name;
        EXPECT_EQ(row.checkCast(nullptr), nullptr) << row.name;
        // The Label row is skipped because its own cast accepts the label.
        if (controlClass != ControlClass::Label) {
            EXPECT_THROW(row.checkCast(label), RuntimeException) << row.name;
        }
    }
    // New refuses a class value one past the last row, and also minus one, with RuntimeException.
    EXPECT_THROW(window->New(static_cast<ControlClass>(kControlClassCount)), RuntimeException);
    EXPECT_THROW(window->New(static_cast<ControlClass>(-1)), RuntimeException);
}

TEST_F(PropertyTargetTest, IndexReadsSigned) {
    auto* field = create<TextField>(ControlClass::TextField, "Field");
    SetProperties(*field, controlList("Field", 0, 0, 10, 10).bytes());
    // Index must come back as the smallest int32. Only a signed read of the list's Index item
    // gives that value.
    EXPECT_EQ(field->Index(), std::numeric_limits<std::int32_t>::min());
}

} // namespace
