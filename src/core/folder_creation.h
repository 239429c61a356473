#pragma once
// Making folders with the system's reason when it cannot be done, for the message the
// user sees: "Permission denied" or "No space left on device" tells what to fix, where a
// bare "could not create" does not.

#include <QString>

namespace numora {

// Makes the one folder `path`, whose parent must exist: a folder on a drive that is not
// there is not made on the disk beneath it. Empty when it was made; otherwise the folder
// and the system's reason.
[[nodiscard]] QString makeFolder(const QString &path);

// Makes `path` and every missing folder above it. Empty when it exists afterwards;
// otherwise the folder and the system's reason.
[[nodiscard]] QString makeFolderPath(const QString &path);

} // namespace numora
