#include "settings/program_options.h"

#include "settings/password_hash.h"
#include "settings/scrambled_text.h"
#include "store/folder_lookup.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace numora::settings {

namespace {

void readFields(ValueReader &reader, ProgramOptions &options)
{
    options.passwordMode = PasswordMode(reader.readRawInt16());
    options.publicFilesAccess = PublicFilesAccess(reader.readRawInt16());
    options.dataRoot = readScrambledText(reader, kOptionsFileKey);
    options.usersCount = UsersCount(reader.readRawInt16());
    options.supervisorPassword = readScrambledText(reader, kOptionsFileKey);
}

// Reads `folder`'s options.dat into `options`; false when there is no readable file.
bool readOptionsFile(const QString &folder, ProgramOptions &options)
{
    const std::optional<QByteArray> bytes =
        readSettingsFile(store::resolveInFolder(folder, kOptionsFile));
    if (bytes)
        decodeProgramOptions(*bytes, options);
    return bytes.has_value();
}

// Identifies a folder for the loop guard, seeing through symbolic links.
QString folderIdentity(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

QByteArray encodeProgramOptions(const ProgramOptions &options)
{
    ValueWriter writer;
    writer.writeRawInt16(qint16(options.passwordMode));
    writer.writeRawInt16(qint16(options.publicFilesAccess));
    writeScrambledText(writer, options.dataRoot, kOptionsFileKey);
    writer.writeRawInt16(qint16(options.usersCount));
    writeScrambledText(writer, options.supervisorPassword, kOptionsFileKey);
    return writer.bytes();
}

void decodeProgramOptions(const QByteArray &bytes, ProgramOptions &options)
{
    ValueReader reader(bytes);
    try {
        readFields(reader, options);
    } catch (const StreamError &) {
        // The fields after the end keep their values.
    }
}

QString dataRootFolder(const ProgramOptions &options, const QString &programFolder)
{
    if (options.dataRoot.isEmpty())
        return QDir::cleanPath(programFolder);
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(options.dataRoot));
}

// A data root inside the program folder is stored relative to it, so a copied program
// folder works on its own copy of the collection and never edits the original's; one
// elsewhere (a shared folder) is stored whole.
QString storedDataRoot(const ProgramOptions &options, const QString &programFolder)
{
    const QString root = dataRootFolder(options, programFolder);
    const QString relative = QDir(programFolder).relativeFilePath(root);
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
        return root;
    return relative;
}

ProgramOptionsLoad loadProgramOptions(ProgramOptions &options, Folders &folders)
{
    ProgramOptionsLoad result;
    options = ProgramOptions{};
    options.dataRoot = folders.programFolder;
    result.read = readOptionsFile(folders.programFolder, options);
    const QString namedDataRoot = options.dataRoot;

    // Each file of the chain replaces the security fields of the one before.
    QSet<QString> foldersRead{folderIdentity(folders.programFolder)};
    QString folder = folders.programFolder;
    QString next = dataRootFolder(options, folders.programFolder);
    while (next != folder && store::existsInFolder(next, kOptionsFile)
           && !foldersRead.contains(folderIdentity(next))) {
        foldersRead.insert(folderIdentity(next));
        result.read = readOptionsFile(next, options);
        folder = next;
        next = dataRootFolder(options, folders.programFolder);
    }
    options.dataRoot = namedDataRoot;
    // Kept whole while the program runs: the Options window shows and compares it.
    options.dataRoot = dataRootFolder(options, folders.programFolder);

    const QString dataRoot = options.dataRoot;
    if (QFileInfo(dataRoot).isDir()) {
        folders.dataRoot = dataRoot;
    } else {
        result.missingDataRoot = dataRoot;
        folders.dataRoot = folders.programFolder;
    }
    folders.currentFolder = folders.programFolder;
    return result;
}

bool saveProgramOptions(const ProgramOptions &options, const Folders &folders)
{
    // A supervisor password an earlier version kept in the clear is hashed at its first
    // save; its text is known, so nothing asks the supervisor again.
    ProgramOptions stored = options;
    stored.supervisorPassword = storedPassword(options.supervisorPassword);
    stored.dataRoot = storedDataRoot(options, folders.programFolder);
    const QByteArray bytes = encodeProgramOptions(stored);
    bool saved =
        writeSettingsFile(store::resolveInFolder(folders.programFolder, kOptionsFile), bytes);
    const QString dataRoot = dataRootFolder(options, folders.programFolder);
    if (dataRoot != QDir::cleanPath(folders.programFolder))
        saved = writeSettingsFile(store::resolveInFolder(dataRoot, kOptionsFile), bytes) && saved;
    return saved;
}

} // namespace numora::settings
