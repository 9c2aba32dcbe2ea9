#pragma once
// A menu item, a menu title or (as MenuBar) a whole bar: a tree of named
// items owned by shared references, the bar owning its titles and each title
// its items. An item whose text is "-" is a separator. Windows that show a
// bar build their menus from the same item objects (see MenuBarView).
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace platform {

class MenuItem : public QObject {
    Q_OBJECT
public:
    MenuItem();
    ~MenuItem() override;

    // The step callers run after creating an item; items are usable at once.
    void Constructor() {}

    QString Name() const { return objectName(); }
    void SetName(const QString& name);
    // With AutoEnable the item is enabled whenever it can act (the standard
    // Edit items: when the focused text can be edited that way).
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool autoEnable);
    // Used when AutoEnable is false.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    QString Text() const { return text_; }
    void SetText(const QString& text);
    bool isSeparator() const { return text_ == QLatin1String("-"); }
    // Shortcut text such as "Cmd+Q"; Cmd is the platform's command key (Ctrl
    // here). Empty for none.
    QString KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(const QString& shortcut);
    QKeySequence keySequence() const;

    // Appends at the end of this item's children. Throws NilObjectException
    // for nil, RuntimeException for the item itself or one of its ancestors.
    void Append(std::shared_ptr<MenuItem> item);
    int Count() const { return static_cast<int>(children_.size()); }
    // The child at the index (from 0), or nullptr outside the range.
    std::shared_ptr<MenuItem> Item(int index) const;
    // The child of that name, or nullptr.
    std::shared_ptr<MenuItem> Child(const QString& name) const;
    // The item of that name anywhere below this one, or nullptr.
    std::shared_ptr<MenuItem> Lookup(const QString& name) const;
    MenuItem* Parent() const { return parent_.data(); }

    // Runs when the item is chosen; returns whether it acted. Does nothing
    // here; subclasses give items their behaviour.
    virtual bool Action();

signals:
    // This item, or one below it, changed its text, shortcut, state or children.
    void changed();

private:
    void notifyChanged();

    bool autoEnable_ = false;
    bool enabled_ = true;
    QString text_;
    QString shortcut_;
    std::vector<std::shared_ptr<MenuItem>> children_;
    QPointer<MenuItem> parent_;
};

} // namespace platform
