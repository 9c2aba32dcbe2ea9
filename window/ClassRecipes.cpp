/*
 * Gives each control class the property items and code steps the window uses to build its
 * controls. The items come in two layers: kCommonItems opens every list, and each class then adds
 * its own, where every item either copies a field of the control's ControlRow (fromRow with a
 * Source) or sets a constant (fixed). kRecipes pairs each class with its items and its code steps,
 * which set what the lists do not, such as text unit, text size or picture. Two static_asserts
 * check the table at compile time: that there is one row per class in enum order, and that every
 * list fits its class's properties. commonItems and classRecipe are the only ways out of the file.
 */
#include "window/ClassRecipes.h"

#include "platform/ControlClasses.h"
#include "platform/ImageWell.h"
#include "platform/core/Exceptions.h"
#include "platform/core/RuntimeCheckCast.h"
#include "window/ControlTable.h"
#include "window/PictureItems.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace window {

namespace {

using platform::ControlClass;

// The one shared text value that the fixed Format, Mask, DataSource and DataField items below
// take.
constexpr std::string_view kEmpty;

// The profile areas' text size, in the default unit (TextUnit 0).
constexpr double kAreaTextSize = 20.0;

using Common = ItemsOf<platform::kCommonProperties>;
// clang-format off
constexpr ItemRecipe kCommonItems[] = {
    Common::fromRow<"Name", Source::Name>(),
    Common::fixed<"Index">(std::numeric_limits<std::int32_t>::min()),
    Common::fromRow<"Left", Source::Left>(),
    Common::fromRow<"Top", Source::Top>(),
    Common::fromRow<"Width", Source::Width>(),
    Common::fromRow<"Height", Source::Height>(),
    Common::fixed<"LockLeft">(true),
    Common::fixed<"LockTop">(true),
    Common::fixed<"LockRight">(false),
    Common::fixed<"LockBottom">(false),
    Common::fromRow<"TabPanelIndex", Source::TabPanelIndex>(),
    Common::fromRow<"TabIndex", Source::TabIndex>(),
};

using PushButtonItems = ItemsOf<platform::kPushButtonProperties>;
// Each class list is checked against its own property table by kRowFits below, so a new item must
// name a property that class has, with a matching type.
constexpr ItemRecipe kPushButtonItems[] = {
    PushButtonItems::fixed<"TabStop">(true),
    PushButtonItems::fromRow<"Caption", Source::Text>(),
    PushButtonItems::fixed<"Default">(false),
    PushButtonItems::fixed<"Cancel">(false),
    PushButtonItems::fixed<"Enabled">(true),
    PushButtonItems::fixed<"Visible">(true),
    PushButtonItems::fromRow<"HelpTag", Source::HelpTag>(),
    PushButtonItems::fromRow<"AutoDeactivate", Source::AutoDeactivate>(),
    PushButtonItems::fixed<"ButtonStyle">(0),
    PushButtonItems::fixed<"TextFont">(kSystemFont),
    PushButtonItems::fixed<"Bold">(false),
    PushButtonItems::fixed<"Italic">(false),
    PushButtonItems::fixed<"Underline">(false),
    PushButtonItems::fromRow<"InitialParent", Source::InitialParent>(),
};

using TextFieldItems = ItemsOf<platform::kTextFieldProperties>;
// Text fields take their parent from Source::InitialParentOnPage, unlike every other class here,
// which uses Source::InitialParent.
constexpr ItemRecipe kTextFieldItems[] = {
    TextFieldItems::fixed<"TabStop">(true),
    TextFieldItems::fixed<"Border">(true),
    TextFieldItems::fixed<"Password">(false),
    TextFieldItems::fixed<"UseFocusRing">(true),
    TextFieldItems::fixed<"TextColor">(kBlack),
    TextFieldItems::fixed<"BackColor">(kWhite),
    TextFieldItems::fixed<"Enabled">(true),
    TextFieldItems::fixed<"Format">(kEmpty),
    TextFieldItems::fixed<"Visible">(true),
    TextFieldItems::fromRow<"HelpTag", Source::HelpTag>(),
    TextFieldItems::fromRow<"AutoDeactivate", Source::AutoDeactivate>(),
    TextFieldItems::fixed<"TextFont">(kSystemFont),
    TextFieldItems::fixed<"Bold">(false),
    TextFieldItems::fixed<"Italic">(false),
    TextFieldItems::fixed<"Underline">(false),
    TextFieldItems::fromRow<"CueText", Source::CueText>(),
    TextFieldItems::fromRow<"Text", Source::Text>(),
    TextFieldItems::fixed<"Mask">(kEmpty),
    TextFieldItems::fixed<"ReadOnly">(false),
    TextFieldItems::fixed<"LimitText">(0),
    TextFieldItems::fixed<"AcceptTabs">(false),
    TextFieldItems::fixed<"Alignment">(0),
    TextFieldItems::fixed<"AutomaticallyCheckSpelling">(false),
    TextFieldItems::fixed<"DataSource">(kEmpty),
    TextFieldItems::fixed<"DataField">(kEmpty),
    TextFieldItems::fromRow<"InitialParent", Source::InitialParentOnPage>(),
};

using LabelItems = ItemsOf<platform::kLabelProperties>;
// Labels read TextAlign from the row; the table sets it to 1 for the "体力値：" labels and the boss
// line, and to 0 elsewhere.
constexpr ItemRecipe kLabelItems[] = {
    LabelItems::fromRow<"Text", Source::Text>(),
    LabelItems::fromRow<"TextAlign", Source::TextAlign>(),
    LabelItems::fixed<"TextColor">(kBlack),
    LabelItems::fixed<"Multiline">(false),
    LabelItems::fixed<"Enabled">(true),
    LabelItems::fixed<"Visible">(true),
    LabelItems::fixed<"Selectable">(false),
    LabelItems::fixed<"Transparent">(false),
    LabelItems::fromRow<"HelpTag", Source::HelpTag>(),
    LabelItems::fromRow<"AutoDeactivate", Source::AutoDeactivate>(),
    LabelItems::fixed<"TextFont">(kSystemFont),
    LabelItems::fixed<"Bold">(false),
    LabelItems::fixed<"Italic">(false),
    LabelItems::fixed<"Underline">(false),
    LabelItems::fixed<"DataSource">(kEmpty),
    LabelItems::fixed<"DataField">(kEmpty),
    LabelItems::fromRow<"InitialParent", Source::InitialParent>(),
};

using TextAreaItems = ItemsOf<platform::kTextAreaProperties>;
// Text areas differ from text fields in the fixed Multiline, Styled, scrollbar and
// AutomaticallyCheckSpelling values, and they have no CueText item.
constexpr ItemRecipe kTextAreaItems[] = {
    TextAreaItems::fixed<"TabStop">(true),
    TextAreaItems::fixed<"Border">(true),
    TextAreaItems::fixed<"Multiline">(true),
    TextAreaItems::fixed<"ScrollbarHorizontal">(false),
    TextAreaItems::fixed<"ScrollbarVertical">(true),
    TextAreaItems::fixed<"Styled">(true),
    TextAreaItems::fixed<"UseFocusRing">(true),
    TextAreaItems::fixed<"TextColor">(kBlack),
    TextAreaItems::fixed<"BackColor">(kWhite),
    TextAreaItems::fixed<"Enabled">(true),
    TextAreaItems::fixed<"Format">(kEmpty),
    TextAreaItems::fixed<"Visible">(true),
    TextAreaItems::fromRow<"HelpTag", Source::HelpTag>(),
    TextAreaItems::fromRow<"AutoDeactivate", Source::AutoDeactivate>(),
    TextAreaItems::fixed<"HideSelection">(true),
    TextAreaItems::fixed<"TextFont">(kSystemFont),
    TextAreaItems::fixed<"Bold">(false),
    TextAreaItems::fixed<"Italic">(false),
    TextAreaItems::fixed<"Underline">(false),
    TextAreaItems::fromRow<"Text", Source::Text>(),
    TextAreaItems::fixed<"Mask">(kEmpty),
    TextAreaItems::fixed<"ReadOnly">(false),
    TextAreaItems::fixed<"LimitText">(0),
    TextAreaItems::fixed<"AcceptTabs">(false),
    TextAreaItems::fixed<"Alignment">(0),
    TextAreaItems::fixed<"AutomaticallyCheckSpelling">(true),
    TextAreaItems::fixed<"DataSource">(kEmpty),
    TextAreaItems::fixed<"DataField">(kEmpty),
    TextAreaItems::fromRow<"InitialParent", Source::InitialParent>(),
};

using TabPanelItems = ItemsOf<platform::kTabPanelProperties>;
// The tab captions come from the row's TabDefinition source, not from a fixed value here.
constexpr ItemRecipe kTabPanelItems[] = {
    TabPanelItems::fixed<"TabStop">(true),
    TabPanelItems::fromRow<"TabDefinition", Source::TabDefinition>(),
    TabPanelItems::fixed<"SmallTabs">(false),
    TabPanelItems::fixed<"Value">(0),
    TabPanelItems::fixed<"Visible">(true),
    TabPanelItems::fromRow<"HelpTag", Source::HelpTag>(),
    TabPanelItems::fromRow<"AutoDeactivate", Source::AutoDeactivate>(),
    TabPanelItems::fixed<"Enabled">(true),
    TabPanelItems::fixed<"TextFont">(kSystemFont),
    TabPanelItems::fixed<"Bold">(false),
    TabPanelItems::fixed<"Italic">(false),
    TabPanelItems::fixed<"Underline">(false),
    TabPanelItems::fromRow<"InitialParent", Source::InitialParent>(),
};

// ImageWell and Separator share their items: made against the well's
// properties, and held against the separator's by everyListFitsItsClass.
using ImageWellItems = ItemsOf<platform::kImageWellProperties>;
// Only six items, since neither class has caption, font or colour properties.
constexpr ItemRecipe kPlainItems[] = {
    ImageWellItems::fixed<"TabStop">(true),
    ImageWellItems::fromRow<"InitialParent", Source::InitialParent>(),
    ImageWellItems::fixed<"Visible">(true),
    ImageWellItems::fromRow<"HelpTag", Source::HelpTag>(),
    ImageWellItems::fromRow<"AutoDeactivate", Source::AutoDeactivate>(),
    ImageWellItems::fixed<"Enabled">(true),
};
// clang-format on

// The well shows the picture its row names; a picture item that cannot read
// its file gives nil, and the well stays empty.
void showPicture(platform::RectControl& control, const ControlRow& row) {
    // The ImageWell row in kRecipes is the only one that lists this step, so the control passed in
    // is expected to be a well.
    auto* well = platform::RuntimeCheckCast<platform::ImageWell>(&control);
    // Looked up by the row's picture field, for example "isyuto" for row 1.
    const auto item = pictures::pictureItemNamed(row.picture);
    // A picture name with no item is an error in the table, so it raises an exception rather than
    // leaving the well empty in silence.
    if (!item)
        throw platform::NilObjectException("no picture item " + std::string(row.picture));
    // item() is called once per control, so each well gets the image that call returns.
    well->SetImage(item());
}

// Used only by TextArea rows. kAreaTextSteps lists it before the unit step, so size 20 and unit 0
// are set in that order.
void setAreaTextSize(platform::RectControl& control, const ControlRow&) {
    control.SetTextSize(kAreaTextSize);
}

// Shared by five classes: PushButton, TextField, Label, TabPanel, and TextArea after its size
// step. ImageWell and Separator never run it.
void setDefaultTextUnit(platform::RectControl& control, const ControlRow&) {
    control.SetTextUnit(0);
}

// Static arrays of function pointers, so the spans in kRecipes point at storage that lasts for the
// whole program.
constexpr CodeStep kPictureStep[] = {showPicture};
constexpr CodeStep kTextUnitStep[] = {setDefaultTextUnit};
constexpr CodeStep kAreaTextSteps[] = {setAreaTextSize, setDefaultTextUnit};

// Indexed by the ControlClass value in classRecipe. Separator's {} is an empty span, so nothing is
// set in code for separators.
constexpr ClassRecipe kRecipes[] = {
    {ControlClass::PushButton, kPushButtonItems, kTextUnitStep},
    {ControlClass::TextField, kTextFieldItems, kTextUnitStep},
    {ControlClass::Label, kLabelItems, kTextUnitStep},
    {ControlClass::TextArea, kTextAreaItems, kAreaTextSteps},
    {ControlClass::TabPanel, kTabPanelItems, kTextUnitStep},
    {ControlClass::ImageWell, kPlainItems, kPictureStep},
    {ControlClass::Separator, kPlainItems, {}},
};

// This check is what makes the plain index in classRecipe pick the right row. A row out of order
// would hand one class another class's items.
static_assert(platform::oneRowPerClassInOrder(kRecipes),
              "one row per control class, in the order of ControlClass");

// Every list a class's controls get, the common items and the class's own,
// names properties of the class with their types, each once. Each row's check
// is a constant of its own, with the compiler's whole budget for evaluating it.
template <std::size_t Row>
constexpr bool kRowFits = itemsFit(
    *platform::kControlClasses[static_cast<std::size_t>(kRecipes[Row].controlClass)].properties,
    kCommonItems, kRecipes[Row].items);

// Expands to kRowFits<0> && ... && kRowFits<6> for the seven rows, so a single false row fails the
// assertion below.
template <std::size_t... Rows> constexpr bool everyListFitsItsClass(std::index_sequence<Rows...>) {
    return (kRowFits<Rows> && ...);
}
// For example, row 6 (Separator) reuses kPlainItems, so here it is checked against the separator's
// properties, while row 5 checked the same items against the well's.
static_assert(everyListFitsItsClass(std::make_index_sequence<std::size(kRecipes)>()),
              "a class's list names a property the class lacks, with another type, or twice");

} // namespace

// The span refers to the static array, so callers may keep it.
std::span<const ItemRecipe> commonItems() {
    return kCommonItems;
}

// The returned reference points into kRecipes and stays valid for the whole program.
const ClassRecipe& classRecipe(ControlClass controlClass) {
    // For example, TextArea gives index 3, whose row lists kTextAreaItems and then the size and
    // unit steps.
    const auto at = static_cast<std::size_t>(controlClass);
    // Guards against enum values cast from integers that fall outside the seven rows.
    if (at >= std::size(kRecipes))
        throw platform::PropertyListException("no property items for this control class");
    return kRecipes[at];
}

} // namespace window
