#pragma once
// The QMenuBar a window shows for a MenuBar: one QMenu per title, one QAction
// per item, rebuilt when the items change. Choosing an item runs its Action
// or, for a standard Edit item, the edit on the window's focused text; items
// with AutoEnable are enabled only when they can act, updated when a menu
// opens and whenever the focus, the selection, the text or the clipboard
// change, so their shortcuts follow too. Paste goes by what the clipboard is
// known to offer (ClipboardOffer): the state never waits on another program.
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

class MenuBar;
class MenuItem;

class MenuBarView : public QObject {
    Q_OBJECT
public:
    // The menu bar widget is a child of the window.
    MenuBarView(QWidget* window, std::shared_ptr<MenuBar> bar);
    ~MenuBarView() override;

    QMenuBar* menuBar() const { return menuBar_; }
    // The action shown for an item, or nullptr.
    QAction* actionFor(const MenuItem* item) const;
    // Brings every item's enabled state up to date.
    void updateEnabled();

private:
    struct Entry {
        std::weak_ptr<MenuItem> item;
        QPointer<QAction> action;
    };

    void rebuild();
    void scheduleRebuild();
    void menuAboutToShow();
    void addItems(QMenu* menu, const MenuItem& parent);
    QAction* makeAction(QObject* owner, const std::shared_ptr<MenuItem>& item);
    void choose(const std::shared_ptr<MenuItem>& item);
    void watchFocus(QWidget* widget);

    QPointer<QWidget> window_;
    std::shared_ptr<MenuBar> bar_;
    QMenuBar* menuBar_; // a child of the window
    std::vector<Entry> entries_;
    QList<QMetaObject::Connection> focusConnections_;
    QList<QMenu*> menus_; // the menus on the bar; submenus belong to them
    bool rebuildPending_ = false;
};

} // namespace platform
