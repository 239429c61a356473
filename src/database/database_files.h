#pragma once
// The names of the files a database folder holds besides its record tables, and the
// message of a pass that could not have the record table to itself.

#include <QFileInfo>
#include <QString>

namespace numora::database {

inline const QString kMasterFile = QStringLiteral("master.dbf");
inline const QString kMasterTag = QStringLiteral("IDX0"); // the master handle's one tag
inline const QString kCopyFile = QStringLiteral("copy.dbf");
inline const QString kDataTemplate = QStringLiteral("data.dbf");
// A repaired, restored or backed-up table while it is made.
inline const QString kWorkFile = QStringLiteral("temp$00.dbf");
// The table a swap replaced, until the swap is done.
inline const QString kSetAsideFile = QStringLiteral("temp$$$.dbf");
inline const QString kNeedsExclusiveUse = QStringLiteral(
    "Function Failed!\rDatabase may be used by someone else - this function requires Exclusive Database Use.");

inline QString baseName(const QString &fileName) { return QFileInfo(fileName).completeBaseName(); }

// Whether any data, memo or index file named base.* is in the folder, in any letter case.
bool anyTableFile(const QString &folder, const QString &base);

} // namespace numora::database
