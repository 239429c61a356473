#pragma once
// Messages the settings layer shows itself, worded as the user sees them.

#include <QString>
#include <QStringList>

namespace numora::settings::message {

inline const QString kCouldNotSaveOptions = QStringLiteral("Could not Save Options to a File!");
inline const QString kCouldNotSaveTemplateList = QStringLiteral("Could not Save the Template List!");
inline const QString kCouldNotCreateDataDirectory =
    QStringLiteral("Could not Create Data Directory!");

// The data root the options name is not there (an unplugged network drive, say). The
// user looks again, ends, or works read-only on the program folder's databases, where
// nothing entered would reach the collection; the stored setting stays either way.
inline QString dataFolderMissing(const QString &missingFolder, const QString &programFolder)
{
    return QStringLiteral("Could not find the data folder:\r%1\rRetry looks for it again. "
                          "Ignore opens the databases of the program folder read-only:\r%2\r"
                          "Abort ends the program. The data folder setting is kept, so the "
                          "next start looks for it again.")
        .arg(missingFolder, programFolder);
}

// The command line named a folder (or record table) where no catalogue is. Nothing is made
// there unless the user says so: a mistyped path must not leave empty tables behind.
inline QString noCatalogueInFolder(const QString &recordTable)
{
    return QStringLiteral("There is no Numora catalogue here:\r%1\rMake a new, empty catalogue "
                          "there?")
        .arg(recordTable);
}

// The command line named the public database to a user who has no access to it.
inline QString noAccessToFolder(const QString &folder)
{
    return QStringLiteral("You have no access to the public database:\r%1").arg(folder);
}

// A program-wide options.dat is there but cannot be read. It may be the file that asks for
// a password, so carrying on without it would let anyone in as the supervisor.
inline QString optionsUnreadable(const QString &file)
{
    return QStringLiteral("Could not read the program options:\r%1\rThey say who may use the "
                          "program, so it cannot start until the file can be read.")
        .arg(file);
}

// Told to the supervisor after the login: a damaged choice was read as the one that grants
// least, which may lock users out until it is set again.
inline QString optionsReadAsRestrictive(const QStringList &fields)
{
    return QStringLiteral("The program options (options.dat) hold a value that is not valid "
                          "for: %1.\rThe most restrictive choice is used until you set it "
                          "again in Options.")
        .arg(fields.join(QStringLiteral(", ")));
}

} // namespace numora::settings::message
