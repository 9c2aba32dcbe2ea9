// Property sets and the tables made from them: a name is found without regard
// to letter case, a class's own property hides an inherited one of the same
// name, the table at run time finds what findDeclared finds at compile time,
// and a target of another class is refused before anything is applied.
#include "platform/core/PropertyTable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyTarget.h"

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using platform::ClassProperties;
using platform::findDeclared;
using platform::ownProperties;
using platform::PropertyListWriter;
using platform::PropertyTable;
using platform::PropertyType;
using platform::settable;
using platform::storedProperty;

namespace {

// The table declares two properties backed by setters and two that are only stored; storedCount
// reads the stored Count with -1 passed as the fallback.
class Shape : public platform::PropertyTarget {
public:
    const PropertyTable& propertyTable() const override;
    void SetLeft(std::int32_t left) { this->left = left; }
    void SetText(const QString& text) { this->text = text; }
    std::int32_t storedCount() const { return storedInt("Count", -1); }

    std::int32_t left = 0;
    QString text;
};

// Redeclares Text, with other letter case, as a kept Int32.
class Badge : public Shape {
public:
    const PropertyTable& propertyTable() const override;
    void SetCaption(const QString& caption) { this->caption = caption; }
    // Reads the Int32 stored under Badge's own TEXT, which is where a Text item goes on a Badge.
    std::int32_t keptText() const { return storedInt("TEXT", -1); }

    QString caption;
};

class Unrelated : public platform::PropertyTarget {
public:
    const PropertyTable& propertyTable() const override;
};

// The tests point at entries by position, so this order matters: 0 Left, 1 Text, 2 Count, 3
// MultiLine.
inline constexpr auto kShapeOwn =
    ownProperties<Shape>(settable<&Shape::SetLeft>("Left"), settable<&Shape::SetText>("Text"),
                         storedProperty("Count", PropertyType::Int32),
                         storedProperty("MultiLine", PropertyType::Boolean));
// Declared with no parent set, so lookups end at Shape's own properties.
inline constexpr auto kShapeProperties = ClassProperties<Shape>::declare(kShapeOwn);

inline constexpr auto kBadgeOwn = ownProperties<Badge>(settable<&Badge::SetCaption>("Caption"),
                                                       storedProperty("TEXT", PropertyType::Int32));
// Shape's set is passed as the parent, so names Badge does not declare are found in Shape's
// declarations.
inline constexpr auto kBadgeProperties =
    ClassProperties<Badge>::declare(kBadgeOwn, kShapeProperties);

inline constexpr auto kUnrelatedOwn =
    ownProperties<Unrelated>(storedProperty("Left", PropertyType::Int32));
inline constexpr auto kUnrelatedProperties = ClassProperties<Unrelated>::declare(kUnrelatedOwn);

// A function-local static built on the first call and shared by every Shape; the tests compare its
// lookups with the addresses of kShapeOwn's entries.
const PropertyTable& Shape::propertyTable() const {
    static const PropertyTable table(kShapeProperties);
    return table;
}
const PropertyTable& Badge::propertyTable() const {
    static const PropertyTable table(kBadgeProperties);
    return table;
}
const PropertyTable& Unrelated::propertyTable() const {
    static const PropertyTable table(kUnrelatedProperties);
    return table;
}

// The lookup at compile time, as the window's list items use it.
static_assert(findDeclared(kBadgeProperties, "multiline") == &kShapeOwn[3]);
// Badge's own TEXT hides Shape's Text even though the letter case differs.
static_assert(findDeclared(kBadgeProperties, "Text") == &kBadgeOwn[1]);
static_assert(findDeclared(kShapeProperties, "Text") == &kShapeOwn[1]);
static_assert(findDeclared(kShapeProperties, "Caption") == nullptr);
// Left and Text carry no explicit type; these asserts pin them to Int32 and String, matching the
// parameters of SetLeft and SetText.
static_assert(kShapeOwn[0].type == PropertyType::Int32 &&
              kShapeOwn[1].type == PropertyType::String);

struct LookupCase {
    const char* name;
    const platform::PropertyDef* shape; // what Shape's table finds
    const platform::PropertyDef* badge; // what Badge's table finds
};

TEST(PropertyTable, FindsWhatTheCompileTimeLookupFindsForEverySpelling) {
    // Besides case variants, the cases include near misses that must not match: a prefix, two
    // extensions, the empty name, and a name with two non-ASCII bytes in place of the e.
    const LookupCase cases[] = {
        {"Left", &kShapeOwn[0], &kShapeOwn[0]},
        {"left", &kShapeOwn[0], &kShapeOwn[0]},
        {"LEFT", &kShapeOwn[0], &kShapeOwn[0]},
        {"Text", &kShapeOwn[1], &kBadgeOwn[1]},
        {"tExT", &kShapeOwn[1], &kBadgeOwn[1]},
        {"Multiline", &kShapeOwn[3], &kShapeOwn[3]},
        {"Caption", nullptr, &kBadgeOwn[0]},
        {"Count", &kShapeOwn[2], &kShapeOwn[2]},
        {"Tex", nullptr, nullptr},
        {"Texts", nullptr, nullptr},
        {"MultiLineX", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"L\xC3\xA9"
         "ft",
         nullptr, nullptr},
    };
    // Shape() is a temporary, but propertyTable returns a static table, so the reference stays
    // valid after it.
    const PropertyTable& shape = Shape().propertyTable();
    const PropertyTable& badge = Badge().propertyTable();
    for (const LookupCase& c : cases) {
        EXPECT_EQ(shape.find(c.name), c.shape) << c.name;
        EXPECT_EQ(badge.find(c.name), c.badge) << c.name;
        EXPECT_EQ(findDeclared(kShapeProperties, c.name), c.shape) << c.name;
        EXPECT_EQ(findDeclared(kBadgeProperties, c.name), c.badge) << c.name;
    }
}

TEST(PropertyTable, ListsInheritedPropertiesFirstThenTheClassesOwn) {
    // Hiding only affects lookup: the list holds both Shape's Text and Badge's TEXT, Shape's four
    // first in declaration order.
    const auto all = Badge().propertyTable().all();
    std::vector<std::string> names;
    for (const platform::PropertyDef* def : all)
        names.push_back(def->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Left", "Text", "Count", "MultiLine", "Caption", "TEXT"}));
    EXPECT_EQ(&Badge().propertyTable().set(), &kBadgeProperties);
}

TEST(PropertyTable, AppliesInheritedSettersAndTheClassesOwnDeclarationOfARedeclaredName) {
    Badge badge;
    const QByteArray list =
        PropertyListWriter().int32("left", 7).int32("Text", 42).string("Caption", "c").bytes();
    platform::SetProperties(badge, list);
    EXPECT_EQ(badge.left, 7);
    EXPECT_EQ(badge.keptText(), 42);
    EXPECT_EQ(badge.text, QString());
    EXPECT_EQ(badge.caption, "c");

    Shape shape;
    platform::SetProperties(shape, PropertyListWriter().string("TEXT", "t").bytes());
    EXPECT_EQ(shape.text, "t");
}

// A target that hands out the table of another class.
class Borrower : public platform::PropertyTarget {
public:
    const PropertyTable& propertyTable() const override { return table(); }
    // Whatever table this function returns is handed out, whether or not it belongs to Borrower's
    // class.
    std::function<const PropertyTable&()> table;
};

TEST(PropertyTable, RefusesATargetThatIsNoObjectOfTheTablesClass) {
    Shape shape;
    Unrelated unrelated;
    // checkTarget accepts an object of the table's class or of a class derived from it, so a Badge
    // passes Shape's table, and throws RuntimeException otherwise.
    EXPECT_THROW(Badge().propertyTable().checkTarget(shape), platform::RuntimeException);
    EXPECT_THROW(Shape().propertyTable().checkTarget(unrelated), platform::RuntimeException);
    EXPECT_NO_THROW(Shape().propertyTable().checkTarget(Badge()));

    Borrower borrower;
    borrower.table = []() -> const PropertyTable& { return Shape().propertyTable(); };
    // SetProperties must refuse the Borrower carrying Shape's table instead of applying the Left
    // setter to it.
    EXPECT_THROW(platform::SetProperties(borrower, PropertyListWriter().int32("Left", 1).bytes()),
                 platform::RuntimeException);
}

} // namespace
