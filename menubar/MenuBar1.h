#pragma once
// The program's one menu bar: a File menu with the quit item and the standard
// Edit menu, built from the menu table. The application object and the main
// window share one instance, created on the first request.
#include "platform/MenuBar.h"
#include "platform/core/ClassRecord.h"

#include <memory>

namespace menubar {

class MenuBar1 : public platform::MenuBar {
    Q_OBJECT
public:
    MenuBar1();
    ~MenuBar1() override;

    // Builds both menus.
    void Constructor();
    // Build the File menu and the Edit menu from their rows of the table.
    void Untitled0();
    void Untitled1();

    // The shared instance, created (and its menus built) on the first call;
    // every later call returns the same object.
    static std::shared_ptr<MenuBar1> implicitInstance();
    // Releases the module's reference to the shared instance (final clean-up).
    static void implicitInstanceExit();
    // Whether the module holds an instance now.
    static bool hasImplicitInstance();

    static const platform::ClassRecord& classRecord();
};

} // namespace menubar
