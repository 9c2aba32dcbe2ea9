#pragma once
// Where the application keeps its read-only files: the folder "Resources"
// beside the folder that holds the executable (bin/../Resources).
#include "platform/FolderItem.h"

#include <QString>
#include <optional>

namespace platform {

// The resources folder, or nothing when no such folder exists. Looked up
// afresh on every call, so a folder that appears later is found then.
// Throws NilObjectException when the executable's folder is unknown (no
// application object yet).
std::optional<FolderItem> GetApplicationBundleResources();

// For tests: look in `folder` instead of beside the executable, until called
// with nothing. The folder still has to exist to be returned.
void SetApplicationBundleResourcesForTesting(std::optional<QString> folder);

} // namespace platform
