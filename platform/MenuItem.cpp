/*
 * Holds a menu tree's items. Each setter stores its value and calls notifyChanged, which emits
 * changed on the item and then on every ancestor up the parent chain, so whoever watches the root
 * hears of any change below it. Append links a child to this item through a non-owning parent
 * pointer, after refusing nil and cycles. Child and Lookup find items by name, and keySequence
 * turns the shortcut text into a Qt key sequence.
 */
#include "platform/MenuItem.h"

#include "platform/core/Exceptions.h"

namespace platform {

MenuItem::MenuItem() = default;
MenuItem::~MenuItem() = default;

void MenuItem::SetName(const QString& name) {
    setObjectName(name);
    notifyChanged();
}

void MenuItem::SetAutoEnable(bool autoEnable) {
    autoEnable_ = autoEnable;
    notifyChanged();
}

void MenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    notifyChanged();
}

void MenuItem::SetText(const QString& text) {
    text_ = text;
    notifyChanged();
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut) {
    shortcut_ = shortcut;
    notifyChanged();
}

QKeySequence MenuItem::keySequence() const {
    // "Cmd" is the platform's command key, which Qt calls Ctrl everywhere
    // (on a Mac, Qt's Ctrl is the command key).
    QStringList parts = shortcut_.split(QLatin1Char('+'));
    // Each part is trimmed before it is compared and mapped, so " Cmd + Option + Q" becomes
    // "Ctrl+Alt+Q". Parts with other names pass through trimmed and unchanged.
    for (QString& part : parts) {
        const QString key = part.trimmed();
        if (key.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("Command"), Qt::CaseInsensitive) == 0)
            part = QStringLiteral("Ctrl");
        else if (key.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0 ||
                 key.compare(QLatin1String("Opt"), Qt::CaseInsensitive) == 0)
            part = QStringLiteral("Alt");
        else
            part = key;
    }
    return QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
}

void MenuItem::Append(std::shared_ptr<MenuItem> item) {
    if (!item)
        throw NilObjectException("cannot append a nil menu item");
    // The loop walks from this item up to the root. Appending this item or any of its ancestors
    // would close a loop in the tree, and notifyChanged would then never stop climbing.
    for (const MenuItem* up = this; up; up = up->parent_.data()) {
        if (up == item.get())
            throw RuntimeException("a menu item cannot hold itself");
    }
    // parent_ is a QPointer: it owns nothing, and it reads as null once the parent object is
    // destroyed.
    item->parent_ = this;
    children_.push_back(std::move(item));
    notifyChanged();
}

std::shared_ptr<MenuItem> MenuItem::Item(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<MenuItem> MenuItem::Child(const QString& name) const {
    for (const auto& child : children_) {
        // Only direct children are searched, and the first child with that name wins when names
        // repeat.
        if (child->Name() == name)
            return child;
    }
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Lookup(const QString& name) const {
    for (const auto& child : children_) {
        if (child->Name() == name)
            return child;
        // The search goes depth first: each child's name is checked before its own subtree, and
        // the whole subtree is searched before the next sibling.
        if (auto found = child->Lookup(name))
            return found;
    }
    return nullptr;
}

bool MenuItem::Action() {
    return false;
}

void MenuItem::notifyChanged() {
    emit changed();
    // The recursion ends at the root, where parent_ is null. Each ancestor therefore emits changed
    // once for a change made anywhere beneath it.
    if (MenuItem* parent = parent_.data())
        parent->notifyChanged();
}

} // namespace platform
