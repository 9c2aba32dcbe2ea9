#pragma once
// A tab panel. Its pages hold no widgets of their own: a control is put on
// page k by TabPanelIndex k and InitialParent (see RectControl). Page
// controls stay children of the window's content, placed in window
// coordinates; the panel shows each only while its page is current and keeps
// them stacked above itself.
#include "platform/ControlHolders.h"
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

#include <QList>
#include <QPointer>
#include <QTabWidget>

namespace platform {

class TabPanel : public QTabWidget, public RectControl, public PageHolder {
    Q_OBJECT
public:
    explicit TabPanel(QWidget* parent = nullptr);

    const PropertyTable& propertyTable() const override;

    // The page captions, one per line, "\r" between lines and none after the
    // last.
    QString TabDefinition() const { return tabDefinition_; }
    void SetTabDefinition(const QString& definition);
    // The current page, counted from 0.
    std::int32_t Value() const;
    void SetValue(std::int32_t page);
    bool SmallTabs() const { return storedBool("SmallTabs", false); }

    // Whether page k (counted from 1) is showing: the panel is shown and k is
    // its current page.
    bool showsPage(std::int32_t page) const override;
    // Every page is usable while the panel is.
    bool enablesPage(std::int32_t page) const override;
    // The controls on the pages, in the order they joined.
    QList<RectControl*> pageControls() const;

    void addPageControl(RectControl* control) override;
    void removePageControl(RectControl* control) override;
    PageHolder* pageHolder() override { return this; }

protected:
    void shownChanged() override;
    void applyFont(const QFont& font) override;

private:
    void updatePageControls();

    QString tabDefinition_;
    std::int32_t value_ = 0;
    QList<QPointer<QWidget>> pageControls_;
};

// The properties of a tab panel, declared once (platform/core/PropertyTable.h):
// its own, after those of every control that shows text (RectControl.h).
// clang-format off
inline constexpr auto kTabPanelOwnProperties = ownProperties<TabPanel>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&TabPanel::SetTabDefinition>("TabDefinition"),
    storedProperty("SmallTabs", PropertyType::Boolean),
    settable<&TabPanel::SetValue>("Value"));
inline constexpr auto kTabPanelProperties =
    ClassProperties<TabPanel>::declare(kTabPanelOwnProperties, kTextStyleProperties);
// clang-format on

} // namespace platform
