#pragma once
// The runtime's description of a class, for introspection: its name, its
// base, its methods in class-table order and the event hooks it fills.
// Nothing in a program needs it to run; it documents what a class offers.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

struct MethodRecord {
    QString name;
    QString signature;      // parameter and result types, e.g. "( PushButton )"
    QStringList attributes; // e.g. "__Scope=Public", "Hidden"
};

struct HookRecord {
    QString event; // the hook's event name, in the base class's order
    bool filled;   // whether the class supplies a handler for it
};

struct ClassRecord {
    QString name;
    QString baseName;
    std::vector<MethodRecord> methods; // the class's own methods, in table order
    std::vector<HookRecord> hooks;     // empty for classes without a hook table
    QStringList attributes;
};

} // namespace platform
