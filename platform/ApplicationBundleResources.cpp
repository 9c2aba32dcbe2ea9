/*
 * Resolves the resources folder afresh on each call, either from a test override kept in a
 * function-local static or from the executable's directory. The result is returned only if it is
 * an existing folder.
 */
#include "platform/ApplicationBundleResources.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QDir>

#include <utility>

namespace platform {

namespace {

std::optional<QString>& overrideFolder() {
    // A function-local static, so the override is initialised on first use, independent of static
    // initialisation order.
    static std::optional<QString> folder;
    return folder;
}

} // namespace

std::optional<FolderItem> GetApplicationBundleResources() {
    QString path;
    if (overrideFolder()) {
        path = *overrideFolder();
    } else {
        // Without an application object Qt cannot say where the executable is.
        if (QCoreApplication::instance() == nullptr)
            throw NilObjectException("the application's executable is unknown");
        const QString binDir = QCoreApplication::applicationDirPath();
        if (binDir.isEmpty())
            throw NilObjectException("the application's executable is unknown");
        // For example, an executable in /opt/app/bin gives /opt/app/bin/../Resources. The ".." is
        // left as written.
        path = binDir + QStringLiteral("/../Resources");
    }
    FolderItem folder(std::move(path));
    if (!folder.IsFolder())
        return std::nullopt;
    return folder;
}

void SetApplicationBundleResourcesForTesting(std::optional<QString> folder) {
    overrideFolder() = std::move(folder);
}

} // namespace platform
